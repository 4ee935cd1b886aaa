/*
 * Reads the major product version from a Windows PE file. It walks from the DOS header to the PE
 * header, then the optional header's resource entry, the section table, three levels of the
 * resource tree, and finally the version resource's fixed record. Reader does every read, bounding
 * each one by the device size and counting the bytes it returns. fileOffset maps relative virtual
 * addresses to file offsets, and any inconsistency gives -1.
 */
#include "platform/peversion.h"

#include "platform/files.h"

#include <QFile>
#include <QIODevice>
#include <QVector>

#include <unistd.h>

namespace {

constexpr quint32 kFixedSignature = 0xFEEF04BD;
constexpr quint32 kVersionType = 16;     // RT_VERSION
constexpr int kMaxSections = 96;         // the loader's own limit
// Directories that claim more entries than this are rejected rather than scanned.
constexpr int kMaxDirectoryEntries = 4096;

class Reader
{
public:
    explicit Reader(QIODevice* device)
        : _device(device)
        , _size(device->size())
    {
    }

    bool read(qint64 offset, int length, QByteArray* out)
    {
        // Ordered so that no sum can overflow: length is compared with the room left after offset.
        // For example, offset 100 and length 50 on a 120-byte file fail because 50 > 20.
        if (offset < 0 || length < 0 || offset > _size || qint64(length) > _size - offset)
            return false;
        if (!_device->seek(offset))
            return false;
        *out = _device->read(length);
        // Counts what was actually returned, short reads included, so bytesRead reflects the
        // reading done even when parsing fails.
        _bytesRead += out->size();
        return out->size() == length;
    }

