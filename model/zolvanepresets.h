#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class Blade;
class Material;
class PlotterTemplate;
struct PresetsXmlReadResult;

// The presets: materials, blades and plotter models from the per-user presets file.
//
// Records are never destroyed while the object lives: a reload empties the lists and fills them
// with new records, and the records of earlier loads stay valid for everyone who still points
// to them (the Document, connected plotters). The object owns every record it ever created and
// frees them all in its destructor.
class ZolvanePresets : public QObject
{
    Q_OBJECT

public:
    explicit ZolvanePresets(QObject* parent = nullptr);
    ~ZolvanePresets() override;

    // The process-wide instance (not owned; null until set). Clearing it is up to the caller,
    // except that a ZolvanePresets that is destroyed clears it when it is the one set.
    static ZolvanePresets* instance();
    static void setInstance(ZolvanePresets* presets);

    // The live lists, in file order.
    QList<Material*>* materials();
    QList<Blade*>* blades();
    QList<PlotterTemplate*>* plotterTemplates();

    // Reads presetsFilePath() and takes its records as loadFromData does. When the file cannot
    // be read or does not parse, takes the presets that ship with the program instead (the
    // resource ":/files/ZolvanePresets.xml"; without it the lists stay as they are) and shows
    // "Dateifehler" with the path, the reason and what the user can do.
    void load();

    // Replaces the lists' contents with the records of data. Records of elements read before a
    // parse error are kept, and the error (line, column, reason) is reported in one
    // "Dateifehler" box; so is text that is not valid in the file's encoding, whose records are
    // all taken (see PresetsXmlReadResult::Undecodable). Texts come in the installed language.
    void loadFromData(const QByteArray& data);

    // Writes the three lists as a complete presets file to presetsFilePath(), replacing it
    // atomically. Returns false, without a message, when it could not be written.
    bool save() const;

private:
    template<typename T> T* create();
    // Takes the shipped presets; false when the program has none compiled in.
    bool takeShippedPresets();
    void take(const PresetsXmlReadResult& read, const QString& path);

    QList<Material*> _materials;
    QList<Blade*> _blades;
    QList<PlotterTemplate*> _plotterTemplates;

    // Largest NextId of any Materials element of the last load (missing or unreadable: 0).
    qint64 _nextIdRead = 0;
    // Every record created by any load.
    std::vector<std::unique_ptr<QObject>> _owned;
};
