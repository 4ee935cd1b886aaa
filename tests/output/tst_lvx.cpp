/*
 * Checks the LVX cut file written by CuttingHead and by Document::ExportLvx. parseLvx reads a file
 * back field by field in little-endian order and sets ok only if every fixed field matches and the
 * data ends right after the last group. The tests compare the parsed header, thumbnail and path
 * geometry with expected values. write renders a CuttingHead into memory, readFile loads an
 * exported file, and qtBmp gives Qt's own BMP encoding to compare thumbnails against. Export tests
 * run in temporary folders and check which files appear there.
 */
#include "model/document.h"
#include "output/cuttinghead.h"
#include "support/jobfixture.h"
#include "support/smalldisk.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The cut file read back: header fields and the geometry of its groups.
struct LvxFile
{
    // The eight-byte name field as written: the name in a single-byte code page, padded with
    // spaces.
    QByteArray nameField;
    // Count of UTF-16 units that follow as the full name, which may be longer than the eight-byte
    // field.
    int nameLength = 0;
    QString name;
    int matByte = 0;
    qint32 headerSize = 0;
    QByteArray bmp;
    qint32 matFlag = -1;
    qint32 matSetting = -1;
    // A type 1 segment holds three points per count, while any other type holds one point per
    // count.
    struct Segment
    {
        qint32 type;
        qint32 count;
        QVector<QPoint> points;
    };
    struct Path
    {
        // Byte size of the path, not counting this field's own four bytes.
        qint32 sizeField;
        QPoint start;
        QVector<Segment> segments;
    };
    QVector<QVector<Path>> groups;
    // One offset per group, read from the table ahead of the group data.
    QVector<qint32> offsets;
    qint32 pieceSize = 0;
    bool ok = false;
};

LvxFile parseLvx(const QByteArray& bytes)
{
    // Returns early, with ok still false, at the first mismatch; fields read up to that point stay
    // filled.
    LvxFile f;
    QDataStream s(bytes);
    s.setByteOrder(QDataStream::LittleEndian);
    char magic[8];
    s.readRawData(magic, 8);
    if (QByteArray(magic, 8) != "#LVX0100")
        return f;
    qint32 version;
    s >> version >> f.headerSize;
    char field[8];
    s.readRawData(field, 8);
    f.nameField = QByteArray(field, 8);
    quint8 length;
    s >> length;
    f.nameLength = length;
    for (int i = 0; i < length; ++i) {
        quint16 unit;
        s >> unit;
        f.name += QChar(unit);
    }
    char fixed[7];
    s.readRawData(fixed, 7);
    if (QByteArray(fixed, 7) != QByteArray("\x01\x20\x00\x01\x20\x00\x03", 7))
        return f;
    quint8 mat;
    s >> mat;
    f.matByte = mat;
    qint32 b;
    s >> b;
    // The thumbnail length comes from the file itself and sizes the raw read that follows.
    f.bmp.resize(b);
    s.readRawData(f.bmp.data(), b);
    char zv[4];
    s.readRawData(zv, 4);
    qint32 v100, v16, v29667, v700, g;
    s >> v100 >> v16 >> f.matFlag >> v29667 >> f.matSetting >> v700 >> g;
    // Only these fixed values are accepted; the two readings between them are kept as matFlag and
    // matSetting, and g is the group count.
    if (QByteArray(zv, 4) != "ZV50" || v100 != 100 || v16 != 16 || v29667 != 29667
        || v700 != 700)
        return f;
    for (int i = 0; i < g; ++i) {
        qint32 offset;
        s >> offset;
        f.offsets << offset;
    }
    qint32 g2;
    s >> f.pieceSize >> g2;
    for (int i = 0; i < g2; ++i) {
        quint16 index;
        s >> index;
        // The index table must count 0, 1, 2 and so on in order.
        if (index != i)
            return f;
    }
    for (int gi = 0; gi < g; ++gi) {
        qint32 fixedInts[16];
        // Sixteen ints ahead of each group's path count are read and not checked.
        for (qint32& v : fixedInts)
            s >> v;
        qint32 paths;
        s >> paths;
        QVector<LvxFile::Path> group;
        for (int p = 0; p < paths; ++p) {
            LvxFile::Path path;
            qint32 four, seven, segments, zero, half;
            s >> path.sizeField >> four >> seven >> segments >> zero >> half;
            qint32 sx, sy;
            s >> sx >> sy;
            path.start = QPoint(sx, sy);
            for (int k = 0; k < segments; ++k) {
                LvxFile::Segment seg;
                s >> seg.type >> seg.count;
                // For example, the curve test's type 1 segment with count 1 reads three points.
                const int points = seg.type == 1 ? 3 * seg.count : seg.count;
                for (int i = 0; i < points; ++i) {
                    qint32 x, y;
                    s >> x >> y;
                    seg.points << QPoint(x, y);
                }
                path.segments << seg;
            }
            group << path;
        }
        f.groups << group;
    }
    // Status Ok rules out a read past the end, and atEnd rules out trailing bytes.
    f.ok = s.status() == QDataStream::Ok && s.atEnd();
    return f;
}

