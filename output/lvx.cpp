/*
 * Writes the cutting head's recorded geometry as an LVX file, and drives that export from a
 * document. Document::ExportLvx sets up a CuttingHead with the thumbnail, mat size and name. A
 * JobCutter then feeds it the enabled layers or colours. saveLvx runs once at the end, or, with
 * stop between layers, after each layer or colour callback into numbered files. writeLvx emits a
 * header with a BMP thumbnail, a table of group byte offsets, and then each group of the last
 * recorded piece; the sizes from pathSize and groupSize must match what writeGroup actually
 * writes.
 */
#include "model/document.h"
#include "model/joblayout.h"
#include "model/zvlayer.h"
#include "model/zvobjectcolor.h"
#include "output/cutgeometry.h"
#include "output/cuttinghead.h"
#include "output/jobcutter.h"
#include "platform/files.h"

#include <QBuffer>
#include <QDataStream>

#include <cmath>
#include <limits>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
const ushort kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code units 0x00 to 0x7F and 0xA0 to 0xFF keep their value as the byte. Any other unit is
// searched in kCp1252High, and a match gives 0x80 plus its index. The zero slots never match. A
// unit found nowhere becomes '?'.
char toCp1252(QChar ch)
{
    const ushort u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] != 0 && kCp1252High[i] == u)
            return char(0x80 + i);
    }
    return '?';
}

// File coordinates are hundredths of a millimetre, truncated.
qint32 hundredths(double mm)
{
    // Truncation goes toward zero, so 1.239 mm gives 123 and -0.005 mm gives 0. Values beyond
    // qint32 saturate at its limits. The negated comparison sends NaN to the minimum as well.
    const double v = std::trunc(mm * 100.0);
    if (!(v >= std::numeric_limits<qint32>::min()))   // also NaN
        return std::numeric_limits<qint32>::min();
    if (v > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return qint32(v);
}

int pointCount(const CutSegment* segment) { return segment->points.size(); }

// The path header takes 32 bytes: six header fields plus the start x and y. Each segment adds 8
// bytes of type and count, plus 8 bytes per point. For example, one segment of 3 points gives 32 +
// 8 + 24 = 64.
qint64 pathSize(const CutPath* path)
{
    qint64 size = 32;
    for (const CutSegment* segment : path->segments)
        size += 8 + 8 * qint64(pointCount(segment));
    return size;
}

// 68 bytes of group header come before the paths: the sixteen fixed fields at the top of
// writeGroup plus the path count.
qint64 groupSize(const CutGroup* group)
{
    qint64 size = 68;
    for (const CutPath* path : group->paths)
        size += pathSize(path);
    return size;
}

void writeGroup(QDataStream& s, const CutGroup* group)
{
    // These fixed values are written as they stand. Their count must stay at sixteen, or groupSize
    // and every offset in the group table go wrong.
    s << qint32(0) << qint32(0) << qint32(9999) << qint32(5998) << qint32(1) << float(1.0f)
      << qint32(0) << qint32(0) << float(1.0f) << qint32(0) << qint32(0) << qint32(0)
      << qint32(0) << qint32(4) << qint32(4) << qint32(825245953);
    s << qint32(group->paths.size());
    for (const CutPath* path : group->paths) {
        // The length field does not count its own 4 bytes, hence pathSize minus 4.
        s << qint32(pathSize(path) - 4) << qint32(4) << qint32(7) << qint32(path->segments.size())
          << qint32(0) << float(0.5f);
        // A path without a start point is written as starting at 0,0.
        const double startX = path->start ? path->start->x : 0.0;
        const double startY = path->start ? path->start->y : 0.0;
        s << hundredths(startX) << hundredths(startY);
        for (const CutSegment* segment : path->segments) {
            const int points = pointCount(segment);
            // A line writes type 0 and its point count. A curve writes type 1 and points divided
            // by 3, so a curve of 6 points writes 2.
            s << qint32(segment->isLine ? 0 : 1) << qint32(segment->isLine ? points : points / 3);
            // Segment points are clamped at 0, unlike the start point, so a negative coordinate is
            // written as 0.
            for (const CutPoint* p : segment->points)
                s << std::max<qint32>(0, hundredths(p->x)) << std::max<qint32>(0, hundredths(p->y));
        }
    }
}

} // namespace