    qint64 bytesRead() const { return _bytesRead; }

private:
    QIODevice* _device;
    qint64 _size;
    qint64 _bytesRead = 0;
};

quint16 u16(const QByteArray& b, int at)
{
    // Little-endian, as PE fields are; the quint8 casts stop bytes above 0x7F from being
    // sign-extended.
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

quint32 u32(const QByteArray& b, int at)
{
    return quint32(u16(b, at)) | (quint32(u16(b, at + 2)) << 16);
}

struct Section
{
    quint32 virtualAddress;
    quint32 rawSize;
    quint32 rawOffset;
};

// File offset of `length` bytes at the relative virtual address `rva`, all inside one section's
// raw data; -1 when no section holds them.
qint64 fileOffset(const QVector<Section>& sections, quint32 rva, quint32 length)
{
    for (const Section& s : sections) {
        if (rva < s.virtualAddress)
            continue;
        // Computed in 64 bits so that inside + length cannot wrap; a section matches only when the
        // whole range lies within its raw data.
        const quint64 inside = quint64(rva) - s.virtualAddress;
        if (inside + length <= s.rawSize)
            return qint64(s.rawOffset) + qint64(inside);
    }
    return -1;
}

int readVersion(Reader& r)
{
    QByteArray b;
    // DOS header.
    if (!r.read(0, 0x40, &b) || b[0] != 'M' || b[1] != 'Z')
        return -1;
    const quint32 peOffset = u32(b, 0x3C);

    // PE signature and COFF header.
    if (!r.read(peOffset, 24, &b) || b.left(4) != QByteArray("PE\0\0", 4))
        return -1;
    const int sectionCount = u16(b, 6);
    const int optionalSize = u16(b, 20);
    if (sectionCount == 0 || sectionCount > kMaxSections)
        return -1;

    // Optional header: the resource entry of the data directory.
    const qint64 optionalOffset = qint64(peOffset) + 24;
    QByteArray opt;
    // The read comes before the size check, but a read of 0 or 1 bytes succeeds and is then
    // refused by optionalSize < 2.
    if (!r.read(optionalOffset, optionalSize, &opt) || optionalSize < 2)
        return -1;
    int countAt, directoriesAt;
    switch (u16(opt, 0)) {
    case 0x10B: countAt = 92; directoriesAt = 96; break;    // PE32
    case 0x20B: countAt = 108; directoriesAt = 112; break;  // PE32+
    default: return -1;
    }
    // The resource entry is the third 8-byte data-directory entry, so the directory count must be
    // at least 3 and the header must reach past that entry.
    const int resourceEntryAt = directoriesAt + 2 * 8;
    if (optionalSize < resourceEntryAt + 8 || u32(opt, countAt) < 3)
        return -1;
    const quint32 resourceRva = u32(opt, resourceEntryAt);
    const quint32 resourceSize = u32(opt, resourceEntryAt + 4);
    if (resourceRva == 0 || resourceSize < 16)
        return -1;

    // Section table.
    QByteArray table;
    if (!r.read(optionalOffset + optionalSize, sectionCount * 40, &table))
        return -1;
    QVector<Section> sections;
    for (int i = 0; i < sectionCount; ++i)
        sections.append({u32(table, i * 40 + 12), u32(table, i * 40 + 16), u32(table, i * 40 + 20)});

    const qint64 root = fileOffset(sections, resourceRva, 16);
    if (root < 0)
        return -1;

    // Resource tree: type 16, then the first name, then the first language.
    quint32 directory = 0;   // offset from the resource root
    quint32 dataEntry = 0;
    for (int level = 0; level < 3; ++level) {
        // Each directory's header and entry list must fit within resourceSize; directory offsets
        // are relative to the resource root.
        if (quint64(directory) + 16 > resourceSize || !r.read(root + directory, 16, &b))
            return -1;
        const int entries = int(u16(b, 12)) + int(u16(b, 14));
        if (entries == 0 || entries > kMaxDirectoryEntries)
            return -1;
        const quint64 entriesEnd = quint64(directory) + 16 + quint64(entries) * 8;
        if (entriesEnd > resourceSize)
            return -1;
        qint64 found = -1;
        for (int i = 0; i < (level == 0 ? entries : 1); ++i) {
            if (!r.read(root + directory + 16 + i * 8, 8, &b))
                return -1;
            if (level > 0 || u32(b, 0) == kVersionType) {
                found = u32(b, 4);
                break;
            }
        }
        if (found < 0)
            return -1;
        // The high bit marks a subdirectory. Levels 0 and 1 must point to subdirectories and level
        // 2 to a data entry; otherwise the tree is refused.
        const bool subdirectory = (quint32(found) & 0x80000000u) != 0;
        const quint32 offset = quint32(found) & 0x7FFFFFFFu;
        if (level < 2) {
            if (!subdirectory)
                return -1;
            directory = offset;
        } else {
            if (subdirectory)
                return -1;
            dataEntry = offset;
        }
    }
    if (quint64(dataEntry) + 16 > resourceSize || !r.read(root + dataEntry, 16, &b))
        return -1;
    const quint32 dataRva = u32(b, 0);
    const quint32 dataSize = u32(b, 4);

    // VS_VERSIONINFO: header, key, padding to 4 bytes, then the fixed record.
    constexpr int kKeyAt = 6;
    constexpr int kFixedAt = 40;   // (6 + 32) rounded up to a multiple of 4
    constexpr int kNeeded = kFixedAt + 52;
    // The whole resource must map into one section, after which only the 92 bytes needed are read.
    if (dataSize < quint32(kNeeded) || fileOffset(sections, dataRva, dataSize) < 0)
        return -1;
    const qint64 data = fileOffset(sections, dataRva, kNeeded);
    if (data < 0 || !r.read(data, kNeeded, &b))
        return -1;
    // The record's own length must cover those 92 bytes yet not exceed the resource, and its value
    // length must hold the 52-byte fixed record.
    if (u16(b, 0) < kNeeded || u16(b, 0) > dataSize || u16(b, 2) < 52)
        return -1;
    static const char16_t key[] = u"VS_VERSION_INFO";
    for (int i = 0; i < 16; ++i) {
        if (u16(b, kKeyAt + 2 * i) != quint16(key[i]))
            return -1;
    }
    if (u32(b, kFixedAt) != kFixedSignature)
        return -1;
    // The word at +16 is the product version's most significant half; its upper 16 bits are the
    // major number, so 0x00050002 gives 5.
    return int(u32(b, kFixedAt + 16) >> 16);
}

} // namespace

int peProductMajorVersion(QIODevice* device, qint64* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    // Sequential devices are refused because the reader seeks back and forth.
    if (!device || !device->isOpen() || !device->isReadable() || device->isSequential())
        return -1;
    Reader reader(device);
    const int version = readVersion(reader);
    if (bytesRead)
        *bytesRead = reader.bytesRead();
    return version;
}

int peProductMajorVersion(const QString& path)
{
    const int fd = openRegularFile(path, nullptr);
    if (fd < 0)
        return -1;
    QFile file;
    // On success QFile owns fd through AutoCloseHandle; on failure it does not, so the descriptor
    // is closed here.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return -1;
    }
    return peProductMajorVersion(&file);
}
