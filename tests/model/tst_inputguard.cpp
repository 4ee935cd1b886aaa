#include "model/inputguard.h"

#include <QDomDocument>
#include <QTest>

#include <limits>

class TestInputGuard : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void integers_data();
    void integers();
    void lengthClamp();
    void xmlSafeText_data();
    void xmlSafeText();
    void xmlSafeTextParses();
    void depth_data();
    void depth();
    void syntaxError();
};

void TestInputGuard::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("length");

    QTest::newRow("plain") << "12.5" << 12.5 << 12.5;
    QTest::newRow("exponent") << "-1.5e2" << -150.0 << -150.0;
    QTest::newRow("comma is no decimal point") << "12,5" << 0.0 << 0.0;
    QTest::newRow("text") << "abc" << 0.0 << 0.0;
    QTest::newRow("empty") << "" << 0.0 << 0.0;
    QTest::newRow("nan") << "nan" << 0.0 << 0.0;
    QTest::newRow("inf") << "inf" << 0.0 << 0.0;
    QTest::newRow("-inf") << "-inf" << 0.0 << 0.0;
    QTest::newRow("overflow") << "1e400" << 0.0 << 0.0;
    QTest::newRow("huge") << "1e300" << 1e300 << 1000000.0;
    QTest::newRow("huge negative") << "-2000000" << -2000000.0 << -1000000.0;
    QTest::newRow("at the bound") << "1000000" << 1000000.0 << 1000000.0;
}

void TestInputGuard::numbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(double, length);
    QCOMPARE(InputGuard::toFiniteDouble(text), value);
    QCOMPARE(InputGuard::readLength(text), length);
}

void TestInputGuard::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("clamped");   // to 1..1000
    QTest::addColumn<int>("component");

    QTest::newRow("plain") << "42" << 42 << 42 << 42;
    QTest::newRow("negative") << "-3" << -3 << 1 << 0;
    QTest::newRow("above") << "5000" << 5000 << 1000 << 255;
    QTest::newRow("text") << "abc" << 0 << 1 << 0;
    QTest::newRow("real") << "2.5" << 0 << 1 << 0;
    QTest::newRow("beyond int") << "99999999999" << std::numeric_limits<int>::max() << 1000 << 255;
    QTest::newRow("beyond int negative") << "-99999999999" << std::numeric_limits<int>::min() << 1 << 0;
}

void TestInputGuard::integers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, clamped);
    QFETCH(int, component);
    QCOMPARE(InputGuard::toInt(text), value);
    QCOMPARE(InputGuard::readClampedInt(text, 1, 1000), clamped);
    QCOMPARE(InputGuard::readColorComponent(text), component);
}

void TestInputGuard::lengthClamp()
{
    QCOMPARE(InputGuard::clampLength(std::numeric_limits<double>::quiet_NaN()), 0.0);
    QCOMPARE(InputGuard::clampLength(std::numeric_limits<double>::infinity()), 1000000.0);
    QCOMPARE(InputGuard::clampLength(-12.7), -12.7);
}

void TestInputGuard::xmlSafeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");

    const QChar r(QChar::ReplacementCharacter);
    QTest::newRow("plain") << "Ebene ÄÖÜ ß" << "Ebene ÄÖÜ ß";
    QTest::newRow("tab, LF, CR kept") << "a\tb\nc\rd" << "a\tb\nc\rd";
    QTest::newRow("U+0001") << QString("A") + QChar(0x1) + "B" << QString("A") + r + "B";
    QTest::newRow("U+000B, U+000C") << QString("A") + QChar(0xB) + QChar(0xC) + "B" << QString("A") + r + r + "B";
    QTest::newRow("U+001F") << QString("A") + QChar(0x1F) << QString("A") + r;
    QTest::newRow("U+0000") << QString(QChar(0)) << QString(r);
    QTest::newRow("U+FFFE, U+FFFF") << QString("A") + QChar(0xFFFE) + QChar(0xFFFF) << QString("A") + r + r;
    QTest::newRow("pair kept") << QString::fromUcs4(U"x\U0001F600y") << QString::fromUcs4(U"x\U0001F600y");
    QTest::newRow("lone high surrogate") << QString("A") + QChar(0xD800) + "B" << QString("A") + r + "B";
    QTest::newRow("lone low surrogate") << QString("A") + QChar(0xDC00) << QString("A") + r;
    QTest::newRow("high at the end") << QString("A") + QChar(0xD800) << QString("A") + r;
    QTest::newRow("swapped pair") << QString(QChar(0xDC00)) + QChar(0xD800) << QString(r) + r;
}

void TestInputGuard::xmlSafeText()
{
    QFETCH(QString, text);
    QFETCH(QString, safe);
    QCOMPARE(InputGuard::xmlSafeText(text), safe);
}

void TestInputGuard::xmlSafeTextParses()
{
    // Every UTF-16 unit through the DOM serialiser and back.
    QString all;
    for (int u = 0; u <= 0xFFFF; ++u)
        all += QChar(ushort(u));
    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("e"));
    e.setAttribute(QStringLiteral("a"), InputGuard::xmlSafeText(all));
    doc.appendChild(e);
    QDomDocument back;
    QVERIFY(back.setContent(doc.toString(1)));
    QVERIFY(InputGuard::scanXml(doc.toString(1)).wellFormed);
}

void TestInputGuard::depth_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("tooDeep");
    QTest::newRow("1") << 1 << false;
    QTest::newRow("1000") << 1000 << false;
    QTest::newRow("1001") << 1001 << true;
    QTest::newRow("200000") << 200000 << true;
}

void TestInputGuard::depth()
{
    QFETCH(int, levels);
    QFETCH(bool, tooDeep);
    QString text;
    for (int i = 0; i < levels; ++i)
        text += QStringLiteral("<a>");
    for (int i = 0; i < levels; ++i)
        text += QStringLiteral("</a>");
    const InputGuard::XmlScan scan = InputGuard::scanXml(text);
    QCOMPARE(scan.tooDeep, tooDeep);
    QCOMPARE(scan.message.isEmpty(), !tooDeep);
}

void TestInputGuard::syntaxError()
{
    const QString good = QStringLiteral("<r>\n <a x=\"1\"/>\n <b>");
    const QString text = good + QStringLiteral("</c></r>");
    const InputGuard::XmlScan scan = InputGuard::scanXml(text);
    QVERIFY(!scan.wellFormed);
    QVERIFY(!scan.tooDeep);
    QVERIFY2(scan.message.startsWith(QStringLiteral("Zeile 3, Spalte ")), qPrintable(scan.message));
    QVERIFY(scan.validLength >= good.size() && scan.validLength <= text.size());

    const InputGuard::XmlScan fine = InputGuard::scanXml(QStringLiteral("<r/>"));
    QVERIFY(fine.wellFormed);
    QCOMPARE(fine.validLength, 4);
}

QTEST_GUILESS_MAIN(TestInputGuard)
#include "tst_inputguard.moc"
