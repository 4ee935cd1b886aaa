// The translation files: the three .ts sources, the .qm files built beside the program, and
// whether the sources are current with the code and forms.
#include "formfixture.h"
#include "support/formtables.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message of a .ts file, with the name of the context it sits in copied into it. readTs
// appends one for each translation element it meets.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;     // unfinished, vanished, obsolete or empty
};

// The language codes that every loop walks; each names a Zolvane_<code>.ts source and a
// Zolvane_<code>.qm built file.
const QStringList languages = {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};

// Sources that need another word in one context than in another (none so far).
const QList<QPair<QString, QString>> contextExceptions = {};

QString tsPath(const QString& language)
{
    // For "fr" this gives ZOLVANE_TS_DIR followed by /Zolvane_fr.ts.
    return QStringLiteral(ZOLVANE_TS_DIR "/Zolvane_%1.ts").arg(language);
}

// The text of the current element; lupdate writes a carriage return as <byte value="xd"/>.
QString readText(QXmlStreamReader& xml)
{
    QString text;
    // Reads up to the end tag of the element it was called for. A byte element's own end tag is
    // skipped so that it does not stop the reading. The value attribute loses its first character
    // and the rest is read as hex, so "xd" becomes 13.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("byte"))
            text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
        else if (xml.isEndElement() && xml.name() != QLatin1String("byte"))
            break;
    }
    return text;
}

QList<Message> readTs(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    // The message is carried across elements. A message element resets it with the current
    // context, a source element fills in the text, and a translation element appends a copy. A
    // source therefore has to come before its translation, or the appended entry has an empty or
    // earlier source.
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Each name element sets the context that the messages after it receive.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            message = Message{context, {}, {}, {}};
        else if (xml.name() == QLatin1String("source"))
            message.source = readText(xml);
        else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = readText(xml);
            messages.append(message);
        }
    }
    // On a parse error the messages read so far are still returned; callers must look at error as
    // well as the list.
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return messages;
}

// Each key is "context | source", for example "MainWindow | Laden". Being a set, it holds a pair
// only once, and sameMessagesInEveryFile relies on that.
QSet<QString> keys(const QList<Message>& messages)
{
    QSet<QString> set;
    for (const Message& m : messages)
        set.insert(m.context + QStringLiteral(" | ") + m.source);
    return set;
}

} // namespace

class TestTranslationFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void sameMessagesInEveryFile();
    void everyMessageTranslated_data();
    void everyMessageTranslated();
    void germanIsIdentity();
    void formAndLandedTextsPresent();
    void sameSourceSameTranslation_data();
    void sameSourceSameTranslation();

    void builtFilesExist();
    void formShowsOneLanguage_data();
    void formShowsOneLanguage();
    void germanInstalledLastWins();

    void sourcesAreCurrent();

private:
    // Messages for each language code and the rows of the form text table, both filled once by
    // initTestCase and only read afterwards.
    QMap<QString, QList<Message>> _ts;
    QList<FormTextRow> _texts;
};

