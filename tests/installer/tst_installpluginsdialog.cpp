/*
 * Tests InstallpluginsDialog in two parts: the flags of its three setter slots mapped to status
 * labels, and the life of the background search it starts when shown. For the mapping, every test
 * builds a fresh dialog with no search folders, calls one slot through callSlot with a flag vector
 * from only(), then reads which labels show "X" through marked(), which builds on statusLabels().
 * For the search, the dialog is shown on a rig environment, often with a StalledSleeper so the
 * search is still running when the dialog is closed or destroyed. QPointer watchers and
 * threadWarnings() then check that the thread and searcher end without connect or QThread
 * warnings.
 */
#include "installer/installpluginsdialog.h"
#include "installer/pluginsearcher.h"
#include "installerrig.h"
#include "support/logcapture.h"
#include "support/warningguard.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <atomic>

namespace {

// Collects every QLabel whose object name starts with "lbl", leaving out the title and folder
// labels. The list is sorted so that it compares equal to the keys of a QMap<QString, int>, which
// come out in the same ascending order.
QStringList statusLabels(QWidget* dialog)
{
    QStringList names;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.startsWith("lbl") && name != "lblTitle" && name != "lblDir")
            names << name;
    }
    names.sort();
    return names;
}

// Keeps only the status labels whose text is exactly "X", in the sorted order of statusLabels, so
// expected lists must be written in that order.
QStringList marked(QWidget* dialog)
{
    QStringList names;
    for (const QString& name : statusLabels(dialog)) {
        if (dialog->findChild<QLabel*>(name)->text() == "X")
            names << name;
    }
    return names;
}

// f must hold at least as many entries as the named slot takes (22, 20 or 2). Any name other than
// the first two falls through to setInkscapePlugins.
void callSlot(InstallpluginsDialog& d, const QString& slot, const QVector<bool>& f)
{
    if (slot == "setPlugins")
        d.setPlugins(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11],
                     f[12], f[13], f[14], f[15], f[16], f[17], f[18], f[19], f[20], f[21]);
    else if (slot == "setCorelPlugins")
        d.setCorelPlugins(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                          f[11], f[12], f[13], f[14], f[15], f[16], f[17], f[18], f[19]);
    else
        d.setInkscapePlugins(f[0], f[1]);
}

// Each slot name is paired with its number of flags. 22 + 20 + 2 = 44, which matches the
// status-label count checked in bijection.
const QList<QPair<QString, int>> kSlots{{"setPlugins", 22}, {"setCorelPlugins", 20},
                                         {"setInkscapePlugins", 2}};

// An index of -1 gives a vector of all false flags.
QVector<bool> only(int size, int index)
{
    QVector<bool> flags(size, false);
    if (index >= 0)
        flags[index] = true;
    return flags;
}

// Only failed connects and threads destroyed while still running count here; any other warning the
// guard caught is ignored.
QStringList threadWarnings(const WarningGuard& guard)
{
    QStringList bad;
    for (const QString& w : guard.warnings()) {
        if (w.contains("QObject::connect: No such") || w.contains("QThread: Destroyed while"))
            bad << w;
    }
    return bad;
}

} // namespace

class TestInstallpluginsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Sets each of the 44 flags alone on its own fresh dialog and expects exactly one marked
    // label. Since every label must then be hit exactly once, the flags map one-to-one onto the
    // status labels. The spot checks pin a few known positions.
    void bijection()
    {
        WarningGuard guard;
        InstallerRig rig;
        QMap<QString, int> hits;
        for (const auto& slot : kSlots) {
            for (int i = 0; i < slot.second; ++i) {
                InstallpluginsDialog dialog(true, nullptr, rig.env("", "", ""));
                callSlot(dialog, slot.first, only(slot.second, i));
                const QStringList names = marked(&dialog);
                QVERIFY2(names.size() == 1, qPrintable(QString("%1 %2").arg(slot.first).arg(i)));
                // hits is keyed by label name, so a label reached by two flags would show up as a
                // count of 2.
                ++hits[names.first()];
                if (slot.first == "setPlugins" && i == 8)
                    QCOMPARE(names.first(), QString("lblAI20_32"));
                if (slot.first == "setCorelPlugins") {
                    const QMap<int, QString> known{{0, "lblCRX4_32"}, {1, "lblCRX5_32"},
                                                   {2, "lblCRX6_32"}, {12, "lblCRX11_32"}};
                    if (known.contains(i))
                        QCOMPARE(names.first(), known[i]);
                }
                if (slot.first == "setInkscapePlugins" && i == 1)
                    QCOMPARE(names.first(), QString("lblINK_64"));
            }
        }
        InstallpluginsDialog dialog(true, nullptr, rig.env("", "", ""));
        // This count is compared with hits.keys() below, so a label that no flag reaches would
        // also fail the test.
        QCOMPARE(statusLabels(&dialog).size(), 44);
        QCOMPARE(hits.keys(), statusLabels(&dialog));
        for (int n : hits)
            QCOMPARE(n, 1);
        QCOMPARE(threadWarnings(guard), QStringList());
    }

    // Checks that the folder label starts out as "Verzeichnis:" with no trailing space.
    void marks()
    {
        InstallerRig rig;
        InstallpluginsDialog dialog(true, nullptr, rig.env("", "", ""));
        auto* dir = dialog.findChild<QLabel*>("lblDir");
        QCOMPARE(dir->text(), QString("Verzeichnis:"));
        for (const auto& slot : kSlots)
            callSlot(dialog, slot.first, only(slot.second, -1));
        // Calling each slot with all flags false marks nothing.
        QCOMPARE(marked(&dialog), QStringList());
        callSlot(dialog, "setPlugins", only(22, 3));
        callSlot(dialog, "setPlugins", only(22, 3));
        // A later all-false call leaves the earlier mark for flag 3 in place, so marks only ever
        // accumulate.
        callSlot(dialog, "setPlugins", only(22, -1));
        QVector<bool> two = only(20, 5);
        two[19] = true;
        callSlot(dialog, "setCorelPlugins", two);
        // Corel flags 5 and 19 mark lblCRX7_64 and lblCRX14_64. The string sort puts "CRX14"
        // before "CRX7", because '1' < '7'.
        QCOMPARE(marked(&dialog), (QStringList{"lblAI17_64", "lblCRX14_64", "lblCRX7_64"}));
        dialog.setFolder("");
        // An empty folder still leaves the separating space after the colon.
        QCOMPARE(dir->text(), QString("Verzeichnis: "));
        dialog.setFolder("/R/Adobe");
        QCOMPARE(dir->text(), QString("Verzeichnis: /R/Adobe"));
    }

    // Of the 20 Corel flags, only 9, 11, 13 and 15 log a line, each exactly once. The other slots
    // log nothing.
    void corelDebugLines()
    {
        InstallerRig rig;
        const QMap<int, QString> expected{{9, "Corel 2017 found!"}, {11, "Corel 2018 found!"},
                                          {13, "Corel 2019 found!"}, {15, "Corel 2020 found!"}};
        for (int i = 0; i < 20; ++i) {
            InstallpluginsDialog dialog(true, nullptr, rig.env("", "", ""));
            LogCapture capture;
            callSlot(dialog, "setCorelPlugins", only(20, i));
            QCOMPARE(capture.lines(), expected.contains(i) ? QStringList{expected[i]} : QStringList());
        }
        InstallpluginsDialog dialog(true, nullptr, rig.env("", "", ""));
        LogCapture capture;
        callSlot(dialog, "setPlugins", only(22, 9));
        callSlot(dialog, "setInkscapePlugins", only(2, 1));
        QCOMPARE(capture.lines(), QStringList());
    }

    void removeModeLooksTheSame()
    {
        InstallerRig rig;
        InstallpluginsDialog install(true, nullptr, rig.env("", "", ""));
        InstallpluginsDialog remove(false, nullptr, rig.env("", "", ""));
        QCOMPARE(remove.windowTitle(), install.windowTitle());
        // The remove-mode dialog is 505x596, grown only where the minimum size hint needs more.
        // Equal minimum and maximum sizes mean it cannot be resized.
        QCOMPARE(remove.size(), QSize(505, 596).expandedTo(remove.minimumSizeHint()));
        QCOMPARE(install.size(), remove.size());
        QCOMPARE(remove.minimumSize(), remove.maximumSize());
        // Every label, found by object name, must show the same text in both modes.
        for (QLabel* label : install.findChildren<QLabel*>())
            QCOMPARE(remove.findChild<QLabel*>(label->objectName())->text(), label->text());
    }

    void endToEnd()
    {
        WarningGuard guard;
        InstallerRig rig;
        const QString a = rig.folder("A");
        const QString r = rig.folder("R");
        buildTraceTree(FixtureTree(r), false);
        // The two 32-bit folders point at A and the 64-bit one at R, where the trace tree is
        // built.
        InstallpluginsDialog dialog(true, nullptr, rig.env(a, a, r));
        dialog.show();
        // QPointer turns null when the object is deleted, so the checks after the run show that
        // the thread and searcher were freed rather than left dangling.
        QPointer<QThread> thread = dialog.searchThread();
        QPointer<PluginSearcher> searcher = dialog.searcher();
        QVERIFY(thread);
        // The dialog hides itself when the search run ends; 20 s is the upper bound.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 20000);
        QCOMPARE(marked(&dialog), (QStringList{"lblAI16_64", "lblCRX7_64", "lblINK_64"}));
        for (const QString& name : statusLabels(&dialog)) {
            const QString text = dialog.findChild<QLabel*>(name)->text();
            // After a full run, each status label reads either "X" or "O", never anything else.
            QCOMPARE(text, QString(marked(&dialog).contains(name) ? "X" : "O"));
        }
        QVERIFY(!thread);
        QVERIFY(!searcher);
        QCOMPARE(dialog.searchThread(), static_cast<QThread*>(nullptr));
        QVERIFY(QFile::exists(r + "/Inkscape/share/extensions/Zolvane.py"));
        QCOMPARE(threadWarnings(guard), QStringList());
    }

    // Hiding and showing the dialog again must reuse the running thread and searcher. Closing it
    // clears the thread pointer.
    void secondShowStartsNothing()
    {
        WarningGuard guard;
        InstallerRig rig;
        StalledSleeper sleeper;
        InstallerEnv env = rig.env(rig.folder("A"), "", "");
        env.sleeper = &sleeper;
        InstallpluginsDialog dialog(true, nullptr, env);
        dialog.show();
        QThread* thread = dialog.searchThread();
        PluginSearcher* searcher = dialog.searcher();
        dialog.hide();
        dialog.show();
        QCOMPARE(dialog.searchThread(), thread);
        QCOMPARE(dialog.searcher(), searcher);
        dialog.close();
        QCOMPARE(dialog.searchThread(), static_cast<QThread*>(nullptr));
        QCOMPARE(threadWarnings(guard), QStringList());
    }

    void earlyClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close()") << "close";
    }

    void earlyClose()
    {
        QFETCH(QString, how);
        WarningGuard guard;
        InstallerRig rig;
        const QString a = rig.folder("A");
        const QString r = rig.folder("R");
        buildTraceTree(FixtureTree(r), false);
        StalledSleeper sleeper;
        InstallerEnv env = rig.env(a, a, r);
        env.sleeper = &sleeper;
        // The lambda is connected without a context object, so it runs in whichever thread emits
        // finished; the atomic makes the count visible to the test thread.
        std::atomic<int> finished{0};
        {
            InstallpluginsDialog dialog(true, nullptr, env);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QPointer<QThread> thread = dialog.searchThread();
            QVERIFY(thread);
            connect(dialog.searcher(), &PluginSearcher::finished, [&] { ++finished; });
            // Waits until the search has reached the stalled sleeper, so the close below
            // interrupts a search that is still running.
            QTRY_VERIFY(sleeper.sleeps > 0);
            if (how == "cancel") {
                auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
                QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            } else if (how == "escape") {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else {
                dialog.close();
            }
            // Back from the close: the thread has ended and is gone.
            QVERIFY(!thread);
            QVERIFY(!dialog.isVisible());
        }
        // After the dialog is destroyed, finished has been emitted exactly once, whichever way the
        // dialog was closed.
        QCOMPARE(finished.load(), 1);
        QCOMPARE(QDir(rig.settingsDir).entryList(QDir::Files).size(), 5);
        // The interrupted search placed no Adobe, Corel or Inkscape file under R and started no
        // program.
        QVERIFY(!QFileInfo::exists(r + "/Adobe/Adobe Illustrator CS6 (64 Bit)/Plug-ins/Extensions/ZolvaneCS6_64Bit.aip"));
        QVERIFY(!QFileInfo::exists(r + "/Corel/CorelDRAW Graphics Suite X7/Draw/GMS"));
        QCOMPARE(QDir(r + "/Inkscape/share/extensions").entryList(QDir::Files), QStringList());
        QCOMPARE(rig.starter.starts().size(), 0);
        QCOMPARE(threadWarnings(guard), QStringList());
    }

    // Destroys the dialog while the search is stalled in the sleeper. Its thread must be gone by
    // the end of the scope, with no warning about destroying a running thread.
    void destroyedWhileRunning()
    {
        WarningGuard guard;
        InstallerRig rig;
        StalledSleeper sleeper;
        InstallerEnv env = rig.env(rig.folder("A"), "", "");
        env.sleeper = &sleeper;
        QPointer<QThread> thread;
        {
            InstallpluginsDialog dialog(true, nullptr, env);
            dialog.show();
            thread = dialog.searchThread();
            QTRY_VERIFY(sleeper.sleeps > 0);
        }
        QVERIFY(!thread);
        QCOMPARE(threadWarnings(guard), QStringList());
    }
};

QTEST_MAIN(TestInstallpluginsDialog)
#include "tst_installpluginsdialog.moc"