QByteArray write(CuttingHead& head)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    head.writeLvx(stream);
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which parseLvx rejects at the magic
    // check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray qtBmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "bmp");
    return bytes;
}

} // namespace

class TestLvx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    void golden()
    {
        CuttingHead head;
        head.setRecordGeometry(true);
        head.lineTo(10, 20);
        head.penDown();
        head.lineTo(30, 20);
        head.penUp();
        head.setName(QStringLiteral("ab"));
        head.setMatSize(0);
        const QByteArray expected = QByteArray::fromHex(
            "23 4c 56 58 30 31 30 30 01 84 d7 17 21 00 00 00"
            "61 62 20 20 20 20 20 20 02 61 00 62 00 01 20 00"
            "01 20 00 03 03 00 00 00 00 5a 56 35 30 64 00 00"
            "00 10 00 00 00 00 00 00 00 e3 73 00 00 b8 74 00"
            "00 bc 02 00 00 01 00 00 00 00 00 00 00 74 00 00"
            "00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 0f"
            "27 00 00 6e 17 00 00 01 00 00 00 00 00 80 3f 00"
            "00 00 00 00 00 00 00 00 00 80 3f 00 00 00 00 00"
            "00 00 00 00 00 00 00 00 00 00 00 04 00 00 00 04"
            "00 00 00 01 41 30 31 01 00 00 00 2c 00 00 00 04"
            "00 00 00 07 00 00 00 01 00 00 00 00 00 00 00 00"
            "00 00 3f e8 03 00 00 d0 07 00 00 00 00 00 00 01"
            "00 00 00 b8 0b 00 00 d0 07 00 00");
        QCOMPARE(expected.size(), 203);
        // Both sides are hex with spaces, so a mismatch shows which byte differs; the size check
        // above guards the literal itself.
        QCOMPARE(write(head).toHex(' '), expected.toHex(' '));
    }

    void curveAndNegativeCoordinates()
    {
        CuttingHead head;
        head.setRecordGeometry(true);
        head.lineTo(-0.2, 5);
        head.penDown();
        head.lineTo(-0.2, 10);
        head.curveTo(-0.2, 10, 1, 11, 2, 12, 3, 13, 4, false, false, false);
        head.penUp();
        const LvxFile f = parseLvx(write(head));
        QVERIFY(f.ok);
        QCOMPARE(f.groups.size(), 1);
        QCOMPARE(f.groups[0].size(), 1);
        const LvxFile::Path& path = f.groups[0][0];
        // Coordinates are stored scaled by 100: -0.2 becomes -20 and 5 becomes 500, and the curve
        // point (1, 11) becomes (100, 1100).
        QCOMPARE(path.start, QPoint(-20, 500));
        QCOMPARE(path.segments.size(), 2);
        QCOMPARE(path.segments[0].type, 0);
        QCOMPARE(path.segments[0].points, (QVector<QPoint>{{0, 1000}}));
        QCOMPARE(path.segments[1].type, 1);
        QCOMPARE(path.segments[1].count, 1);
        QCOMPARE(path.segments[1].points,
                 (QVector<QPoint>{{100, 1100}, {200, 1200}, {300, 1300}}));
        // 32 + (8 + 8) + (8 + 3 x 8)
        QCOMPARE(path.sizeField, 80 - 4);
        // The piece holds 68 bytes ahead of this single 80-byte path, so 148 in all.
        QCOMPARE(f.pieceSize, 68 + 80);
        QCOMPARE(f.offsets, QVector<qint32>{0});
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("length");
        // The field is the name in a single-byte code page, padded or cut to eight bytes; length
        // counts the whole name, as in the ten-unit name cut to eight bytes below.
        QTest::newRow("ab") << "ab" << QByteArray("ab      ") << 2;
        QTest::newRow("umlaut") << QStringLiteral("M\u00fcller") << QByteArray("M\xfcller  ") << 6;
        QTest::newRow("euro") << QStringLiteral("\u20acuro") << QByteArray("\x80uro    ") << 4;
        // A character with no byte in the code page is written as a question mark.
        QTest::newRow("not in the code page") << QStringLiteral("\u03a9") << QByteArray("?       ")
                                              << 1;
        QTest::newRow("cut to eight") << QStringLiteral("Gru\u00dfkarte1")
                                      << QByteArray("Gru\xdfkart") << 10;
        QTest::newRow("empty") << QString() << QByteArray("        ") << 0;
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, field);
        QFETCH(int, length);
        CuttingHead head;
        head.setName(name);
        const LvxFile f = parseLvx(write(head));
        QVERIFY(f.ok);
        QCOMPARE(f.nameField.toHex(' '), field.toHex(' '));
        QCOMPARE(f.nameLength, length);
        QCOMPARE(f.name, name);
        // The header grows two bytes per name unit: "ab" gives 2 x 2 + 29 = 33.
        QCOMPARE(f.headerSize, 2 * length + 29);
    }

    void thumbnail()
    {
        CuttingHead head;
        head.setName(QStringLiteral("abc"));
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(Qt::red);
        head._thumbnail = one;
        LvxFile f = parseLvx(write(head));
        QVERIFY(f.ok);
        QCOMPARE(f.bmp, qtBmp(one));
        QCOMPARE(f.bmp.size(), 58);
        // A 1x1 thumbnail is 58 bytes, so the header size is 58 + 2 x 3 + 29 = 93.
        QCOMPARE(f.headerSize, 58 + 2 * 3 + 29);

        QImage two(2, 2, QImage::Format_RGB32);
        two.fill(Qt::blue);
        head._thumbnail = two;
        f = parseLvx(write(head));
        QVERIFY(f.ok);
        QCOMPARE(f.bmp.size(), 70);
        QByteArray own = qtBmp(two);
        // The written 2x2 BMP differs from Qt's only in bytes 58 to 61, which are 0xFF; the test
        // patches its own copy there and then compares the whole image.
        for (int i = 58; i <= 61; ++i) {
            QCOMPARE(uchar(f.bmp[i]), uchar(0xFF));
            own[i] = char(0xFF);
        }
        QCOMPARE(f.bmp, own);
    }

    void matSize_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("matByte");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("setting");
        // Heights on either side of 300: 300 gives mat byte 3 and flag 0, while 301 gives mat byte
        // 4 and flag 1.
        QTest::newRow("300") << 300 << 3 << 0 << 29880;
        QTest::newRow("301") << 301 << 4 << 1 << 60360;
    }

    void matSize()
    {
        QFETCH(int, height);
        QTemporaryDir dir;
        Document d;
        jobfixture::fixtureS(d);
        d._materialHeight = height;
        const QString path = dir.filePath(QStringLiteral("job.lvx"));
        d.ExportLvx(path, QImage());
        const LvxFile f = parseLvx(readFile(path));
        QVERIFY(f.ok);
        QTEST(f.matByte, "matByte");
        QTEST(int(f.matFlag), "flag");
        QTEST(int(f.matSetting), "setting");
        QCOMPARE(f.name, QStringLiteral("job"));
        // One path: the square, cut once.
        QCOMPARE(f.groups.size(), 1);
        QCOMPARE(f.groups[0].size(), 1);
        QCOMPARE(f.groups[0][0].start, QPoint(1000, 1000));
        QCOMPARE(f.groups[0][0].segments[0].points,
                 (QVector<QPoint>{{0, 1000}, {0, 0}, {1000, 0}, {1000, 1000}}));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("name");
        // With stops, each layer gets its own file, numbered from 1 ahead of the suffix, and the
        // name field keeps the bare base name; the dot in the folder is not taken as a suffix.
        QTest::newRow("stops") << "cut/job.lvx" << true
                               << QStringList{"cut/job1.lvx", "cut/job2.lvx"} << "job";
        QTest::newRow("dot in the folder") << "cut.v2/job" << true
                                           << QStringList{"cut.v2/job1", "cut.v2/job2"} << "job";
        QTest::newRow("no stops") << "cut/job.lvx" << false << QStringList{"cut/job.lvx"}
                                  << "job";
    }

    void fileNames()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, stop);
        QFETCH(QStringList, written);
        QFETCH(QString, name);

        QTemporaryDir dir;
        // Creates the subfolder the export writes into, since exports to a missing folder write
        // nothing.
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(fileName)).path()));
        Document d;
        jobfixture::fixtureS(d);
        jobfixture::addSquareLayer(d, QStringLiteral("B"));
        d._stopBetweenLayers = stop;
        d.ExportLvx(dir.filePath(fileName), QImage());

        QStringList found;
        // Walks subfolders too, so a stray file anywhere fails the comparison.
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(dir.path()).relativeFilePath(it.next());
        found.sort();
        QCOMPARE(found, written);
        for (const QString& file : written) {
            const LvxFile f = parseLvx(readFile(dir.filePath(file)));
            QVERIFY(f.ok);
            QCOMPARE(f.name, name);
            // Each layer's file holds its square; without stops both squares are in one file.
            QCOMPARE(f.groups[0].size(), stop ? 1 : 2);
        }
    }

    void unwritablePath()
    {
        QTemporaryDir dir;
        Document d;
        jobfixture::fixtureS(d);
        d.ExportLvx(dir.filePath(QStringLiteral("missing/job.lvx")), QImage());
        d.ExportLvx(dir.path(), QImage());   // a folder, not a file
        // Neither a missing folder nor a folder given as the file leaves any entry behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A write that fails on a full disk leaves the cut file of an earlier export as it was.
    void fullDiskKeepsTheOldFile()
    {
        QTemporaryDir dir;
        // SmallDisk limits the space under the folder; the test is skipped where that limit cannot
        // be set up.
        SmallDisk disk(dir.path(), 64);
        if (!disk.ok())
            QSKIP(qPrintable(disk.reason()));
        const QString file = dir.filePath(QStringLiteral("job.lvx"));
        Document d;
        jobfixture::fixtureS(d);
        d.ExportLvx(file, QImage());
        const QByteArray before = readFile(file);
        QVERIFY(parseLvx(before).ok);

        // The disk is filled before a second, larger export with an extra layer and a 400x400
        // thumbnail, so that export's write must fail.
        QVERIFY(disk.fill());
        jobfixture::addSquareLayer(d, QStringLiteral("B"));
        d.ExportLvx(file, QImage(400, 400, QImage::Format_RGB32));
        QCOMPARE(readFile(file), before);
        // Listing hidden files too shows that no partial or temporary file is left beside job.lvx
        // and the filler.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral(".filler"), QStringLiteral("job.lvx")}));
    }
};

QTEST_GUILESS_MAIN(TestLvx)
#include "tst_lvx.moc"
