// What the main window says about files, in each of its languages: the job-file dialogs (title,
// filter, the overwrite question), why a job could not be loaded or saved, and why the material
// list could not be changed (full disk, a lock held by another window).

#include "mainwindowrig.h"

#include "app/materialfile.h"
#include "app/newmaterialdialog.h"
#include "app/translators.h"
#include "model/document.h"
#include "model/zolvanepresets.h"
#include "platform/paths.h"
#include "support/modalcatcher.h"
#include "support/presetsfixtures.h"
#include "support/smalldisk.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; Truncate drops any earlier content,
// so the "old" written by the tests replaces whatever was there.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The window's texts per language, as the translation files give them.
struct Texts {
    QString title;
    QString filter;
    QString notLoaded;      // with %1 path, %2 reason
    QString notSaved;
    // Used unescaped as the start of a regular expression, which works because each language's
    // value holds only letters and a space.
    QString lineColumn;     // how a parse error starts
    QString fifo;
    QString diskFull;
    QString noNewFile;      // with %1 reason
    QString notStored;      // with %1 path, %2 reason
    QString notAdded;       // with %1 path, %2 reason
    QString busy;
    QString empty;
    QString tooLarge;       // a file of 300,001,000 bytes: 287 MiB, as file managers call 300 MB
};

// Only the exact names "English" and "French" are matched; any other name, "German" included, gets
// the German texts.
Texts texts(const QString& language)
{
    if (language == QLatin1String("English"))
        return {"Choose", "Zolvane files (*.zvf)", "The job file could not be loaded.\n%1\n%2",
                "The job file could not be saved.\n%1\n%2", "Line ", "The file is a named pipe (FIFO).",
                "The disk is full.", "No file can be created in this folder: %1",
                "The parameters could not be saved.\n%1\n%2", "The material could not be added.\n%1\n%2",
                "Another Zolvane window is changing the file right now. Please try again.", "The file is empty.",
                "The file is 287 MiB in size; files of up to 256 MiB are read."};
    // tooLarge below: 300,001,000 / 1,048,576 is about 286.1, so the expected 287 means the size
    // is rounded up, not to the nearest MiB; the limit, 256 MiB, is 268,435,456 bytes.
    if (language == QLatin1String("French"))
        return {"Choisir", "Fichiers Zolvane (*.zvf)", "Le fichier de travail n'a pas pu être chargé.\n%1\n%2",
                "Le fichier de travail n'a pas pu être enregistré.\n%1\n%2", "Ligne ",
                "Le fichier est un tube nommé (FIFO).", "Le disque est plein.",
                "Aucun fichier ne peut être créé dans ce dossier : %1",
                "Les paramètres n'ont pas pu être enregistrés.\n%1\n%2",
                "Le matériau n'a pas pu être ajouté.\n%1\n%2",
                "Une autre fenêtre Zolvane modifie le fichier en ce moment. Veuillez réessayer.",
                "Le fichier est vide.", "Le fichier fait 287 Mio ; seuls les fichiers d'au plus 256 Mio sont lus."};
    return {"Waehlen", "Zolvane Dateien (*.zvf)", "Die Jobdatei konnte nicht geladen werden.\n%1\n%2",
            "Die Jobdatei konnte nicht gespeichert werden.\n%1\n%2", "Zeile ",
            "Die Datei ist eine benannte Pipe (FIFO).", "Der Datenträger ist voll.",
            "In diesem Ordner kann keine Datei angelegt werden: %1",
            "Die Parameter konnten nicht gespeichert werden.\n%1\n%2",
            "Das Material konnte nicht hinzugefügt werden.\n%1\n%2",
            "Ein anderes Zolvane-Fenster ändert die Datei gerade. Bitte noch einmal versuchen.", "Die Datei ist leer.",
            "Die Datei ist 287 MiB groß; gelesen werden Dateien bis 256 MiB."};
}

QString hint(const QString& language)
{
    // The title of every message the tests expect, with the same fallback to German as texts().
    return language == QLatin1String("English") ? "Note" : language == QLatin1String("French") ? "Remarque" : "Hinweis";
}

