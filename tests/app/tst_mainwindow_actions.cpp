// The main window's test cut, cut-file export, job dump and About, through the real window on
// the fake bus.

#include "mainwindowrig.h"

#include "app/aboutdialog.h"
#include "app/preview.h"
#include "model/document.h"
#include "model/plottertemplate.h"
#include "model/zolvanepresets.h"
#include "output/jobrun/jobactivity.h"
#include "output/usb/plotter.h"
#include "platform/paths.h"
#include "support/environmentguard.h"
#include "support/logcapture.h"
#include "support/modalcatcher.h"
#include "support/plotteridentificationcases.h"
#include "support/warningguard.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Expected start of every test cut. The 30, 80 and 0.250 in it are the speed, force and tool
// offset that prepareTestCut puts in the boxes and the Document, so changing either side means
// changing both.
const QByteArray kInit = "IN;VS30;FS80;AS0.2;TO0.250;SP1;";
// Sent between the initialisation and the figure only for models whose identification case has
// escapeSettings set. Its 29 bytes turn the 149 bytes of a plain cut into the 178 of an escape
// row.
const QByteArray kEscapes = "\x1b.C1;16;2:\x1b.C1;22;80:\x1b.C1;0;:";

// The test figure after the initialisation, starting at position.
QByteArray figure(int position)
{
    // Only the start position varies, so the length follows its digit count. kInit + figure(0) is
    // 149 bytes and kInit + figure(560) is two more, 151.
    return "PU;PU0," + QByteArray::number(position)
           + ";PR64,300;PD;PR208,-120;PR-208,-120;PR0,240;PU;PR-64,-300;PD;PR360,0;PR0,360;"
             "PR-360,0;PR0,-360;PU0,0;PR2000,0;";
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a dump that was never written fails
    // the comparison at the caller instead of here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString jobPath(const char* name)
{
    // ZOLVANE_JOBS_DIR is a string literal joined to "/" at compile time; both e1.zvf and its
    // reference e1.hpgl live there.
    return QStringLiteral(ZOLVANE_JOBS_DIR "/") + QLatin1String(name);
}

// Loads e1 into the Document with the job harness's default settings.
bool loadE1(Document* d)
{
    QString error;
    // On a failed load the loader's message goes to the warning log, no setting is touched, and
    // the caller's QVERIFY fails.
    if (!d->LoadFromFile(jobPath("e1.zvf"), &error)) {
        qWarning().noquote() << error;
        return false;
    }
    // These overwrite what the file loaded, so a dump of e1 matches e1.hpgl byte for byte and the
    // shifted form starts with VS10 and FS80.
    d->_speed = 10;
    d->_force = 80;
    d->_bladeOffset = 0.25;
    d->_offsetCorrection = 0.0;
    d->_passes = 1;
    d->_quality = 0;
    return true;
}

QString dumpPath()
{
    // init removes this file before each test, so a read after btTestData sees only the dump that
    // test made.
    return QDir(tempFolder()).filePath(QStringLiteral("lastcut.txt"));
}

// A preset template renamed for as long as the object lives.
struct RenamedTemplate {
    PlotterTemplate* model = nullptr;
    QString saved;
    RenamedTemplate(const QString& from, const QString& to)
    {
        // If several templates carry the name, the last one in the list wins. If none does, model
        // stays null, the destructor does nothing and the caller's QVERIFY(renamed.model) fails.
        for (PlotterTemplate* t : *mainwindowrig::presets()->plotterTemplates()) {
            if (t->_name == from)
                model = t;
        }
        if (model) {
            saved = model->_name;
            model->_name = to;
        }
    }
    ~RenamedTemplate()
    {
        // Puts the shipped name back when the object goes out of scope, so later rows find the
        // preset under its own name.
        if (model)
            model->_name = saved;
    }
};

// The mat-size byte and the thumbnail of a cut file's header.
struct CutFileHeader {
    // valid stays false, matByte -1 and thumbnail null for any file without the tag or cut short
    // before the thumbnail ends.
    bool valid = false;
    int matByte = -1;
    QImage thumbnail;
};

CutFileHeader readCutFileHeader(const QByteArray& bytes)
{
    CutFileHeader header;
    if (!bytes.startsWith("#LVX"))
        return header;
    QDataStream s(bytes);
    s.setByteOrder(QDataStream::LittleEndian);
    s.skipRawData(24);   // tag, format, two numbers, the 8-character name field
    quint8 nameLength = 0;
    s >> nameLength;
    // The name length counts two-byte units, and seven further bytes follow that this reader does
    // not check; a name of 4 units skips 15 bytes.
    s.skipRawData(2 * nameLength + 7);
    quint8 mat = 0;
    qint32 bmpSize = 0;
    // The mat byte is followed by the thumbnail's byte count as a little-endian 32-bit integer.
    s >> mat >> bmpSize;
    // A stream that ran short sets the status. A negative count, or one larger than the whole
    // file, is refused before the buffer below is allocated.
    if (s.status() != QDataStream::Ok || bmpSize < 0 || bmpSize > bytes.size())
        return header;
    QByteArray bmp(bmpSize, '\0');
    // readRawData returns fewer bytes when the file ends early, which also leaves the header
    // invalid.
    if (s.readRawData(bmp.data(), bmpSize) != bmpSize)
        return header;
    header.valid = true;
    header.matByte = mat;
    // If the bytes are not a BMP, the image is null while valid is still true; the size comparison
    // in cutFileExport then fails.
    header.thumbnail = QImage::fromData(bmp, "BMP");
    return header;
}

} // namespace

class TestMainWindowActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_actions"); }
    void init()
    {
        // Each test runs in a fresh temporary folder made current, so files written by relative
        // name land there and go away with it.
        _folder.reset(new QTemporaryDir);
        QVERIFY(_folder->isValid());
        QVERIFY(QDir::setCurrent(_folder->path()));
        QFile::remove(dumpPath());
        // A new guard for each test; cleanup reads its fault warnings before dropping it.
        _warnings.reset(new WarningGuard);
    }
    void cleanup()
    {
        // The faults are read while the guard still exists. Any fault fails the test, with all of
        // them listed one per line.
        const QStringList faults = mainwindowrig::faultWarnings(*_warnings);
        _warnings.reset();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void testCutBytes();
    void escapeSettings_data();
    void escapeSettings();
    void noEffect_data();
    void noEffect();
    void failedOpen();
    void oneShotOffsetReachesTheNextJobOnly();
    void cutFileExport_data();
    void cutFileExport();
    void cutFileExportCancelled();
    void placeholderEntryPlotsNothing();
    void aboutFromTheWindow();
    void dumpReplacesALink();
    void dumpWithRefusedTempFolder();

private:
    // Binds the rig's first plotter, switches test-cut mode on and sets the tool offset 0.25 and
    // the boxes to speed 30 and force 80.
    bool prepareTestCut(MainWindowRig& rig);

    QScopedPointer<QTemporaryDir> _folder;
    QScopedPointer<WarningGuard> _warnings;
};

bool TestMainWindowActions::prepareTestCut(MainWindowRig& rig)
{
    // Returns false without touching anything when the rig bound no plotter.
    if (!rig.window()->boundPlotter())
        return false;
    Ui_MainWindow* u = rig.ui();
    u->cbParameterTestschnittEinAus->setChecked(true);
    u->sbParameterGeschwindigkeit->setValue(30);
    u->sbParameterAndruck->setValue(80);
    rig.document()->_bladeOffset = 0.25;
    rig.document()->_offsetCorrection = 0.0;
    // Cleared so that events and transfers read afterwards hold only what the test cut sends.
    rig.usb().recorder.clear();
    // True only when the button is usable and no figure has been cut since test-cut mode was
    // switched on.
    return u->btnParameterTestschnitt->isEnabled() && rig.window()->testCutPosition() == 0;
}

