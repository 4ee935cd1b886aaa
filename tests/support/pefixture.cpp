/*
 * Builds a minimal PE image in memory for version-reader tests: DOS and PE headers, a section
 * table, and a resource section whose three-level directory leads to one version record. The
 * PeFixture fields choose the layout or break single steps of the walk: a missing data directory,
 * an extra type entry, a name level pointing at itself, or an earlier section holding a second
 * record.
 */
#include "support/pefixture.h"

#include <QFile>

namespace {

void put16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void put32(QByteArray& b, int at, quint32 v)
{
    put16(b, at, quint16(v & 0xFFFF));
    put16(b, at + 2, quint16(v >> 16));
}

// A VS_VERSIONINFO with its fixed record, 92 bytes.
QByteArray versionRecord(const QString& key, quint32 signature, quint16 productMajor,
                         quint16 productMinor, quint16 fileMajor, quint16 fileMinor)
{
    // Layout as written: total length 92, value length 52, type 0, and the key in UTF-16 from
    // offset 6 (at most 15 characters, the rest zero). The fixed part runs from 40, with the
    // signature at 40, the file version at 48 and the product version at 56. With fileMajor 99 and
    // fileMinor 0, offset 48 holds 0x00630000.
    QByteArray r(92, '\0');
    put16(r, 0, 92);
    put16(r, 2, 52);
    put16(r, 4, 0);
    for (int i = 0; i < key.size() && i < 15; ++i)
        put16(r, 6 + 2 * i, key.at(i).unicode());
    put32(r, 40, signature);
    put32(r, 44, 0x00010000);
    put32(r, 48, (quint32(fileMajor) << 16) | fileMinor);
    put32(r, 52, 0);
    put32(r, 56, (quint32(productMajor) << 16) | productMinor);
    put32(r, 60, 0);
    return r;
}

void directory(QByteArray& s, int at, int entries)
{
    put16(s, at + 14, quint16(entries));
}

void entry(QByteArray& s, int at, quint32 id, quint32 offset, bool subdirectory)
{
    put32(s, at, id);
    // The high bit of the offset marks a subdirectory; without it the offset names a data entry.
    put32(s, at + 4, offset | (subdirectory ? 0x80000000u : 0u));
}

} // namespace

QByteArray PeFixture::build() const
{
    constexpr int kSectionSize = 0x200;
    constexpr quint32 kDecoyVirtualAddress = 0x1000;
    constexpr int kDecoyFileOffset = 0x200;

    const int optionalSize = pe32plus ? 240 : 224;
    const int sections = decoySection ? 2 : 1;
    // With fileSize set, the resource section ends the file, so fileSize 0x10000 puts it at
    // 0xFE00; otherwise it starts at resourceFileOffset.
    const qint64 resourceOffset = fileSize > 0 ? fileSize - kSectionSize : resourceFileOffset;
    QByteArray b(int(resourceOffset + kSectionSize), '\0');

    b[0] = 'M';
    b[1] = 'Z';
    put32(b, kNewHeaderField, kPeOffset);
    const int pe = kPeOffset;
    b[pe] = 'P';
    b[pe + 1] = 'E';
    put16(b, pe + 4, pe32plus ? 0x8664 : 0x014C);
    put16(b, pe + 6, quint16(sections));
    put16(b, pe + 20, quint16(optionalSize));
    put16(b, pe + 22, 0x0102);

    const int opt = pe + 24;
    put16(b, opt, pe32plus ? 0x20B : 0x10B);
    const int countAt = opt + (pe32plus ? 108 : 92);
    const int directories = opt + (pe32plus ? 112 : 96);
    put32(b, countAt, 16);
    if (resourceDirectory) {
        put32(b, directories + 16, resourceVirtualAddress);
        put32(b, directories + 20, kSectionSize);
    }

    int table = opt + optionalSize;
    auto section = [&](const char* name, quint32 va, quint32 offset) {
        memcpy(b.data() + table, name, strlen(name));
        put32(b, table + 8, kSectionSize);
        put32(b, table + 12, va);
        put32(b, table + 16, kSectionSize);
        put32(b, table + 20, offset);
        table += 40;
    };
    if (decoySection) {
        section(".rdata", kDecoyVirtualAddress, kDecoyFileOffset);
        const QByteArray decoy = versionRecord(QStringLiteral("VS_VERSION_INFO"), 0xFEEF04BD,
                                               decoyProduct, 0, fileMajor, fileMinor);
        b.replace(kDecoyFileOffset + 0x10, decoy.size(), decoy);
    }
    section(".rsrc", resourceVirtualAddress, quint32(resourceOffset));

    // The resource section: type, name and language levels, a data entry, the record.
    QByteArray s(kSectionSize, '\0');
    // The root is at 0x00, the name level at 0x50, the language level at 0x70, the data entry at
    // 0x90 and the record at 0xA0. With typeThreeFirst, an extra type entry leads to a directory
    // at 0x30 whose entry points at 0x180. With selfLoop, the name entry points back at 0x50.
    directory(s, 0x00, typeThreeFirst ? 2 : 1);
    int at = 0x10;
    if (typeThreeFirst) {
        entry(s, at, 3, 0x30, true);
        at += 8;
    }
    entry(s, at, versionType, 0x50, true);
    directory(s, 0x30, 1);
    entry(s, 0x40, 7, 0x180, false);
    directory(s, 0x50, 1);
    entry(s, 0x60, 1, selfLoop ? 0x50 : 0x70, true);
    directory(s, 0x70, 1);
    entry(s, 0x80, 0x409, 0x90, false);
    // The data entry holds the record's virtual address (the section address + 0xA0) and its size,
    // 92.
    put32(s, 0x90, resourceVirtualAddress + 0xA0);
    put32(s, 0x94, 92);
    const QByteArray record =
        versionRecord(key, signature, productMajor, productMinor, fileMajor, fileMinor);
    s.replace(0xA0, record.size(), record);
    b.replace(int(resourceOffset), kSectionSize, s);
    return b;
}

bool writeFixtureFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}
