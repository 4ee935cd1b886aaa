#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Builds small Windows program files (PE32 or PE32+) with a version resource, for the version
// reader. File and product version always differ, so a reader of the wrong one is caught.
struct PeFixture
{
    bool pe32plus = false;
    quint16 productMajor = 16;
    quint16 productMinor = 0;
    quint16 fileMajor = 99;
    quint16 fileMinor = 0;

    quint32 resourceVirtualAddress = 0x2000;
    quint32 resourceFileOffset = 0x400;
    qint64 fileSize = 0;              // > 0: zeros before the resource section up to this size

    bool resourceDirectory = true;    // data directory 2 present
    bool typeThreeFirst = false;      // a string-table type entry before the version type
    quint32 versionType = 16;
    bool decoySection = false;        // an earlier section holding a complete version record
    quint16 decoyProduct = 25;
    bool selfLoop = false;            // the name level points back to itself
    quint32 signature = 0xFEEF04BD;
    QString key = QStringLiteral("VS_VERSION_INFO");

    QByteArray build() const;

    // Offsets in the built file, for tests that break one field.
    static constexpr int kPeOffset = 0x80;
    static constexpr int kNewHeaderField = 0x3C;
};

// Writes bytes to a new file; false on failure.
bool writeFixtureFile(const QString& path, const QByteArray& bytes);