void TestMainWindowActions::testCutBytes()
{
    MainWindowRig rig;
    QVERIFY(rig.startBound());
    QVERIFY(prepareTestCut(rig));
    // The boxes count, not the Document.
    rig.document()->_speed = 99;
    rig.document()->_force = 7;

    LogCapture log;
    rig.ui()->btnParameterTestschnitt->click();
    const QByteArray first = kInit + figure(0);
    QCOMPARE(first.size(), 149);
    QCOMPARE(rig.outTransfers(), QList<QByteArray>{first});
    // One open, the one transfer, one close.
    QList<RecordingUsbBackend::Kind> kinds;
    // Detach and claim events are left out, so only the open, transfer and close order is
    // compared.
    for (const RecordingUsbBackend::Event& e : rig.usb().recorder.events()) {
        if (e.kind != RecordingUsbBackend::Kind::AutoDetach
            && e.kind != RecordingUsbBackend::Kind::Claim)
            kinds << e.kind;
    }
    QCOMPARE(kinds, (QList<RecordingUsbBackend::Kind>{RecordingUsbBackend::Kind::Open,
                                                       RecordingUsbBackend::Kind::Transfer,
                                                       RecordingUsbBackend::Kind::Close}));
    // The bytes carry 30 and 80 from the boxes, not the 99 and 7 just written to the Document.
    QCOMPARE(log.count(QStringLiteral("Testschnitt done")), 1);
    // After a cut the Document holds a one-shot Y offset of 10, and the next figure starts 560
    // further along.
    QCOMPARE(rig.document()->_oneShotYOffset, 10.0);
    QCOMPARE(rig.window()->testCutPosition(), 560);

    rig.usb().recorder.clear();
    rig.ui()->btnParameterTestschnitt->click();
    rig.ui()->btnParameterTestschnitt->click();
    const QList<QByteArray> next = rig.outTransfers();
    // Two more clicks cut at 560 and 1120, each in its own transfer.
    QCOMPARE(next, (QList<QByteArray>{kInit + figure(560), kInit + figure(1120)}));
    QCOMPARE(next.first().size(), 151);
    QCOMPARE(rig.document()->_oneShotYOffset, 10.0);   // set, never added to

    // Off and on again: the next figure starts at 0.
    rig.ui()->cbParameterTestschnittEinAus->setChecked(false);
    rig.ui()->cbParameterTestschnittEinAus->setChecked(true);
    rig.usb().recorder.clear();
    rig.ui()->btnParameterTestschnitt->click();
    QCOMPARE(rig.outTransfers(), QList<QByteArray>{first});
    // No message reached the user over the whole sequence.
    QCOMPARE(rig.usb().messages.count(), 0);
}

void TestMainWindowActions::escapeSettings_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("escape");
    const QStringList tags{QStringLiteral("Vantor 60"), QStringLiteral("Vantor Pro 60"),
                           QStringLiteral("Ferrel Pro 160")};
    // Rows come from the shipped identification cases, filtered to three tags; a tag not found
    // there drops its row silently.
    for (const PlotterIdentificationCase& c : shippedPlotterIdentificationCases()) {
        if (tags.contains(c.tag))
            QTest::newRow(qPrintable(c.tag)) << c.expectedTemplate << c.escapeSettings;
    }
}

void TestMainWindowActions::escapeSettings()
{
    QFETCH(QString, model);
    QFETCH(bool, escape);
    // The fixture's model answers under the shipped model's name.
    RenamedTemplate renamed(QStringLiteral("Alder 24 S"), model);
    QVERIFY(renamed.model);
    MainWindowRig rig;
    // The simulated plotter reports the model name, and the window must bind it under that name
    // within 5 seconds.
    rig.addPlotter(model.toLatin1());
    rig.create();
    rig.showAndWaitForScan();
    QTRY_VERIFY_WITH_TIMEOUT(rig.window()->boundPlotter(), 5000);
    QCOMPARE(rig.window()->boundPlotter()->name(), model);
    QVERIFY(prepareTestCut(rig));
    rig.ui()->btnParameterTestschnitt->click();
    // Escape models get the escape bytes between initialisation and figure: 149 + 29 = 178 bytes.
    const QByteArray expected = kInit + (escape ? kEscapes : QByteArray()) + figure(0);
    QCOMPARE(expected.size(), escape ? 178 : 149);
    QCOMPARE(rig.outTransfers(), QList<QByteArray>{expected});
}

void TestMainWindowActions::noEffect_data()
{
    QTest::addColumn<bool>("bound");
    QTest::newRow("ready flag cleared") << true;
    QTest::newRow("no plotter bound") << false;
}

