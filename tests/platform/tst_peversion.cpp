/*
 * Tests peProductMajorVersion on PE images that PeFixture builds and on images damaged on purpose;
 * -1 means no version was found. Each row is read twice, once from an in-memory buffer and once
 * from a file, and both reads must give the same number. Other tests check that only the start of
 * a large image is read, that any truncated image gives either -1 or the right version, and that
 * folders, FIFOs and missing paths give -1.
 */
#include "platform/peversion.h"
#include "support/pefixture.h"

#include <QtTest>

#include <sys/stat.h>

class TestPeVersion : public QObject
{
    Q_OBJECT

private:
    // Wraps the bytes in a read-only QBuffer, so the device overload is tested without the disk.
    static int fromBytes(const QByteArray& bytes)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return peProductMajorVersion(&buffer);
    }

    // Writes v little-endian at offset at: 0x7FFFFFF0 becomes the bytes F0 FF FF 7F.
    static void put32(QByteArray& b, int at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    }

private slots:
    void fixtures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("version");
        PeFixture pe32;
        // The default fixture has product version 16 and file version 99, so a reader that took
        // the file version would give the wrong answer.
        QTest::newRow("PE32, product 16.0, file 99.0") << pe32.build() << 16;
        PeFixture plus;
        plus.pe32plus = true;
        plus.productMajor = 17;
        plus.productMinor = 2;
        QTest::newRow("PE32+, product 17.2, file 99.0") << plus.build() << 17;
        PeFixture moved;
        moved.resourceVirtualAddress = 0x3000;
        moved.resourceFileOffset = 0x400;
        moved.productMajor = 21;
        QTest::newRow("section at 0x3000, file offset 0x400") << moved.build() << 21;
        PeFixture decoy;
        decoy.decoySection = true;
        decoy.productMajor = 18;
        // A version-like record in an earlier section must not be taken for the real one.
        QTest::newRow("decoy record in an earlier section") << decoy.build() << 18;
        PeFixture typeThree;
        typeThree.typeThreeFirst = true;
        typeThree.productMajor = 27;
        // A type 3 entry listed before type 16 must be skipped rather than end the search.
        QTest::newRow("type 3 before type 16") << typeThree.build() << 27;

        PeFixture none;
        none.resourceDirectory = false;
        QTest::newRow("no resource directory") << none.build() << -1;
        PeFixture noType;
        noType.versionType = 6;
        QTest::newRow("no type 16") << noType.build() << -1;
        PeFixture signature;
        signature.signature = 0xFEEF04BE;
        QTest::newRow("wrong signature") << signature.build() << -1;
        PeFixture key;
        key.key = "VS_VERSION_INFX";
        QTest::newRow("wrong key") << key.build() << -1;
        PeFixture loop;
        loop.selfLoop = true;
        // A subdirectory that points back to itself must end in -1, not an endless walk.
        QTest::newRow("subdirectory pointing to itself") << loop.build() << -1;

        // The rows below take a valid PE32 image and use put32 to overwrite one field with a value
        // that lies outside the data, which the reader must catch.
        QByteArray farHeader = pe32.build();
        put32(farHeader, PeFixture::kNewHeaderField, 0x7FFFFFF0);
        QTest::newRow("e_lfanew past the end") << farHeader << -1;
        QByteArray farData = pe32.build();
        put32(farData, 0x400 + 0x90, 0x2000 + 0x1F0);   // record runs past the section
        QTest::newRow("data entry past the section") << farData << -1;
        QByteArray farSection = pe32.build();
        put32(farSection, PeFixture::kPeOffset + 24 + 224 + 20, 0x10000000);
        QTest::newRow("section offset past the end") << farSection << -1;
        QByteArray hugeSize = pe32.build();
        put32(hugeSize, 0x400 + 0x94, 0xFFFFFFFF);
        QTest::newRow("resource size past the end") << hugeSize << -1;

        QTest::newRow("empty") << QByteArray() << -1;
        // Starting with MZ is not enough: text with that start gives -1.
        QTest::newRow("text starting MZ") << QByteArray("MZ is not a program, just text.\n") << -1;
    }

    void fixtures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, version);
        QCOMPARE(fromBytes(bytes), version);

        // The same bytes are written to a file so the path overload must agree with the device
        // overload.
        QTemporaryDir dir;
        const QString path = dir.filePath("Illustrator.exe");
        QVERIFY(writeFixtureFile(path, bytes));
        QCOMPARE(peProductMajorVersion(path), version);
    }

    // The version of an 8 MiB image must be found after reading fewer than 2048 bytes. read
    // receives the number of bytes taken from the device.
    void readsOnlyWhatItNeeds()
    {
        PeFixture big;
        big.fileSize = 8 * 1024 * 1024;
        big.productMajor = 22;
        const QByteArray bytes = big.build();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        qint64 read = 0;
        QCOMPARE(peProductMajorVersion(&buffer, &read), 22);
        QVERIFY2(read < 2048, qPrintable(QString::number(read)));
    }

    void everyPrefix()
    {
        PeFixture pe;
        pe.decoySection = true;
        pe.productMajor = 19;
        const QByteArray bytes = pe.build();
        // Every truncation, from 0 bytes up to the whole image, must give -1 or 19, never another
        // number.
        for (int length = 0; length <= bytes.size(); ++length) {
            const int version = fromBytes(bytes.left(length));
            QVERIFY2(version == -1 || version == 19, qPrintable(QString::number(length)));
        }
        QCOMPARE(fromBytes(bytes), 19);
    }

    void notRegularFiles()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QCOMPARE(peProductMajorVersion(dir.filePath("folder")), -1);
        const QString fifo = dir.filePath("Illustrator.exe");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QCOMPARE(peProductMajorVersion(fifo), -1);   // returns at once, no writer needed
        QCOMPARE(peProductMajorVersion(dir.filePath("missing")), -1);
    }
};

QTEST_GUILESS_MAIN(TestPeVersion)
#include "tst_peversion.moc"