// The new-material dialog, answered with "Testfolie" and OK.
void expectNewMaterial(ModalCatcher& catcher)
{
    // The handler runs on the next modal widget; it finds the name field and the button box by
    // their object names.
    catcher.expect([](QWidget* widget) {
        auto* dialog = qobject_cast<NewMaterialDialog*>(widget);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("leName"))->setText(QStringLiteral("Testfolie"));
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    });
}

// A snapshot of the combo box's entries, so a test can check that a failed edit left the list as
// it was.
QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// One row per kind and language, with the columns "language" and "kind".
void addRows(std::initializer_list<const char*> kinds)
{
    // Declares the columns too, so each _data function calls this once.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    for (const char* kind : kinds) {
        // Row names are language, then kind, e.g. "French too large"; with the empty kind,
        // trimmed() leaves only "German".
        for (const char* language : {"German", "English", "French"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(language), QLatin1String(kind)).trimmed()))
                << QString::fromLatin1(language) << QString::fromLatin1(kind);
    }
}

} // namespace

class TestFileMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_filemessages"); }
    void init();
    void cleanup();

    void dialogTexts_data();
    void dialogTexts();
    void jobFileFailures_data();
    void jobFileFailures();
    void anotherUsersLink_data();
    void anotherUsersLink();
    void materialListOnAFullDisk_data();
    void materialListOnAFullDisk();
    void materialListLockedElsewhere();

private:
    // The window with the shipped translations, shown, in language.
    void start(MainWindowRig& rig, const QString& language);
    // Answers the file dialog with path (absolute) and, when asked, the overwrite question with Yes.
    QString fileDialogAnswer(ModalCatcher& catcher, const QString& path, bool question);

    // Replaced by init() for every row; the reset deletes the previous QTemporaryDir, which
    // removes its folder.
    QScopedPointer<QTemporaryDir> _folder;
};

void TestFileMessages::init()
{
    _folder.reset(new QTemporaryDir);
    QVERIFY(_folder->isValid());
    // Makes the temporary folder current, so relative paths used while the window runs land there.
    QVERIFY(QDir::setCurrent(_folder->path()));
}

void TestFileMessages::cleanup()
{
    // Forgets the language chosen through the combo box, so the next row starts without it.
    QSettings().remove(QStringLiteral("Language"));
    mainwindowrig::reloadFixturePresets();
}

void TestFileMessages::start(MainWindowRig& rig, const QString& language)
{
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.create(mainwindowrig::rectangleTransferText());
    rig.showAndWaitForScan();
    QTest::qWait(150);
    Ui_MainWindow* u = rig.ui();
    // The combo is searched for the language's name; if it is missing, findText gives -1 and the
    // comparison below fails.
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(language));
    QCOMPARE(u->cbSprache->currentText(), language);
    // Messages from start-up are dropped, so the counts later in each test see only what the test
    // itself caused.
    rig.usb().messages.clear();
}

void TestFileMessages::dialogTexts_data()
{
    // An empty kind gives one row per language, named by the language alone.
    addRows({""});
}