void TestMainWindowActions::noEffect()
{
    QFETCH(bool, bound);
    MainWindowRig rig;
    // In the bound row one cut is made first, so the captured position is 560. The ready flag is
    // then cleared: the button stays enabled, yet its click must do nothing.
    if (bound) {
        QVERIFY(rig.startBound());
        QVERIFY(prepareTestCut(rig));
        rig.ui()->btnParameterTestschnitt->click();
        rig.window()->setReadyForTests(false);
    } else {
        // Unbound row: test-cut mode is switched on with no plotter, which leaves the button
        // disabled with a tooltip.
        rig.create();
        rig.showAndWaitForScan();
        QVERIFY(!rig.window()->boundPlotter());
        rig.ui()->cbParameterTestschnittEinAus->setChecked(true);
    }
    // A recognisable value that a completed test cut would replace with 10.
    rig.document()->_oneShotYOffset = 2.5;
    const int position = rig.window()->testCutPosition();
    rig.usb().recorder.clear();
    LogCapture log;
    // Without a plotter the button is off and its tooltip says why.
    QCOMPARE(rig.ui()->btnParameterTestschnitt->isEnabled(), bound);
    QCOMPARE(rig.ui()->btnParameterTestschnitt->toolTip().isEmpty(), bound);
    rig.ui()->btnParameterTestschnitt->click();
    QCOMPARE(rig.usb().recorder.events().size(), 0);
    QCOMPARE(rig.window()->testCutPosition(), position);
    QCOMPARE(rig.document()->_oneShotYOffset, 2.5);
    QCOMPARE(log.count(QStringLiteral("Testschnitt done")), 0);
    // Sets the flag back for both rows once the checks are done.
    rig.window()->setReadyForTests(true);
}

void TestMainWindowActions::failedOpen()
{
    MainWindowRig rig;
    SimulatedPlotter* machine = rig.startBound();
    QVERIFY(machine);
    QVERIFY(prepareTestCut(rig));
    // The next open of this device fails with an access error.
    rig.usb().fake.setOpenResult(rig.deviceOf(machine), LIBUSB_ERROR_ACCESS);
    rig.usb().messages.clear();
    rig.ui()->btnParameterTestschnitt->click();
    // The failure reaches the user as one message, and nothing is transferred.
    QCOMPARE(rig.usb().messages.count(), 1);
    QCOMPARE(rig.outTransfers(), QList<QByteArray>());
    // Position and one-shot offset advance although the open failed, so the retry below cuts at
    // 560, not at 0.
    QCOMPARE(rig.window()->testCutPosition(), 560);
    QCOMPARE(rig.document()->_oneShotYOffset, 10.0);

    rig.usb().fake.setOpenResult(rig.deviceOf(machine), LIBUSB_SUCCESS);
    rig.ui()->btnParameterTestschnitt->click();
    QCOMPARE(rig.outTransfers(), QList<QByteArray>{kInit + figure(560)});
}

void TestMainWindowActions::oneShotOffsetReachesTheNextJobOnly()
{
    const QString job = jobPath("e1.zvf");
    const QByteArray plain = readFile(jobPath("e1.hpgl"));
    // Reference dump of e1 with no offset: 89 bytes.
    QCOMPARE(plain.size(), 89);
    const QByteArray shifted = "IN;VS10;FS80;AS0.2;TO0.250;SP1;PU800,400;PD800,1;PD400,1;PD400,400;"
                               "PD800,400;PU;PU;PU40,1;PU;";
    // The same as the job generation's own harness gives.
    const QString fromHarness = _folder->filePath(QStringLiteral("shifted.hpgl"));
    // ZOLVANE_GENJOB names the job-generation harness. It must exit with 0 and write the last
    // argument for a one-shot Y offset of 10, giving the same bytes as the window.
    QCOMPARE(QProcess::execute(qEnvironmentVariable("ZOLVANE_GENJOB"),
                               {QStringLiteral("--one-shot-y"), QStringLiteral("10"), job, fromHarness}),
             0);
    QCOMPARE(readFile(fromHarness), shifted);

    MainWindowRig rig;
    QVERIFY(rig.startBound());
    Document* d = rig.document();
    QVERIFY(loadE1(d));

    Ui_MainWindow* u = rig.ui();
    u->cbParameterTestschnittEinAus->setChecked(true);
    u->btnParameterTestschnitt->click();
    u->btnParameterTestschnitt->click();
    // Two cuts leave the offset at 10, not 20.
    QCOMPARE(d->_oneShotYOffset, 10.0);
    u->cbParameterTestschnittEinAus->setChecked(false);

    // The first dump after the cuts carries the offset and consumes it to 0.0; the second dump is
    // plain again.
    u->btTestData->click();
    QCOMPARE(readFile(dumpPath()), shifted);
    QCOMPARE(d->_oneShotYOffset, 0.0);
    u->btTestData->click();
    QCOMPARE(readFile(dumpPath()), plain);
}