void CuttingHead::writeLvx(QDataStream& s)
{
    // All fields below are little-endian, and each float takes 4 bytes; the size sums in pathSize
    // and groupSize rely on this.
    s.setByteOrder(QDataStream::LittleEndian);
    s.setFloatingPointPrecision(QDataStream::SinglePrecision);

    QByteArray bmp;
    // Without a thumbnail the image block stays empty and b is 0.
    if (!_thumbnail.isNull()) {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        _thumbnail.save(&buffer, "bmp");
    }
    // Bytes 58 to 61 of the BMP are set to 0xFF, but only as far as the image is that long.
    for (int i = 58; i <= 61 && i < bmp.size(); ++i)
        bmp[i] = char(0xFF);

    const QString name = _name;
    const int b = bmp.size();
    const int l = name.size();

    s.writeRawData("#LVX", 4);
    s.writeRawData("0100", 4);
    s << qint32(400000001) << qint32(b + 2 * l + 29);
    // The name is cut or space-padded to exactly 8 characters, so "ab" becomes "ab" followed by
    // six spaces.
    const QString field = name.leftJustified(8, QLatin1Char(' '), true);
    char nameBytes[8];
    for (int i = 0; i < 8; ++i)
        nameBytes[i] = toCp1252(field[i]);
    s.writeRawData(nameBytes, 8);
    // The length byte holds the name's unit count modulo 256. All units of the name then follow as
    // 16-bit values.
    s << quint8(l & 0xFF);
    for (const QChar ch : name)
        s << quint16(ch.unicode());
    s.writeRawData("\x01\x20\x00\x01\x20\x00\x03", 7);
    // A _matSize of 0 selects 3 here and 29880 below; any other size selects 4 and 60360.
    s << quint8(_matSize == 0 ? 3 : 4);
    s << qint32(b);
    s.writeRawData(bmp.constData(), b);

    s.writeRawData("ZV50", 4);
    s << qint32(100) << qint32(16) << qint32(_matSize != 0 ? 1 : 0) << qint32(29667)
      << qint32(_matSize == 0 ? 29880 : 60360) << qint32(700);

    const QList<CutGroup*> noGroups;
    // Only the last recorded piece is written. With no pieces at all, the file gets an empty group
    // table.
    const QList<CutGroup*>& groups = _pieces.isEmpty() ? noGroups : _pieces.last()->groups;
    s << qint32(groups.size());
    // Offsets count from the first group: each one is the summed groupSize of the groups before
    // it, and the total follows the table. Groups of 100 and 150 bytes give offsets 0 and 100,
    // then a total of 250.
    qint64 offset = 0;
    for (const CutGroup* group : groups) {
        s << qint32(offset);
        offset += groupSize(group);
    }
    s << qint32(offset) << qint32(groups.size());
    // The index list numbers the groups 0, 1, 2 and so on, in output order.
    for (int i = 0; i < groups.size(); ++i)
        s << quint16(i);
    for (const CutGroup* group : groups)
        writeGroup(s, group);
}

void CuttingHead::saveLvx(const QString& path)
{
    // Written as the program's other files are: a failed write leaves the old file as it was.
    // A failure is not reported; the file is then simply not written.
    replaceFileContents(
        path,
        [this](QIODevice& device) {
            QDataStream stream(&device);
            writeLvx(stream);
            return stream.status() == QDataStream::Ok;
        },
        nullptr);
}

void Document::ExportLvx(const QString& fileName, const QImage& thumbnail) const
{
    CuttingHead head;
    head._thumbnail = thumbnail;
    // The mat flag is 1 from a material height of 301 upward, and 0 below it.
    head.setMatSize(_materialHeight < 301 ? 0 : 1);
    head.setRecordGeometry(true);

    // Base and extension split at the last dot of the file name itself, not of a folder.
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    // In "out/job.v1/cut" the last dot lies before the last slash, so the base is the whole name
    // and the extension is empty. "out/cut.lvx" gives the base "out/cut", the extension ".lvx" and
    // the head name "cut".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash ? fileName.left(dot) : fileName;
    const QString extension = dot > slash ? fileName.mid(dot) : QString();
    head.setName(base.mid(slash + 1));

    const JobLayout l = computeJobLayout(*this);
    JobCutter cutter(*this, l, head);
    // Prepares the head for a fresh file: it resets, sets the overcut, moves pen-up to the layout
    // start, and pushes that position as the origin.
    const auto start = [&] {
        head.reset();
        head.setOvercut(_overcut, _overcutAngle, _overcutDistance);
        head.penUp();
        head.lineTo(l.startX, l.startY);
        head.pushPosition();
    };
    int files = 0;
    // Numbered files insert a counter before the extension, so "cut.lvx" yields "cut1.lvx",
    // "cut2.lvx" and so on. The head then restarts for the next file.
    const auto saveAndRestart = [&] {
        head.saveLvx(base + QString::number(++files) + extension);
        start();
    };
    const auto ignore = [](int) {};

    start();
    // Selection 2 cuts by layer and selection 3 by colour; any other value cuts nothing here.
    if (_selection == 2) {
        bool first = true;
        for (const ZVLayer* layer : _layers) {
            if (layer->isMarkLayer() || !layer->cutEnabled())
                continue;
            // Frames are cut with the first enabled layer only, or with every layer when each
            // layer gets its own file.
            const bool cutFrame = first || _stopBetweenLayers;
            cutter.forEachCopy(false, [&](int c, int r) {
                cutter.visitCell(c, r, false, cutFrame, layer, nullptr, ignore);
            });
            first = false;
            if (_stopBetweenLayers)
                saveAndRestart();
        }
    } else if (_selection == 3) {
        bool first = true;
        for (const ZVObjectColor* colour : _colors) {
            if (!colour->cutEnabled())
                continue;
            // The same frame rule applies per colour: the first enabled colour only, or every
            // colour when each gets its own file.
            const bool framesInThisColour = first || _stopBetweenLayers;
            const QUuid uid = colour->uid();
            cutter.forEachCopy(
                false,
                [&](int c, int r) {
                    for (int li = 0; li < _layers.size(); ++li) {
                        const ZVLayer* layer = _layers[li];
                        if (layer->isMarkLayer())
                            continue;
                        // Within a colour, frames are cut only while visiting the first artwork
                        // layer.
                        cutter.visitCell(c, r, true,
                                         framesInThisColour && li == cutter.firstArtworkLayer(),
                                         layer, &uid, ignore);
                    }
                },
                [&](int) {
                    // With stop between layers, each call of this second callback closes one
                    // numbered file.
                    if (_stopBetweenLayers)
                        saveAndRestart();
                });
            first = false;
        }
    }
    head.penUp();
    // Without stop between layers, everything went into one head and is saved under the given file
    // name. Otherwise the numbered files are already written.
    if (!_stopBetweenLayers)
        head.saveLvx(fileName);
}
