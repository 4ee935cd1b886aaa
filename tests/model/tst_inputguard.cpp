/*
 * Checks InputGuard, which turns untrusted text into bounded numbers and vets XML before it is
 * parsed. Each data-driven slot takes its rows from the matching _data function, and QTest runs
 * the slot once per row. The number rows check that unreadable or non-finite input becomes 0 and
 * that lengths and integers are clamped to fixed ranges. The XML rows cover replacing characters
 * XML cannot hold, the nesting bound, and the location of a syntax error. The entity checks
 * compare checkEntities, the piecewise DocumentTypeJudge and scanXml on one set of verdicts,
 * reasons and positions.
 */
#include "model/inputguard.h"

#include <QDomDocument>
#include <QTest>

#include <limits>

// A QObject whose private slots QTest runs in the order they are declared; the moc include at the
// end supplies the meta-object they need.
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
    void entities_data();
    void entities();
    void documentTypeReasons_data();
    void documentTypeReasons();
    void expansionCoversTheParser_data();
    void expansionCoversTheParser();
    void scanRefusesEntities();
};

void TestInputGuard::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("length");

    // Each row gives the expected results of two readers: toFiniteDouble must return exactly the
    // parsed value, and readLength must return that value clamped to ±1000000.
    QTest::newRow("plain") << "12.5" << 12.5 << 12.5;
    QTest::newRow("exponent") << "-1.5e2" << -150.0 << -150.0;
    // Only a dot counts as a decimal point, so "12,5" is not partly read as 12 but yields 0 like
    // any unreadable text.
    QTest::newRow("comma is no decimal point") << "12,5" << 0.0 << 0.0;
    QTest::newRow("text") << "abc" << 0.0 << 0.0;
    QTest::newRow("empty") << "" << 0.0 << 0.0;
    QTest::newRow("nan") << "nan" << 0.0 << 0.0;
    QTest::newRow("inf") << "inf" << 0.0 << 0.0;
    QTest::newRow("-inf") << "-inf" << 0.0 << 0.0;
    // 1e400 exceeds the double range, and the row expects 0 instead of infinity; "huge" shows that
    // a finite value as large as 1e300 is kept by toFiniteDouble and cut to 1000000 only by
    // readLength.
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
    // Text that is not a whole number gives 0 from toInt ("2.5" as well), and readClampedInt then
    // lifts that 0 to the lower bound 1. readColorComponent keeps the same values inside 0..255,
    // so -3 gives 0 and 5000 gives 255.
    QTest::newRow("negative") << "-3" << -3 << 1 << 0;
    QTest::newRow("above") << "5000" << 5000 << 1000 << 255;
    QTest::newRow("text") << "abc" << 0 << 1 << 0;
    QTest::newRow("real") << "2.5" << 0 << 1 << 0;
    // Outside the int range toInt saturates rather than failing, so the sign survives: 99999999999
    // gives INT_MAX, which then clamps to 1000 and 255.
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
    // clampLength maps NaN to 0 and infinity to the bound, and it leaves negative values inside
    // the range unchanged.
    QCOMPARE(InputGuard::clampLength(std::numeric_limits<double>::quiet_NaN()), 0.0);
    QCOMPARE(InputGuard::clampLength(std::numeric_limits<double>::infinity()), 1000000.0);
    QCOMPARE(InputGuard::clampLength(-12.7), -12.7);
}

void TestInputGuard::xmlSafeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");

    const QChar r(QChar::ReplacementCharacter);
    // Each disallowed UTF-16 unit becomes one U+FFFD, so the output keeps the input's length. Tab,
    // LF and CR are the only controls below U+0020 that survive, and a valid surrogate pair is
    // kept as a whole.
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
    // A low surrogate followed by a high one is no pair, so each unit is replaced on its own,
    // which gives two replacement characters.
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
    // The string holds all 65536 units, including every control and lone surrogate, so a single
    // attribute tests the whole filter. After sanitising, both QDomDocument and scanXml must
    // accept the serialised text.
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
    // The nesting bound is 1000 levels: 1000 passes and 1001 is refused. The 200000-level row
    // feeds the scan input far beyond that bound.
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
    // A message is expected exactly when the depth is exceeded, so a well-formed scan carries an
    // empty message.
    QCOMPARE(scan.message.isEmpty(), !tooDeep);
}