void TestMainWindowActions::cutFileExport_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("matByte");
    QTest::addColumn<bool>("tall");
    // 300 mm gives mat byte 3 and the normal thumbnail; 301 mm gives byte 4 and the tall one.
    QTest::newRow("300 mm") << 300 << 3 << false;
    QTest::newRow("301 mm") << 301 << 4 << true;
}

void TestMainWindowActions::cutFileExport()
{
    QFETCH(int, height);
    QFETCH(int, matByte);
    QFETCH(bool, tall);
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    rig.showAndWaitForScan();
    QVERIFY(!rig.window()->boundPlotter());
    QComboBox* devices = rig.ui()->cbAusgabegeraet;
    // The cut-file entry with data -2 is added by hand; no plotter is bound.
    devices->addItem(QStringLiteral("Schneidedatei"), -2);
    devices->setCurrentIndex(devices->count() - 1);
    rig.document()->setMaterialWidth(400);
    rig.document()->setMaterialHeight(height);
    QCOMPARE(rig.document()->materialHeight(), height);
    const QSize thumbnail = rig.window()->preview()->makeCutFileThumbnail(tall).size();
    // The two thumbnail sizes differ, so comparing sizes below tells which one the file holds.
    QVERIFY(thumbnail != rig.window()->preview()->makeCutFileThumbnail(!tall).size());

    QSignalSpy running(JobActivity::instance(), &JobActivity::runningChanged);
    ModalCatcher catcher;
    // The dialog opens in the folder it showed last; the answer names the folder.
    catcher.expectFileDialog(_folder->filePath(QStringLiteral("job.lvx")));
    QVERIFY(rig.ui()->btnPlotten->isEnabled());
    rig.ui()->btnPlotten->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(catcher.handledCount(), 1);
    const ModalCatcher::FileDialogSeen seen = catcher.lastFileDialog();
    QCOMPARE(seen.caption, QStringLiteral("Job als Schneidedatei speichern"));
    QCOMPARE(seen.nameFilters, QStringList{QStringLiteral("Schneidedateien (*.lvx)")});
    QVERIFY(seen.save);

    const CutFileHeader header = readCutFileHeader(readFile(_folder->filePath(QStringLiteral("job.lvx"))));
    QVERIFY(header.valid);
    QCOMPARE(header.matByte, matByte);
    QCOMPARE(header.thumbnail.size(), thumbnail);
    // runningChanged never fired and nothing went to USB: export is not a job run.
    QCOMPARE(running.count(), 0);
    QCOMPARE(rig.outTransfers(), QList<QByteArray>());
}

