#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Blade;
class Material;
class QDomDocument;
class QDomElement;
class PlotterTemplate;
class QTemporaryDir;
class ZolvanePresets;

// The presets file that ships with the program (the source in the repository).
QString shippedPresetsSourcePath();
QByteArray shippedPresetsBytes();

// A file with bytes that are not valid in the encoding it declares, and where the first of them
// stands (1-based line and column; the bytes before it on its line are ASCII).
struct UndecodablePresets
{
    QByteArray bytes;
    int line = 0;
    int column = 0;
    QString reason() const;   // the reader's reason, with line and column, in German
};
// file with the length bytes at index replaced by bad.
UndecodablePresets undecodablePresets(const QByteArray& file, int index, int length, const QByteArray& bad);
// The shipped file with the German name of its first material, "Flock-Folie", in Latin-1 bytes.
UndecodablePresets shippedPresetsWithLatin1Name();

// Points APPDATA at a fresh temporary folder for as long as the object lives, so that
// presetsFilePath() lies inside it, creates the per-user folder there (without the presets file)
// and restores the previous APPDATA afterwards.
class ScopedAppData
{
public:
    ScopedAppData();
    ~ScopedAppData();
    ScopedAppData(const ScopedAppData&) = delete;
    ScopedAppData& operator=(const ScopedAppData&) = delete;

    bool isValid() const;
    QString path() const;

    // Writes data to presetsFilePath(), creating the per-user folder.
    bool writePresets(const QByteArray& data) const;
    QByteArray readPresets() const;

private:
    QTemporaryDir* _dir;
    QByteArray _saved;
    bool _wasSet;
};

// The Material elements of the first Materials element under the root, in file order.
QList<QDomElement> materialElements(const QDomDocument& document);

// Every field of a record as one line of text, for comparing records in tests.
QString describe(const Material* material);
QString describe(const Blade* blade);
QString describe(const PlotterTemplate* plotter);
// All records of the three lists, one per line.
QString describeAll(ZolvanePresets* presets);