void TestInputGuard::syntaxError()
{
    // The document runs correctly up to "<b>" on its third line, and then "</c>" closes the wrong
    // element.
    const QString good = QStringLiteral("<r>\n <a x=\"1\"/>\n <b>");
    const QString text = good + QStringLiteral("</c></r>");
    const InputGuard::XmlScan scan = InputGuard::scanXml(text);
    QVERIFY(!scan.wellFormed);
    QVERIFY(!scan.tooDeep);
    // The message starts with the German line and column of the error ("Zeile" is line, "Spalte"
    // is column). Since the column depends on where the parser notices the error, only the prefix
    // is checked.
    QVERIFY2(scan.message.startsWith(QStringLiteral("Zeile 3, Spalte ")), qPrintable(scan.message));
    // validLength lies between the end of the correct prefix and the end of the text. For a
    // well-formed document it is the whole length: "<r/>" gives 4.
    QVERIFY(scan.validLength >= good.size() && scan.validLength <= text.size());

    const InputGuard::XmlScan fine = InputGuard::scanXml(QStringLiteral("<r/>"));
    QVERIFY(fine.wellFormed);
    QCOMPARE(fine.validLength, 4);
}


namespace {

// Nine levels of ten references each below one of 10 characters: 10^10 characters expanded, in
// a few hundred bytes.
QString laughs()
{
    QString dtd = QStringLiteral("<!DOCTYPE r [\n<!ENTITY l0 \"0123456789\">\n");
    for (int i = 1; i <= 9; ++i)
        dtd += QStringLiteral("<!ENTITY l%1 \"%2\">\n").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
    return dtd + QStringLiteral("]>\n<r>&l9;</r>");
}

} // namespace