void TestMainWindowActions::cutFileExportCancelled()
{
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    rig.showAndWaitForScan();
    QComboBox* devices = rig.ui()->cbAusgabegeraet;
    devices->addItem(QStringLiteral("Schneidedatei"), -2);
    devices->setCurrentIndex(devices->count() - 1);
    ModalCatcher catcher;
    // An empty answer cancels the dialog, so no file may appear in the folder.
    catcher.expectFileDialog(QString());
    rig.ui()->btnPlotten->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(catcher.handledCount(), 1);
    QCOMPARE(QDir(_folder->path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

void TestMainWindowActions::placeholderEntryPlotsNothing()
{
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    rig.showAndWaitForScan();
    // The rig starts on the placeholder entry, with data -1.
    QCOMPARE(rig.ui()->cbAusgabegeraet->currentData().toInt(), -1);
    QSignalSpy running(JobActivity::instance(), &JobActivity::runningChanged);
    ModalCatcher catcher;
    // The button is off for this entry; the slot itself must not act either.
    QVERIFY(QMetaObject::invokeMethod(rig.window(), "onBtnPlottenClicked"));
    // Gives any dialog or queued work 60 ms to show itself before the counts are read.
    QTest::qWait(60);
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(catcher.handledCount(), 0);
    QCOMPARE(running.count(), 0);
    QCOMPARE(QDir(_folder->path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

void TestMainWindowActions::aboutFromTheWindow()
{
    MainWindowRig rig;
    rig.create();
    rig.showAndWaitForScan();
    QPointer<QDialog> shown;
    bool checked = false;
    ModalCatcher catcher;
    // Runs while the dialog's exec waits. It checks the dialog, then clicks OK, which ends exec.
    catcher.expect([&](QWidget* widget) {
        auto* about = qobject_cast<AboutDialog*>(widget);
        QVERIFY(about);
        shown = about;
        QCOMPARE(about->parentWidget(), nullptr);
        QVERIFY(about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("About Zolvane"));
        auto* version = about->findChild<QLabel*>(QStringLiteral("lblVersion"));
        QVERIFY(version);
        QCOMPARE(version->text(), QStringLiteral("Zolvane 5.6.0.1"));
        QVERIFY(version->font().bold());
        auto* icon = about->findChild<QLabel*>(QStringLiteral("label_6"));
        QVERIFY(icon && !icon->pixmap(Qt::ReturnByValue).isNull());
        auto* uninstall = about->findChild<QPushButton*>(QStringLiteral("btnUninstallLibUSB"));
        QVERIFY(uninstall && !uninstall->isVisible());
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        auto* ok = about->findChild<QPushButton*>(QStringLiteral("pushButton"));
        QVERIFY(ok);
        checked = true;
        ok->click();
    });
    rig.ui()->btnInformation->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(catcher.handledCount(), 1);
    QVERIFY(checked);
    QVERIFY(shown.isNull());   // deleted once exec returned
}

void TestMainWindowActions::dumpReplacesALink()
{
    // A link planted at the dump's name is replaced by the file; its target stays as it was.
    const QString target = _folder->filePath(QStringLiteral("target.txt"));
    QFile planted(target);
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write("keep");
    planted.close();
    // The link points at target.txt and sits at the dump's name; the test stops if it cannot be
    // made.
    QVERIFY(QFile::link(target, dumpPath()));

    MainWindowRig rig;
    rig.create();
    QVERIFY(loadE1(rig.document()));
    rig.ui()->btTestData->click();
    // After the dump the name holds a regular file with e1's bytes, and the old target still reads
    // "keep".
    QVERIFY(!QFileInfo(dumpPath()).isSymLink());
    QCOMPARE(readFile(dumpPath()), readFile(jobPath("e1.hpgl")));
    QCOMPARE(readFile(target), QByteArray("keep"));
}

// No variable names a temporary folder and the private one belongs to nobody we trust (a file
// lies in its place): the dump is not written anywhere, and the user learns which folder and why.
void TestMainWindowActions::dumpWithRefusedTempFolder()
{
    // An empty regular file named zolvane is placed where the private temporary folder would go.
    const QString runtime = _folder->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QFile inTheWay(runtime + QStringLiteral("/zolvane"));
    QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    EnvironmentGuard env;
    // With none of these set, the folder under XDG_RUNTIME_DIR is the only place left to look.
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        env.unset(name);
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    MainWindowRig rig;
    rig.create();
    QVERIFY(loadE1(rig.document()));
    rig.usb().messages.clear();
    rig.ui()->btTestData->click();
    // Exactly one message names the refused folder and the reason.
    QCOMPARE(rig.usb().messages.count(), 1);
    QCOMPARE(rig.usb().messages.calls().first().text,
             QStringLiteral("Der temporäre Ordner %1/zolvane wird nicht verwendet: an seiner Stelle liegt eine Datei.")
                 .arg(runtime));
    // The file in the way stays at zero bytes, and nothing else appears beside it.
    QCOMPARE(inTheWay.size(), qint64(0));
    QCOMPARE(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"zolvane"});
}

QTEST_MAIN(TestMainWindowActions)
#include "tst_mainwindow_actions.moc"
