// Committed transfer texts and SVG files of a few thousand nodes, each with the dump of the
// Document its import gave when the fixture was made (tests/tools/makeimportfixtures): every
// later import must give the same dump, bit for bit.
#include "model/document.h"
#include "model/transfertext.h"
#include "support/documentdump.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTest>

#include <algorithm>

class TestImportFixtures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }
    void sameTree_data();
    void sameTree();
};

void TestImportFixtures::sameTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("transfer text") << QStringLiteral("transfer-default.zvj");
    QTest::newRow("transfer text, Corel dialect") << QStringLiteral("transfer-corel.zvj");
    QTest::newRow("SVG") << QStringLiteral("svg-current.svg");
    QTest::newRow("SVG in old units") << QStringLiteral("svg-old-units.svg");
    QTest::newRow("SVG without processing instructions") << QStringLiteral("svg-plain.svg");
}

void TestImportFixtures::sameTree()
{
    QFETCH(QString, name);
    const QDir data(QStringLiteral(ZOLVANE_TEST_DATA "/imports"));
    QFile input(data.filePath(name));
    QFile expected(data.filePath(name + QStringLiteral(".dump")));
    QVERIFY(input.open(QIODevice::ReadOnly));
    QVERIFY(expected.open(QIODevice::ReadOnly));

    Document doc;
    if (name.endsWith(QLatin1String(".svg"))) {
        doc.ReadSvg(QString::fromUtf8(input.readAll()));
    } else {
        QStringList lines = prepareTransferLines(input.readAll());
        doc.ReadTransferText(lines);
    }
    const QString dump = numberUids(dumpDocument(doc));
    if (!name.endsWith(QLatin1String(".svg"))) {
        // Cut mode's way: the file read in pieces, the lines handed over to the import.
        QStringList lines;
        int error = 0;
        QVERIFY(readTransferFile(input.fileName(), false, &lines, &error));
        Document read;
        read.ReadTransferText(std::move(lines));
        QCOMPARE(numberUids(dumpDocument(read)), dump);
    }
    const QStringList got = dump.split(QLatin1Char('\n'));
    const QStringList want = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'));
    QVERIFY(want.size() > 2000);
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(got.size(), want.size());
}

QTEST_GUILESS_MAIN(TestImportFixtures)
#include "tst_importfixtures.moc"