// Both dialogs and Qt's question about replacing a file speak the window's language.
void TestFileMessages::dialogTexts()
{
    QFETCH(QString, language);
    const Texts t = texts(language);
    MainWindowRig rig;
    start(rig, language);

    ModalCatcher catcher;
    catcher.expectFileDialog(QString());
    rig.ui()->btnLoad->click();
    // The dialog opens modally from the click, so the catcher handles it inside the event loop and
    // the count has to be polled.
    QTRY_COMPARE(catcher.handledCount(), 1);
    QCOMPARE(catcher.lastFileDialog().caption, t.title);
    QCOMPARE(catcher.lastFileDialog().nameFilters, QStringList{t.filter});

    // Writing the target beforehand is what makes the save dialog ask whether to overwrite it.
    const QString target = _folder->filePath(QStringLiteral("job.zvf"));
    QVERIFY(writeAll(target, "old"));
    QString saveTitle, saveFilter, questionTitle, questionText;
    catcher.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        saveTitle = dialog->windowTitle();
        // value(0) yields an empty string if the dialog lists no filter, so the comparison fails
        // instead of indexing past the end.
        saveFilter = dialog->nameFilters().value(0);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
        // Queued, so that the catcher sees the question the dialog asks.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    // The second expectation catches the overwrite question and answers Yes.
    catcher.expect([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        questionTitle = box->windowTitle();
        questionText = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    rig.ui()->btnSave->click();
    // Zero pending means both handlers ran: the file dialog and then the question.
    QTRY_COMPARE(catcher.pendingCount(), 0);
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(saveTitle, t.title);
    QCOMPARE(saveFilter, t.filter);
    QCOMPARE(questionTitle, t.title);
    QVERIFY2(questionText.contains(QStringLiteral("job.zvf")), qPrintable(questionText));
    // Qt's own text, from its translation of the window's language.
    QCOMPARE(questionText.contains(QStringLiteral("already exists")), language == QLatin1String("English"));
    // The save went through and replaced "old" with an XML job.
    QVERIFY(readAll(target).startsWith("<?xml"));
    QCOMPARE(rig.usb().messages.count(), 0);
}

void TestFileMessages::jobFileFailures_data()
{
    addRows({"damaged", "fifo", "full disk", "empty", "too large"});
}

// Why a job could not be loaded or saved: the file and the reason, both in the window's language.
// A size is stated with its unit, MiB, which file managers do not use: they call 300,001,000
// bytes 300 MB.
void TestFileMessages::jobFileFailures()
{
    QFETCH(QString, language);
    QFETCH(QString, kind);
    const Texts t = texts(language);
    MainWindowRig rig;
    start(rig, language);

    QString path = _folder->filePath(QStringLiteral("job.zvf"));
    QScopedPointer<SmallDisk> disk;
    if (kind == QLatin1String("damaged")) {
        const QString whole = _folder->filePath(QStringLiteral("whole.zvf"));
        // A complete job is saved and its first half kept, e.g. 500 of 1,000 bytes, so the load
        // stops with a parse error.
        QVERIFY(rig.document()->SaveToFile(whole));
        const QByteArray bytes = readAll(whole);
        QVERIFY(writeAll(path, bytes.left(bytes.size() / 2)));
    } else if (kind == QLatin1String("fifo")) {
        // Loading a named pipe must end in a message, not a read that waits for a writer.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(writeAll(path, QByteArray()));
    } else if (kind == QLatin1String("too large")) {   // sparse: a job's start, then a hole
        QVERIFY(writeAll(path, "<?xml version='1.0' encoding='UTF-8'?>\n<ZolvaneData>"));
        // resize extends the file with a hole, so 300,001,000 bytes are claimed without writing
        // them; the size is above the 268,435,456-byte limit.
        QVERIFY(QFile::resize(path, 300001000));
    } else {
        const QString folder = _folder->filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(folder));
        disk.reset(new SmallDisk(folder, 64));
        // Without a small filesystem to fill, the row is skipped rather than failed.
        if (!disk->ok())
            QSKIP(qPrintable(disk->reason()));
        // The job file for this kind lives on the small disk, so the path in the message differs
        // from the other kinds.
        path = folder + QStringLiteral("/job.zvf");
        QVERIFY(disk->fill());
    }
    // Only the full-disk kind saves; every other kind loads.
    const bool save = kind == QLatin1String("full disk");

    ModalCatcher catcher;
    catcher.expectFileDialog(path);
    (save ? rig.ui()->btnSave : rig.ui()->btnLoad)->click();
    QTRY_COMPARE(catcher.pendingCount(), 0);
    QCOMPARE(catcher.failures(), QStringList());

    const QList<RecordingMessageService::Call> calls = rig.usb().messages.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].title, hint(language));
    // The first line of the template, e.g. "The job file could not be loaded.", since the path and
    // the reason are filled in as the next two lines.
    const QString head = (save ? t.notSaved : t.notLoaded).section(QLatin1Char('\n'), 0, 0);
    const QStringList lines = calls[0].text.split(QLatin1Char('\n'));
    // Exactly three lines means the reason itself has to fit on one line.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], head);
    QCOMPARE(lines[1], path);
    if (kind == QLatin1String("damaged"))
        QVERIFY2(QRegularExpression(QStringLiteral("^%1\\d+, ").arg(t.lineColumn)).match(lines[2]).hasMatch(),
                 qPrintable(lines[2]));
    else
        QCOMPARE(lines[2], kind == QLatin1String("fifo")    ? t.fifo
                           : kind == QLatin1String("empty") ? t.empty
                           : kind == QLatin1String("too large") ? t.tooLarge
                                                                : t.diskFull);
}