void TestInputGuard::entities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("limit");      // InputGuard::kNoEntities, or the characters allowed
    QTest::addColumn<int>("verdict");
    QTest::addColumn<qint64>("expanded");   // -1: not checked
    QTest::addColumn<bool>("complete");
    const qint64 none = InputGuard::kNoEntities;
    const int fine = InputGuard::EntityCheck::Fine;
    const int declared = InputGuard::EntityCheck::Declared;
    const int tooLarge = InputGuard::EntityCheck::TooLarge;
    const QString head = QStringLiteral("<?xml version=\"1.0\"?>\n");
    const QString ten = QStringLiteral("<!DOCTYPE r [<!ENTITY e \"0123456789\">]>");   // 39 characters

    // &amp; is a predefined entity and needs no declaration, so a document without a document type
    // is Fine.
    QTest::newRow("no document type") << head + "<r>&amp;</r>" << none << fine << qint64(-1) << true;
    // Any internal subset: its attribute defaults go into every element they name.
    QTest::newRow("document type without entities")
        << head + "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r a CDATA \"x\">]><r/>" << none << declared << qint64(-1) << true;
    QTest::newRow("empty internal subset") << head + "<!DOCTYPE r []><r/>" << none << declared << qint64(-1) << true;
    // Brackets inside the quoted system literal do not open an internal subset, so this external
    // identifier alone stays Fine.
    QTest::newRow("external identifier with brackets")
        << head + "<!DOCTYPE r SYSTEM \"a[b]\"><r/>" << none << fine << qint64(-1) << true;
    QTest::newRow("external subset only") << head + "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\"><svg/>"
                                          << none << fine << qint64(-1) << true;
    QTest::newRow("an entity") << head + ten + "<r/>" << none << declared << qint64(-1) << true;
    QTest::newRow("a parameter entity") << head + "<!DOCTYPE r [<!ENTITY % p \"\">]><r/>" << none << declared
                                        << qint64(-1) << true;
    QTest::newRow("a parameter-entity reference") << head + "<!DOCTYPE r [%p;]><r/>" << none << declared << qint64(-1)
                                                  << true;
    // The "]>" sits inside an attribute literal or, in the next row, a comment. The scanner must
    // not take it as the end of the subset, or it would miss the entity declared after it.
    QTest::newRow("entity after ]> in a literal")
        << head + "<!DOCTYPE r [<!ATTLIST r a CDATA \"]>\"><!ENTITY e \"x\">]><r/>" << none << declared << qint64(-1)
        << true;
    QTest::newRow("entity after ]> in a comment")
        << head + "<!DOCTYPE r [<!-- ]> --><!ENTITY e \"x\">]><r/>" << none << declared << qint64(-1) << true;
    // The commented-out declaration is no entity, but the subset is still not empty, so the
    // verdict is Declared all the same.
    QTest::newRow("declaration inside a comment") << head + "<!DOCTYPE r [<!-- <!ENTITY e \"x\"> -->]><r/>" << none
                                                  << declared << qint64(-1) << true;
    QTest::newRow("document type after comments and instructions")
        << "\xef\xbb\xbf<?xml version=\"1.0\"?><!-- c --><?pi x?>\n" + ten + "<r/>" << none << declared << qint64(-1)
        << true;
    // complete is false only when the text ends before the verdict is settled: here inside the
    // external identifier or inside "<!DOC". Once the internal subset has begun, the Declared
    // verdict is final even if the text then ends.
    QTest::newRow("text ends in the document type") << head + "<!DOCTYPE r SYSTEM \"x" << none << fine << qint64(-1)
                                                    << false;
    QTest::newRow("text ends in the internal subset") << head + "<!DOCTYPE r [<!ELEMENT r ANY>" << none << declared
                                                      << qint64(-1) << true;
    QTest::newRow("text ends in an opening") << head + "<!DOC" << none << fine << qint64(-1) << false;
    QTest::newRow("text ends after the prolog") << head + "<r>" << none << fine << qint64(-1) << true;

    // With a limit: the text as the parser expands it.
    QTest::newRow("ten references") << ten + "<r>" + QString("&e;").repeated(10) + "</r>" << qint64(1000) << fine
                                    << qint64(39 + 3 + 100 + 4) << true;
    // With a limit of 145 the same text goes over, and expandedLength reports limit + 1 = 146, the
    // point at which counting stopped. The nested, self-referring and parameter-entity rows
    // likewise report limit + 1.
    QTest::newRow("ten references over the limit") << ten + "<r>" + QString("&e;").repeated(10) + "</r>" << qint64(145)
                                                   << tooLarge << qint64(146) << true;
    QTest::newRow("references in comments and CDATA are text")
        << ten + "<r><!--&e;--><![CDATA[&e;]]><?p &e;?></r>" << qint64(1000) << fine
        << qint64(39 + 3 + 10 + 15 + 9 + 4) << true;
    QTest::newRow("references in attribute values") << ten + "<r a=\"&e;&e;\"/>" << qint64(1000) << fine
                                                    << qint64(39 + 9 + 20) << true;
    QTest::newRow("nested entities") << laughs() << qint64(10000000) << tooLarge << qint64(10000001) << true;
    QTest::newRow("a reference built of character references")
        << "<!DOCTYPE r [<!ENTITY e \"0123456789\"><!ENTITY f \"&#38;e;&#x26;e;\">]><r>&f;</r>" << qint64(1000) << fine
        << qint64(68 + 3 + 20 + 4) << true;
    QTest::newRow("an entity that refers to itself") << "<!DOCTYPE r [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><r>&a;</r>"
                                                     << qint64(1000) << tooLarge << qint64(1001) << true;
    QTest::newRow("default values of attributes")
        << "<!DOCTYPE r [<!ENTITY e \"0123456789\"><!ATTLIST p d CDATA \"&e;&e;\">]><r><p/><p/></r>" << qint64(1000)
        << fine << qint64(-1) << true;
    QTest::newRow("default values taken by many elements")
        << "<!DOCTYPE r [<!ENTITY e \"0123456789\"><!ATTLIST p d CDATA \"&e;&e;\">]><r>" + QString("<p/>").repeated(100)
               + "</r>"
        << qint64(2000) << tooLarge << qint64(2001) << true;
    QTest::newRow("a parameter-entity reference cannot be bounded")
        << "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY e 'x'>\">%p;]><r>&e;</r>" << qint64(1000) << tooLarge << qint64(1001)
        << true;
    QTest::newRow("an external entity is not expanded")
        << "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>" << qint64(1000) << fine << qint64(-1)
        << true;
}

