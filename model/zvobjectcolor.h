#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUuid>

// One entry of the Document's colour list. Objects refer to it by UID. The QObject's
// objectName serves as a second name of the entry.
class ZVObjectColor : public QObject
{
    Q_OBJECT

public:
    // Draws a new random UID.
    explicit ZVObjectColor(QObject* parent = nullptr);
    ~ZVObjectColor() override;

    QString name() const { return _name; }
    void setName(const QString& name) { _name = name; }
    QColor color() const { return _color; }
    void setColor(const QColor& color) { _color = color; }
    bool cutEnabled() const { return _cutEnabled; }
    void setCutEnabled(bool on) { _cutEnabled = on; }
    bool isCMYK() const { return _isCMYK; }
    void setIsCMYK(bool on) { _isCMYK = on; }
    QUuid uid() const { return _uid; }
    void setUID(const QUuid& uid) { _uid = uid; }

    // True when only objects on a registration-mark layer use this colour.
    bool _markLayerOnly = false;

private:
    QString _name;
    QColor _color;
    bool _cutEnabled = false;
    bool _isCMYK = false;
    QUuid _uid;
};

// The registration-mark id a colour entry carries: the K value (0 to 255) when the entry is
// CMYK, else the red value (0 to 255).
int markId(const ZVObjectColor* entry);
