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
