// The forms of the About, new-material and registration-mark dialogs against their tables
// (tests/form/<dialog>_*.tsv), and their texts under the marking translator.

#include "app/aboutdialog.h"
#include "support/formtables.h"
#include "support/markingtranslator.h"

#include "ui_aboutdialog.h"
#include "ui_newmaterialdialog.h"
#include "ui_passermarkendialog.h"

#include <QDialog>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

// Lets the row types be used as QTest data columns.
Q_DECLARE_METATYPE(FormWidgetRow)
Q_DECLARE_METATYPE(FormLayoutRow)

namespace {

// A fresh form on a plain dialog, and its retranslate step.
struct Form {
    QDialog dialog;
    std::function<void()> retranslate;
    // std::shared_ptr<void> holds any of the three Ui classes and still deletes it as its real
    // type. The retranslate lambda holds a second reference to it.
    std::shared_ptr<void> ui;
};

// Any name other than the first two builds the registration-mark dialog.
std::unique_ptr<Form> buildForm(const QString& name)
{
    auto form = std::make_unique<Form>();
    QDialog* d = &form->dialog;
    if (name == QLatin1String("aboutdialog")) {
        auto ui = std::make_shared<Ui::AboutDialog>();
        ui->setupUi(d);
        // The lambda keeps the Ui alive through its shared pointer. The dialog pointer stays valid
        // only as long as the Form does.
        form->retranslate = [ui, d] { ui->retranslateUi(d); };
        form->ui = ui;
    } else if (name == QLatin1String("newmaterialdialog")) {
        auto ui = std::make_shared<Ui::NewMaterialDialog>();
        ui->setupUi(d);
        form->retranslate = [ui, d] { ui->retranslateUi(d); };
        form->ui = ui;
    } else {
        auto ui = std::make_shared<Ui::PassermarkenDialog>();
        ui->setupUi(d);
        form->retranslate = [ui, d] { ui->retranslateUi(d); };
        form->ui = ui;
    }
    return form;
}

QString table(const QString& dialog, const char* kind)
{
    // For example, "aboutdialog" with "widgets" gives ZOLVANE_FORM_TABLES/aboutdialog_widgets.tsv.
    return QStringLiteral(ZOLVANE_FORM_TABLES "/%1_%2.tsv").arg(dialog, QLatin1String(kind));
}

const QStringList kDialogs = {QStringLiteral("aboutdialog"), QStringLiteral("newmaterialdialog"),
                              QStringLiteral("passermarkendialog")};

} // namespace

class TestDialogForms : public QObject
{
    Q_OBJECT

private slots:
    void widgets_data();
    void widgets();
    void layouts_data();
    void layouts();
    void completeness_data();
    void completeness();
    void texts_data();
    void texts();
    void aboutConstructorTextsAreTheOnlyUnmarkedOnes();
};

void TestDialogForms::widgets_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<FormWidgetRow>("row");
    for (const QString& dialog : kDialogs) {
        QString error;
        const QList<FormWidgetRow> rows = readFormWidgetRows(table(dialog, "widgets"), &error);
        // A table that cannot be read, or that has no rows, fails the data step itself.
        QVERIFY2(error.isEmpty() && !rows.isEmpty(), qPrintable(error));
        for (const FormWidgetRow& row : rows)
            QTest::newRow(qPrintable(dialog + " " + row.tag())) << dialog << row;
    }
}

void TestDialogForms::widgets()
{
    QFETCH(QString, dialog);
    QFETCH(FormWidgetRow, row);
    const std::unique_ptr<Form> form = buildForm(dialog);
    FormChecker(&form->dialog).checkWidget(row);
}

void TestDialogForms::layouts_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<FormLayoutRow>("row");
    for (const QString& dialog : kDialogs) {
        QString error;
        const QList<FormLayoutRow> rows = readFormLayoutRows(table(dialog, "layouts"), &error);
        QVERIFY2(error.isEmpty() && !rows.isEmpty(), qPrintable(error));
        for (const FormLayoutRow& row : rows)
            QTest::newRow(qPrintable(dialog + " " + row.layout)) << dialog << row;
    }
}

void TestDialogForms::layouts()
{
    QFETCH(QString, dialog);
    QFETCH(FormLayoutRow, row);
    const std::unique_ptr<Form> form = buildForm(dialog);
    FormChecker(&form->dialog).checkLayout(row);
}

void TestDialogForms::completeness_data()
{
    QTest::addColumn<QString>("dialog");
    for (const QString& dialog : kDialogs)
        QTest::newRow(qPrintable(dialog)) << dialog;
}

void TestDialogForms::completeness()
{
    QFETCH(QString, dialog);
    QString error;
    const QList<FormWidgetRow> widgets = readFormWidgetRows(table(dialog, "widgets"), &error);
    // Both reads report into the same error string, which is checked once after both.
    const QList<FormLayoutRow> layouts = readFormLayoutRows(table(dialog, "layouts"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const std::unique_ptr<Form> form = buildForm(dialog);
    // The two further lists are passed empty.
    FormChecker(&form->dialog).checkCompleteness(widgets, layouts, {}, {});
}

void TestDialogForms::texts_data()
{
    completeness_data();
}

void TestDialogForms::texts()
{
    QFETCH(QString, dialog);
    QString error;
    const QList<FormTextRow> rows = readFormTextRows(table(dialog, "texts"), &error);
    QVERIFY2(error.isEmpty() && !rows.isEmpty(), qPrintable(error));
    const std::unique_ptr<Form> form = buildForm(dialog);
    // Without a translator, each text is the source from the table, and rows marked empty must
    // show nothing.
    for (const FormTextRow& row : rows)
        QCOMPARE(formText(&form->dialog, row), row.empty ? QString() : row.source);

    // Every text goes through the translation, in the dialog's own context.
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    // Discards anything recorded so far, so only the requests made by the retranslate step are
    // checked.
    marking.clear();
    form->retranslate();
    // Removed before the checks, so nothing after this point is translated through it.
    QCoreApplication::removeTranslator(&marking);
    const QString context = form->dialog.objectName();
    QStringList expected;
    for (const FormTextRow& row : rows) {
        if (row.empty) {
            QCOMPARE(formText(&form->dialog, row), QString());
            continue;
        }
        QCOMPARE(formText(&form->dialog, row), MarkingTranslator::mark(row.source));
        expected << row.source;
    }
    QStringList asked;
    for (const MarkingTranslator::Request& r : marking.requests()) {
        QCOMPARE(r.context, context);
        asked << r.source;
    }
    // Sorting ignores the order of the requests, but each source must be asked for as many times
    // as it is expected.
    asked.sort();
    expected.sort();
    QCOMPARE(asked, expected);
}

void TestDialogForms::aboutConstructorTextsAreTheOnlyUnmarkedOnes()
{
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    AboutDialog dialog;
    QCoreApplication::removeTranslator(&marking);
    QStringList unmarked;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // The first character that the marking translator puts before any text tells marked labels
        // from unmarked ones. Empty labels are not counted.
        if (!label->text().isEmpty() && !label->text().startsWith(MarkingTranslator::mark(QString()).left(1)))
            unmarked << label->objectName();
    }
    unmarked.sort();
    // Exactly these three labels keep texts that did not go through the translation.
    QCOMPARE(unmarked, QStringList({"lblMacintosh", "lblVersion", "lblWindows"}));
    QVERIFY(dialog.windowTitle().startsWith(MarkingTranslator::mark(QString()).left(1)));
}

QTEST_MAIN(TestDialogForms)
#include "tst_dialogforms.moc"
