#pragma once

#include "output/usb/usbservices.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class PlotterTemplate;
class USBDevice;

// The plotter models a connected plotter is identified against.
using PlotterTemplateSource = std::function<QList<PlotterTemplate*>()>;

// The templates of the process-wide presets (none while no presets are loaded).
QList<PlotterTemplate*> presetPlotterTemplates();

// One connected cutting plotter of the manufacturer: its model, the values it reported and the
// operations that reach it through its USB device.
class Plotter : public QObject
{
    Q_OBJECT

public:
    // Which answers a query has received so far.
    struct QueryFlags {
        bool model = false;
        bool settings = false;
        bool area = false;
    };

    explicit Plotter(USBDevice* device = nullptr, QObject* parent = nullptr);

    PlotterTemplate* _template = nullptr;   // the identifying model; null when none matched

    int id() const { return _id; }
    QString name() const { return _name; }
    QString deviceName() const { return _deviceName; }
    QString firmware() const { return _firmware; }
    int speed() const { return _speed; }
    int force() const { return _force; }
    int offset() const { return _offset; }
    int quality() const { return _quality; }
    bool unrollMedia() const { return _unrollMedia; }
    bool edgeSmoothing() const { return _edgeSmoothing; }
    int mediaType() const { return _mediaType; }
    int mediaWidth() const { return _mediaWidth; }
    int mediaHeight() const { return _mediaHeight; }
    int protocol() const { return _protocol; }
    // True once the machine has reported its settings in a well-formed answer.
    bool settingsKnown() const { return _settingsKnown; }
    USBDevice* usbDevice() const { return _usbDevice; }

    bool open();
    void close();
    // Sends the bytes; the device must be open. `cancel` is asked between the write's slices.
    bool write(const char* data, int length, const CancelPredicate& cancel = {});
    // Sends the unroll-media and edge-smoothing settings in one write; the device must be open.
    // The first argument and the media type are not sent. Returns the write's result; `cancel`
    // is asked while the write is stalled.
    bool sendSettings(int, bool unrollMedia, bool edgeSmoothing, int mediaType,
                      const CancelPredicate& cancel = {});
    // Writes back the settings the machine reported, but only when it did report them;
    // returns whether they were sent and written.
    bool sendReportedSettings(const CancelPredicate& cancel = {});
    // Asks the machine for model, settings and cutting area; opens and closes the device itself.
    bool queryConfiguration();

    // The answer text of the bytes read: up to the first zero byte, UTF-8, without CR and LF,
    // trimmed.
    static QString answerText(const char* bytes, int length);
    // Takes the values of one answer; true when it completes the query. A settings answer
    // whose fields are not all decimal integers in range, and a model answer without a name,
    // count as no answer.
    bool takeAnswer(const QString& answer, QueryFlags& flags);
    // Takes id, name and protocol of the template that matches the identification text.
    void identify(int id, const QList<PlotterTemplate*>& templates);
    // The first template whose (non-empty) name ends the trimmed text, else the first with a
    // key word in the text, else null.
    static PlotterTemplate* matchTemplate(const QString& deviceName,
                                          const QList<PlotterTemplate*>& templates);

    static bool isSupportedDevice(USBDevice* device);
    static bool isSupportedDevice(USBDevice* device, int templateCount);
    // Creates, queries and identifies a plotter; never null. The caller owns it.
    static Plotter* createPlotter(int id, USBDevice* device);
    static Plotter* createPlotter(int id, USBDevice* device,
                                  const QList<PlotterTemplate*>& templates);

signals:
    void ConfigurationDataChanged();

private:
    int _id = -1;
    QString _name;
    QString _deviceName;
    QString _firmware;
    int _speed = 0;
    int _force = 0;
    int _offset = 0;
    int _quality = 0;
    bool _unrollMedia = false;
    bool _edgeSmoothing = false;
    int _mediaType = 0;
    int _mediaWidth = 0;
    int _mediaHeight = 0;
    int _protocol = 0;
    bool _settingsKnown = false;
    USBDevice* _usbDevice = nullptr;
};