void TestFileMessages::anotherUsersLink_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    QTest::newRow("German, own link to another user's link in a shared sticky folder") << "German" << "chain";
    QTest::newRow("English, another user's link in the user's open folder") << "English" << "open folder";
    QTest::newRow("French, another user's link in a shared sticky folder") << "French" << "sticky folder";
}

// The save dialog refuses a name whose way leads through a link another user may have planted,
// before it asks whether to overwrite the file the link leads to: the message names the file
// and the link, in the window's language.
void TestFileMessages::anotherUsersLink()
{
    QFETCH(QString, language);
    QFETCH(QString, kind);
    // Giving a file and a link to a uid other than the test's own needs root.
    if (::geteuid() != 0)
        QSKIP("A link of another user can only be made by root.");
    const Texts t = texts(language);
    MainWindowRig rig;
    start(rig, language);

    // Another user's folder holds the file their link leads to, or the user's own important job.
    const QString theirs = _folder->filePath(QStringLiteral("theirs"));
    const QString shared = _folder->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(theirs) && QDir().mkdir(shared));
    // The other user's folder, made by root and then handed to a different uid.
    QCOMPARE(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    // Both modes let every user write; 01777 adds the sticky bit, 0777 leaves it out.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), kind == QLatin1String("open folder") ? 0777 : 01777), 0);
    // With the open folder the link leads to the user's own job; otherwise to a file in the other
    // user's folder.
    const QString target = kind == QLatin1String("open folder") ? _folder->filePath(QStringLiteral("important.zvf"))
                                                                 : theirs + QStringLiteral("/e.zvf");
    QVERIFY(writeAll(target, "old"));
    const QString link = shared + QStringLiteral("/e.zvf");
    // Makes link a symbolic link that points to target.
    QVERIFY(QFile::link(target, link));
    // lchown changes the owner of the link itself, not of the file it points to.
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    QString path = link;
    // In the chain case the typed name is the user's own link jobs/e.zvf, which points to
    // shared/e.zvf, which points to the target.
    if (kind == QLatin1String("chain")) {
        QVERIFY(QDir().mkdir(_folder->filePath(QStringLiteral("jobs"))));
        path = _folder->filePath(QStringLiteral("jobs/e.zvf"));
        QVERIFY(QFile::link(link, path));
    }

    ModalCatcher catcher;
    bool stayedOpen = false;
    catcher.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // accept is virtual, so the file dialog's own accept runs, and it runs at once instead of
        // queued as in dialogTexts.
        static_cast<QDialog*>(dialog)->accept();   // a question would be caught as unexpected
        // Read before reject() closes it: a dialog still visible after accept refused the name.
        stayedOpen = dialog->isVisible();
        // Closing the dialog lets the click on Save return.
        dialog->reject();
    });
    rig.ui()->btnSave->click();
    QTRY_COMPARE(catcher.pendingCount(), 0);
    QCOMPARE(catcher.failures(), QStringList());
    QVERIFY(stayedOpen);
    // The file behind the links still holds "old", so nothing was written through them.
    QCOMPARE(readAll(target), QByteArray("old"));

    const QString reason = language == QLatin1String("English")
        ? QStringLiteral("a symbolic link of another user in a folder that others may write to; it is not followed.")
        : language == QLatin1String("French")
        ? QStringLiteral("un lien symbolique d'un autre utilisateur dans un dossier où d'autres peuvent écrire ; "
                         "il n'est pas suivi.")
        : QStringLiteral("eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den andere "
                         "schreiben dürfen; sie wird nicht verfolgt.");
    QString expected;
    // Only in the chain case is the typed path different from the other user's link, and the
    // message then names that link as the point the way leads through.
    if (path != link)
        expected = (language == QLatin1String("English") ? QStringLiteral("The way to the file leads through %1, ")
                    : language == QLatin1String("French") ? QStringLiteral("Le chemin du fichier passe par %1, ")
                                                          : QStringLiteral("Der Weg zur Datei führt über %1, "))
                       .arg(link)
                   + reason;
    else
        expected = (language == QLatin1String("English") ? QStringLiteral("The file is ")
                    : language == QLatin1String("French") ? QStringLiteral("Le fichier est ")
                                                          : QStringLiteral("Die Datei ist "))
                   + reason;
    const QList<RecordingMessageService::Call> calls = rig.usb().messages.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].title, hint(language));
    // The path shown is the name as typed, with the reason as the third line.
    QCOMPARE(calls[0].text, t.notSaved.arg(path, expected));
}