void TestInputGuard::entities()
{
    QFETCH(QString, text);
    QFETCH(qint64, limit);
    QFETCH(int, verdict);
    QFETCH(qint64, expanded);
    QFETCH(bool, complete);
    const InputGuard::EntityCheck check = InputGuard::checkEntities(text, limit);
    QCOMPARE(int(check.verdict), verdict);
    QCOMPARE(check.complete, complete);
    if (expanded >= 0)
        QCOMPARE(check.expandedLength, expanded);
    if (verdict != InputGuard::EntityCheck::Fine) {
        QVERIFY(QStringView(text).mid(check.offset).startsWith(QLatin1String("<!DOCTYPE")));
        QCOMPARE(check.line, 1 + int(text.left(check.offset).count(QLatin1Char('\n'))));
        // The qMax keeps the search start at 0 when the offset is 0: lastIndexOf then gives -1
        // (the first character is no newline in these rows), and the column is 0 + 1 = 1.
        QCOMPARE(check.column, check.offset - (text.lastIndexOf(QLatin1Char('\n'), qMax(0, check.offset - 1)) + 1) + 1);
    }
}

// Why an internal subset is refused: entities (a parameter-entity reference too) or any other
// declaration; the text is judged piece by piece as it comes, with the same verdict.
void TestInputGuard::documentTypeReasons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const QString entities = QStringLiteral("Die Datei deklariert Entitäten.");
    const QString definition = QStringLiteral("Die Datei enthält eine Dokumenttypdefinition (DTD).");
    // A subset that declares only attributes or elements gets the definition reason. The entity
    // reason needs an entity declaration or a parameter-entity reference inside the subset itself,
    // not in a comment and not after the closing "]>".
    QTest::newRow("attribute default") << "<!DOCTYPE r [<!ATTLIST r a CDATA 'x'>]><r/>" << definition;
    QTest::newRow("entity") << "<!DOCTYPE r [<!ENTITY e 'x'>]><r/>" << entities;
    QTest::newRow("entity after a literal holding ]") << "<!DOCTYPE r [<!ATTLIST r a CDATA ']'><!ENTITY e 'x'>]><r/>"
                                                      << entities;
    QTest::newRow("entity after a comment holding ]") << "<!DOCTYPE r [<!-- ] --><!ENTITY e 'x'>]><r/>" << entities;
    QTest::newRow("entity named in a comment") << "<!DOCTYPE r [<!-- <!ENTITY e 'x'> -->]><r/>" << definition;
    QTest::newRow("parameter-entity reference") << "<!DOCTYPE r [%p;]><r/>" << entities;
    QTest::newRow("entity after the subset") << "<!DOCTYPE r [<!ELEMENT r ANY>]><!ENTITY e 'x'><r/>" << definition;
}

