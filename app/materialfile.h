#pragma once

// Edits of the material list in a presets file: the file is read whole, changed in its tree and
// replaced whole (atomically), so blades, plotter models, comments and unknown attributes stay.
// A file that does not parse, whose text is not valid in its encoding, or that an edit does not
// change, is never written back. Each edit holds a lock file beside the presets file
// ("<file>.lock") from the reading to the writing, so that edits of several copies of the
// program follow one another and none is lost.

#include <QString>
#include <QStringList>

class QDomElement;

struct MaterialFileResult
{
    enum Outcome {
        Ok,           // changed and written
        OpenFailed,   // the file could not be read; nothing written
        ParseFailed,  // not well-formed (or too deep), or text not valid in the file's encoding;
                      // nothing written
        NoMaterials,  // no Materials under a ZolvanePresets root; nothing written
        WriteFailed,  // the new file could not be written; the old one is intact
        Busy,         // another program held the lock all the time; nothing read or written
        FolderFailed, // no file can be made in the file's folder (the lock goes there); nothing
                      // read or written
        Missing       // remove, store: no Material with the id (removed meanwhile); nothing written
    };

    Outcome outcome = Ok;
    bool added = false;   // add: a material was appended (Ok or WriteFailed)
    int newId = 0;        // add: the id given to it (the last one with several Materials)
    QString error;        // OpenFailed, ParseFailed, WriteFailed, Busy, FolderFailed: why, for the
                          // user, in the installed language
    QString errorPath;    // what error is about: the file, or its folder (FolderFailed)
};

// How long an edit waits for the lock before it gives up with Busy.
constexpr int kMaterialFileLockWaitMs = 5000;

struct NewMaterialValues
{
    QString name;            // made XML-safe before it is stored
    int speed = 0;
    int force = 0;
    int passes = 0;
    int bladeId = 0;
    QStringList languages;   // one Name per language code, each with the name
};

struct StoredMaterialValues
{
    int speed = 0;
    int force = 0;
    int passes = 0;
    bool hasBlade = false;   // without a blade, Blade stays as it is
    int bladeId = 0;
};

// Appends a material to every Materials element; its id is the larger of NextId and the highest
// id there + 1, and NextId becomes id + 1.
MaterialFileResult addMaterialToFile(const QString& path, const NewMaterialValues& values,
                                     int lockWaitMs = kMaterialFileLockWaitMs);

// Removes, in every Materials element, the last Material with the id.
MaterialFileResult removeMaterialFromFile(const QString& path, int id, int lockWaitMs = kMaterialFileLockWaitMs);

// Writes speed, force, passes (and blade) into every Material with the id.
MaterialFileResult storeMaterialInFile(const QString& path, int id, const StoredMaterialValues& values,
                                       int lockWaitMs = kMaterialFileLockWaitMs);

// The lock file of the presets file at path.
QString materialFileLockPath(const QString& path);

// The id of a Material element: ID as a decimal integer, 0 when missing or no number.
int materialElementId(const QDomElement& material);
