// The installer dialog's form against its tables (tests/form/installpluginsdialog_*.tsv), its
// texts through a marking translator, and what the dialog's constructor adds to the form.
#include "installer/installpluginsdialog.h"
#include "installer/installpluginsdialogform.h"
#include "installerrig.h"
#include "support/formtables.h"
#include "support/markingtranslator.h"
#include "support/warningguard.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QtTest>

// Registers FormWidgetRow as a metatype so the data column in widgetTable_data and the QFETCH in
// widgetTable can carry it by value.
Q_DECLARE_METATYPE(FormWidgetRow)

namespace {

// The bare form on a plain dialog.
struct DialogForm {
    // Holds only what setupUi builds on a plain QDialog, without the InstallpluginsDialog
    // constructor, so the form tests see the form's own settings and nothing the constructor adds.
    QDialog dialog;
    Ui::InstallpluginsDialog ui;
    DialogForm() { ui.setupUi(&dialog); }
};

QString formTable(const char* file)
{
    // Tables live in the folder given by the ZOLVANE_FORM_TABLES macro; the file name is read as
    // Latin-1.
    return QStringLiteral(ZOLVANE_FORM_TABLES "/") + QString::fromLatin1(file);
}

} // namespace

class TestInstallpluginsDialogForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The three tables share one error string, and each read is checked before the next, so
        // the first unreadable table fails the whole case. The form is built once here and shared
        // by widgetTable and layoutAndCompleteness.
        QString error;
        _widgets = readFormWidgetRows(formTable("installpluginsdialog_widgets.tsv"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        _layouts = readFormLayoutRows(formTable("installpluginsdialog_layouts.tsv"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        _texts = readFormTextRows(formTable("installpluginsdialog_texts.tsv"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        _form = std::make_unique<DialogForm>();
    }

    void widgetTable_data()
    {
        QTest::addColumn<FormWidgetRow>("row");
        // One data row per table row, named by the row's tag so a failure names the widget it
        // concerns.
        for (const FormWidgetRow& row : _widgets)
            QTest::newRow(qPrintable(row.tag())) << row;
    }

    void widgetTable()
    {
        QFETCH(FormWidgetRow, row);
        FormChecker(&_form->dialog).checkWidget(row);
    }

    void layoutAndCompleteness()
    {
        for (const FormLayoutRow& row : _layouts) {
            FormChecker(&_form->dialog).checkLayout(row);
            // Stops at the first failing layout row, so one broken layout does not bury the report
            // under failures that follow from it.
            if (QTest::currentTestFailed())
                return;
        }
        FormChecker(&_form->dialog).checkCompleteness(_widgets, _layouts, {}, {});
        int status = 0;
        // Counts the status labels: a name starting with "lbl" and the text "O". The form must
        // start with 44 of them.
        for (QLabel* label : _form->dialog.findChildren<QLabel*>()) {
            if (label->objectName().startsWith("lbl") && label->text() == "O")
                ++status;
        }
        QCOMPARE(status, 44);
    }

    void frame()
    {
        // The guard collects Qt warnings raised while setupUi runs; the last comparison requires
        // that there are none.
        WarningGuard guard;
        DialogForm form;
        QCOMPARE(form.dialog.objectName(), QString("InstallpluginsDialog"));
        QCOMPARE(form.dialog.size(), QSize(505, 596));
        QCOMPARE(form.dialog.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(form.dialog.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(form.dialog.windowTitle(), QString("Zolvane Plugininstall"));
        QCOMPARE(form.ui.buttonBox->buttons().size(), 1);
        QCOMPARE(guard.warnings(), QStringList());
    }

    void texts()
    {
        // The translator is installed before the form is built, so every form text must come back
        // marked. This shows it went through translation and was not fixed in code.
        MarkingTranslator marking;
        QCoreApplication::installTranslator(&marking);
        InstallerRig rig;
        {
            DialogForm form;
            for (const FormTextRow& row : _texts)
                QCOMPARE(formText(&form.dialog, row), MarkingTranslator::mark(row.source));
            QVERIFY(!marking.requests().isEmpty());
            // Every request of the form is in the dialog's context (Qt asks for its own too).
            for (const MarkingTranslator::Request& r : marking.requests()) {
                // Contexts starting with 'Q' are Qt's own requests and are skipped.
                if (!r.context.startsWith(QLatin1Char('Q')))
                    QCOMPARE(r.context, QString("InstallpluginsDialog"));
            }
        }
        // The texts the slots write are fixed.
        InstallpluginsDialog dialog(true, nullptr, rig.env("", "", ""));
        dialog.setFolder("/R");
        dialog.setInkscapePlugins(true, false);
        QCOMPARE(dialog.findChild<QLabel*>("lblDir")->text(), QString("Verzeichnis: /R"));
        // Passing true writes an unmarked "X", so that text is not translated. Passing false
        // leaves lblINK_64 with the form's marked "O".
        QCOMPARE(dialog.findChild<QLabel*>("lblINK_32")->text(), QString("X"));
        QCOMPARE(dialog.findChild<QLabel*>("lblINK_64")->text(), MarkingTranslator::mark("O"));
        QCoreApplication::removeTranslator(&marking);
    }

    void whatTheConstructorAdds()
    {
        WarningGuard guard;
        InstallerRig rig;
        StalledSleeper sleeper;   // the run waits until the dialog closes
        InstallerEnv env = rig.env("", "", "");
        env.sleeper = &sleeper;
        InstallpluginsDialog dialog(true, nullptr, env);
        // Fixed: the form's size, grown only where this system's fonts need more room.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        // Example: with a minimumSizeHint of 520×580, the expected size is 520×596, widened only
        // where the hint exceeds the form's size.
        QCOMPARE(dialog.size(), QSize(505, 596).expandedTo(dialog.minimumSizeHint()));
        auto* title = dialog.findChild<QLabel*>("lblTitle");
        QCOMPARE(title->font().pointSize(), 16);
        QCOMPARE(title->font().weight(), 75);
        QCOMPARE(dialog.findChild<QLabel*>("lblDir")->font(), dialog.font());
        // The constructor must leave the window flags as a default QDialog has them.
        QCOMPARE(dialog.windowFlags(), QDialog().windowFlags());
        // A long folder name does not widen the dialog or squeeze the rows.
        const int nameWidth = dialog.findChild<QLabel*>("label_25")->sizeHint().width();
        // 400 'x' characters stand in for a very long folder path.
        dialog.setFolder(QString(400, 'x'));
        QVERIFY(dialog.minimumSizeHint().width() <= dialog.width());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.findChild<QLabel*>("label_25")->width() >= nameWidth);
        dialog.close();
        QCOMPARE(guard.warnings(), QStringList());
    }

private:
    QList<FormWidgetRow> _widgets;
    QList<FormLayoutRow> _layouts;
    QList<FormTextRow> _texts;
    // Created in initTestCase and reused by every row of widgetTable and by layoutAndCompleteness;
    // destroyed with the test object.
    std::unique_ptr<DialogForm> _form;
};

QTEST_MAIN(TestInstallpluginsDialogForm)
#include "tst_installpluginsdialogform.moc"