void TestInputGuard::documentTypeReasons()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    // Called without a limit, checkEntities must give Declared for every row, and its reason must
    // match the text the judge produces below.
    const InputGuard::EntityCheck check = InputGuard::checkEntities(text);
    QCOMPARE(int(check.verdict), int(InputGuard::EntityCheck::Declared));
    QCOMPARE(check.reason(), reason);
    for (const int piece : {1, 2, 5}) {
        InputGuard::DocumentTypeJudge judge;
        // The judge receives slices of 1, 2 or 5 characters and stops once it has classified the
        // text. This shows that a declaration split across slices leads to the same verdict,
        // reason and position as the whole text.
        for (int at = 0; at < text.size() && !judge.classified(); at += piece)
            judge.take(QStringView(text).mid(at, piece));
        QCOMPARE(int(judge.verdict()), int(InputGuard::DocumentTypeJudge::Refused));
        QVERIFY(judge.classified());
        QCOMPARE(judge.reason(), reason);
        QCOMPARE(judge.offset(), qint64(0));
        QCOMPARE(judge.line(), 1);
        QCOMPARE(judge.column(), 1);
    }
}

void TestInputGuard::expansionCoversTheParser_data()
{
    QTest::addColumn<QString>("text");
    // f holds markup and an attribute, g reaches f only through a character reference, and q's
    // default attribute value uses e. Each of these is a way the parser can produce more text than
    // the source shows.
    const QString dtd = QStringLiteral("<!DOCTYPE r [<!ENTITY e \"0123456789\"><!ENTITY f \"&e;&e;<q a='&e;'>&e;</q>\">"
                                       "<!ENTITY g \"&#38;f;\"><!ATTLIST q b CDATA \"&e;&e;\">]>");
    QTest::newRow("content") << dtd + "<r>&e;&f;&g;</r>";
    QTest::newRow("attributes") << dtd + "<r a=\"&e;&e;\"><q c=\"&e;\"/><q/></r>";
    QTest::newRow("markup in entities") << dtd + "<r>&f;&f;<q>&g;</q></r>";
}

// The count is never below what the stream reader hands out once it has expanded everything.
void TestInputGuard::expansionCoversTheParser()
{
    QFETCH(QString, text);
    const InputGuard::EntityCheck check = InputGuard::checkEntities(text, 1000000);
    QCOMPARE(int(check.verdict), int(InputGuard::EntityCheck::Fine));
    QXmlStreamReader reader(text);
    qint64 handedOut = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // The total counts every text() and attribute value the reader reports for each token, so
        // the check's estimate must be an upper bound on what is actually produced.
        handedOut += reader.text().size();
        for (const QXmlStreamAttribute& a : reader.attributes())
            handedOut += a.value().size();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QVERIFY2(handedOut <= check.expandedLength, qPrintable(QString("%1 > %2").arg(handedOut).arg(check.expandedLength)));
}

// The own files' scan refuses a document type with entities before parsing: where it starts and
// why, nothing of the text valid.
void TestInputGuard::scanRefusesEntities()
{
    const QString text = QStringLiteral("<?xml version=\"1.0\"?>\n  <!DOCTYPE r [<!ENTITY e \"x\">]>\n<r>&e;</r>");
    const InputGuard::XmlScan scan = InputGuard::scanXml(text);
    QVERIFY(!scan.wellFormed);
    QCOMPARE(int(scan.entities), int(InputGuard::EntityCheck::Declared));
    // validLength stops right at "<!DOCTYPE", so nothing from the document type on counts as valid
    // text.
    QCOMPARE(scan.validLength, text.indexOf(QLatin1String("<!DOCTYPE")));
    QCOMPARE(scan.line, 2);
    QCOMPARE(scan.column, 3);
    QCOMPARE(scan.error, QStringLiteral("Die Datei deklariert Entitäten."));
    QCOMPARE(scan.message, QStringLiteral("Zeile 2, Spalte 3: Die Datei deklariert Entitäten."));

    // The same entities within a limit: the parser reads them.
    const InputGuard::XmlScan bounded = InputGuard::scanXml(text, InputGuard::kMaxXmlDepth, 1000);
    QVERIFY(bounded.wellFormed);
    QCOMPARE(int(bounded.entities), int(InputGuard::EntityCheck::Fine));
}

QTEST_GUILESS_MAIN(TestInputGuard)
#include "tst_inputguard.moc"