void TestFileMessages::materialListOnAFullDisk_data()
{
    addRows({"add", "store"});
}

// Adding or storing on a full disk names the folder, where no file can be made, and says the disk
// is full; the file stays.
void TestFileMessages::materialListOnAFullDisk()
{
    QFETCH(QString, language);
    QFETCH(QString, kind);
    // The same kind, named for what it does in the test.
    const QString edit = kind;
    const Texts t = texts(language);
    ScopedAppData appData;
    QVERIFY(appData.isValid());
    const QString folder = QFileInfo(presetsFilePath()).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // The small disk sits on the presets folder, so the presets file lives on it.
    SmallDisk disk(folder, 256);
    if (!disk.ok())
        QSKIP(qPrintable(disk.reason()));
    // The presets are written and loaded while there is still room, so only the edit itself meets
    // a full disk.
    QVERIFY(appData.writePresets(shippedPresetsBytes()));
    mainwindowrig::presets()->load();
    MainWindowRig rig;
    start(rig, language);
    Ui_MainWindow* u = rig.ui();
    // A material is chosen and a parameter set, so there is a setting to store.
    u->cbMaterial->setCurrentIndex(1);
    u->sbParameterGeschwindigkeit->setValue(33);
    // Filled only now, after the window has started.
    QVERIFY(disk.fill());

    if (edit == QLatin1String("add")) {
        ModalCatcher catcher;
        expectNewMaterial(catcher);
        u->btnMaterialHinzufuegen->click();
        QTRY_COMPARE(catcher.pendingCount(), 0);
        QCOMPARE(catcher.failures(), QStringList());
    } else {
        u->btnParameterSpeichernAktuelleEinstellungen->click();
    }

    const QList<RecordingMessageService::Call> calls = rig.usb().messages.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].title, hint(language));
    // In English this reads "No file can be created in this folder: The disk is full." and becomes
    // the third line of the message, after the folder.
    const QString reason = t.noNewFile.arg(t.diskFull);
    QCOMPARE(calls[0].text, (edit == QLatin1String("add") ? t.notAdded : t.notStored).arg(folder, reason));
    // Byte for byte the shipped presets: the failed edit did not change or cut the file.
    QCOMPARE(appData.readPresets(), shippedPresetsBytes());
}

// A lock that another window holds for longer than the edit waits: said, nothing written.
void TestFileMessages::materialListLockedElsewhere()
{
    const QString language = QStringLiteral("English");
    const Texts t = texts(language);
    ScopedAppData appData;
    QVERIFY(appData.isValid());
    QVERIFY(appData.writePresets(shippedPresetsBytes()));
    mainwindowrig::presets()->load();
    MainWindowRig rig;
    start(rig, language);
    // Taken before the edit, to show afterwards that no entry appeared in the list.
    const QStringList listed = itemTexts(rig.ui()->cbMaterial);

    // A second lock object on the same lock path stands for the other window; it holds the lock
    // until the test returns.
    QLockFile other(materialFileLockPath(presetsFilePath()));
    // A wait of 0 means it tries once and returns at once.
    QVERIFY(other.tryLock(0));
    ModalCatcher catcher;
    expectNewMaterial(catcher);
    rig.ui()->btnMaterialHinzufuegen->click();
    QTRY_COMPARE(catcher.pendingCount(), 0);

    const QList<RecordingMessageService::Call> calls = rig.usb().messages.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].title, hint(language));
    // This message names the presets file itself, not its folder as on a full disk.
    QCOMPARE(calls[0].text, t.notAdded.arg(presetsFilePath(), t.busy));
    QCOMPARE(appData.readPresets(), shippedPresetsBytes());
    // Testfolie is not in the list: the window left it unchanged.
    QCOMPARE(itemTexts(rig.ui()->cbMaterial), listed);
}

QTEST_MAIN(TestFileMessages)
#include "tst_filemessages.moc"