// A failed check here stops the whole test. Every later function may therefore count on three
// non-empty message lists and a table read without error.
void TestTranslationFiles::initTestCase()
{
    for (const QString& language : languages) {
        QString error;
        _ts.insert(language, readTs(tsPath(language), &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!_ts.value(language).isEmpty());
    }
    QString error;
    _texts = readFormTextRows(formTable("mainwindow_texts.tsv"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestTranslationFiles::sameMessagesInEveryFile()
{
    // German is the reference: a pair missing from, or added to, the English or French file shows
    // up in the set comparison.
    const QSet<QString> german = keys(_ts.value(QStringLiteral("de")));
    QCOMPARE(keys(_ts.value(QStringLiteral("en"))), german);
    QCOMPARE(keys(_ts.value(QStringLiteral("fr"))), german);
    for (const QString& language : languages)
        QCOMPARE(_ts.value(language).size(), german.size());   // no (context, source) twice
}

void TestTranslationFiles::everyMessageTranslated_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : languages)
        QTest::newRow(qPrintable(language)) << language;
}

// Any type attribute, such as unfinished or vanished, fails the check, and the message names that
// type together with the context and the source.
void TestTranslationFiles::everyMessageTranslated()
{
    QFETCH(QString, language);
    for (const Message& m : _ts.value(language)) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        QVERIFY2(m.type.isEmpty(), qPrintable(m.type + QStringLiteral(" ") + where));
        QVERIFY2(!m.translation.isEmpty(), qPrintable(QStringLiteral("empty: ") + where));
    }
}

// In the German file every translation must be exactly its source text.
void TestTranslationFiles::germanIsIdentity()
{
    for (const Message& m : _ts.value(QStringLiteral("de")))
        QCOMPARE(m.translation, m.source);
}

// Every non-empty row of the form table must exist as a MainWindow message. The listed keys cover
// texts from other contexts that the table does not hold.
void TestTranslationFiles::formAndLandedTextsPresent()
{
    const QSet<QString> german = keys(_ts.value(QStringLiteral("de")));
    for (const FormTextRow& row : _texts)
        if (!row.empty)
            QVERIFY2(german.contains(QStringLiteral("MainWindow | ") + row.source), qPrintable(row.source));
    for (const QString& key : {QStringLiteral("StatusDialog | Zolvane - Status"),
                               QStringLiteral("StatusDialog | Weiter ->"),
                               QStringLiteral("StatusDialog | Ebene %1: %2"),
                               QStringLiteral("StatusDialog | Farbe %1: %2 %3"),
                               QStringLiteral("Document | Die Materialgröße muss in beiden Richtungen "
                                              "mindestens 1 mm betragen.")})
        QVERIFY2(german.contains(key), qPrintable(key));
}

void TestTranslationFiles::sameSourceSameTranslation_data()
{
    // Reuses the language column and one row for each language.
    everyMessageTranslated_data();
}

void TestTranslationFiles::sameSourceSameTranslation()
{
    QFETCH(QString, language);
    // Keyed by source text alone, across all contexts, each entry holds the first message seen
    // with that source. Every later message with the same source must carry the same translation,
    // and a mismatch names both contexts. Pairs in contextExceptions are skipped entirely.
    QMap<QString, Message> first;
    for (const Message& m : _ts.value(language)) {
        if (contextExceptions.contains({m.context, m.source}))
            continue;
        const auto seen = first.constFind(m.source);
        if (seen == first.constEnd()) {
            first.insert(m.source, m);
            continue;
        }
        QVERIFY2(seen->translation == m.translation,
                 qPrintable(QStringLiteral("\"%1\": \"%2\" in %3, \"%4\" in %5")
                                .arg(m.source, seen->translation, seen->context, m.translation, m.context)));
    }
}

void TestTranslationFiles::builtFilesExist()
{
    for (const QString& language : languages) {
        // The built file has to exist in the program directory, load as a translation and be
        // non-empty.
        const QString path = QStringLiteral(ZOLVANE_PROGRAM_DIR "/Zolvane_%1.qm").arg(language);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QTranslator translator;
        QVERIFY2(translator.load(path), qPrintable(path));
        QVERIFY(!translator.isEmpty());
    }
}

void TestTranslationFiles::formShowsOneLanguage_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : languages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestTranslationFiles::formShowsOneLanguage()
{
    QFETCH(QString, language);
    // Only MainWindow messages are collected, because the form under test is the main window form.
    QMap<QString, QString> translations;
    for (const Message& m : _ts.value(language))
        if (m.context == QLatin1String("MainWindow"))
            translations.insert(m.source, m.translation);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(ZOLVANE_PROGRAM_DIR "/Zolvane_%1.qm").arg(language)));
    // Installed before retranslateUi so the form's texts pass through it, and removed at the end
    // so later functions start without it.
    QCoreApplication::installTranslator(&translator);
    MainWindowForm form;
    form.ui.retranslateUi(&form.window);
    for (const FormTextRow& row : _texts) {
        // A row marked empty expects empty text on the form. Any other row needs a non-empty
        // translation in this language, or the check names its source.
        const QString expected = row.empty ? QString() : translations.value(row.source);
        QVERIFY2(row.empty || !expected.isEmpty(), qPrintable(row.source));
        QCOMPARE(formText(&form.window, row), expected);
    }
    QCoreApplication::removeTranslator(&translator);
}

void TestTranslationFiles::germanInstalledLastWins()
{
    QTranslator de, en, fr;
    const QList<QPair<QTranslator*, QString>> files = {
        {&de, QStringLiteral("de")}, {&en, QStringLiteral("en")}, {&fr, QStringLiteral("fr")}};
    for (const auto& [translator, language] : files)
        QVERIFY(translator->load(QStringLiteral(ZOLVANE_PROGRAM_DIR "/Zolvane_%1.qm").arg(language)));
    // The translator installed last is searched first. Installing de again after fr puts German in
    // front, so the form must show the German sources unchanged.
    QCoreApplication::installTranslator(&de);
    QCoreApplication::installTranslator(&en);
    QCoreApplication::installTranslator(&fr);
    QCoreApplication::installTranslator(&de);

    MainWindowForm form;
    form.ui.retranslateUi(&form.window);
    for (const FormTextRow& row : _texts)
        QCOMPARE(formText(&form.window, row), row.empty ? QString() : row.source);

    for (QTranslator* t : {&de, &en, &fr})
        QCoreApplication::removeTranslator(t);
}

void TestTranslationFiles::sourcesAreCurrent()
{
    // lupdate works on a copy in a temporary folder, which leaves the real German source
    // untouched.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("Zolvane_de.ts"));
    QVERIFY(QFile::copy(tsPath(QStringLiteral("de")), copy));

    // Options and source folders each arrive as one string joined with '|' and are split into
    // separate arguments.
    QStringList arguments = QStringLiteral(ZOLVANE_LUPDATE_OPTIONS).split(QLatin1Char('|'));
    arguments << QStringLiteral("-target-language") << QStringLiteral("de");
    arguments += QStringLiteral(ZOLVANE_TRANSLATION_SOURCE_DIRS).split(QLatin1Char('|'));
    arguments << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(ZOLVANE_LUPDATE), arguments);
    // Waits at most 120000 ms, two minutes. On a failed exit, the merged output of lupdate becomes
    // the failure message.
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAll().constData());

    QString error;
    const QList<Message> refreshed = readTs(copy, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Only the (context, source) keys are compared. A message that lupdate adds or drops fails the
    // test, while a changed translation or type does not.
    QCOMPARE(keys(refreshed), keys(_ts.value(QStringLiteral("de"))));
}

QTEST_MAIN(TestTranslationFiles)
#include "tst_translationfiles.moc"
