// Texts of the main window's form: source texts, the translation calls of retranslateUi, and the
// run-time texts the window sets after a language switch.
#include "app/runtimetexts.h"
#include "formfixture.h"
#include "model/document.h"
#include "model/material.h"
#include "support/formtables.h"
#include "support/markingtranslator.h"
#include "support/warningguard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

// Registers the text row type so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(FormTextRow)

namespace {

// Every widget's state apart from its texts.
QStringList snapshot(QWidget* root)
{
    // One line per widget, in findChildren order. Two snapshots are equal only if no widget's
    // enabled, hidden, checked, value, range, index or count state differs.
    QStringList state;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        QString line = w->objectName() + QStringLiteral(": enabled=%1 hidden=%2")
                                             .arg(w->isEnabled()).arg(w->isHidden());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            line += QStringLiteral(" checked=%1").arg(b->isChecked());
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            line += QStringLiteral(" value=%1 range=%2..%3")
                        .arg(s->property("value").toString(), s->property("minimum").toString(),
                             s->property("maximum").toString());
        if (auto* c = qobject_cast<QComboBox*>(w))
            line += QStringLiteral(" index=%1 count=%2").arg(c->currentIndex()).arg(c->count());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            line += QStringLiteral(" index=%1 count=%2").arg(t->currentIndex()).arg(t->count());
        if (auto* l = qobject_cast<QListWidget*>(w))
            line += QStringLiteral(" count=%1").arg(l->count());
        state.append(line);
    }
    return state;
}

// Spies on every change signal of the form's widgets.
struct ChangeSpies {
    // Held through unique_ptr because a QSignalSpy is a QObject and cannot be copied into the
    // vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;

    explicit ChangeSpies(QWidget* root)
    {
        // A widget that matches several casts gets one spy for each matching signal.
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (auto* c = qobject_cast<QComboBox*>(w))
                spies.push_back(std::make_unique<QSignalSpy>(c, QOverload<int>::of(&QComboBox::currentIndexChanged)));
            if (auto* t = qobject_cast<QTabWidget*>(w))
                spies.push_back(std::make_unique<QSignalSpy>(t, &QTabWidget::currentChanged));
            if (auto* s = qobject_cast<QSpinBox*>(w))
                spies.push_back(std::make_unique<QSignalSpy>(s, QOverload<int>::of(&QSpinBox::valueChanged)));
            if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
                spies.push_back(std::make_unique<QSignalSpy>(d, QOverload<double>::of(&QDoubleSpinBox::valueChanged)));
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::toggled));
        }
    }
    // The sum of the signals caught by all spies; zero means no watched signal fired.
    int total() const
    {
        int n = 0;
        for (const auto& s : spies)
            n += s->count();
        return n;
    }
};

} // namespace

class TestMainWindowTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void sourceTexts_data();
    void sourceTexts();
    void markedTexts();
    void markedRightAfterSetup();
    void shortComboKeepsItsItems();
    void retranslateChangesNothingElse();

    void runTimeTexts_data();
    void runTimeTexts();
    void runTimeTextFunctions();

private:
    QList<FormTextRow> _texts;
    std::unique_ptr<MarkingTranslator> _marking;
};

void TestMainWindowTexts::initTestCase()
{
    QString error;
    _texts = readFormTextRows(formTable("mainwindow_texts.tsv"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // An empty table would let every loop below pass without checking anything.
    QVERIFY(!_texts.isEmpty());
}

void TestMainWindowTexts::cleanup()
{
    // Runs after each test function. It removes the marking translator so the next test starts
    // untranslated, then destroys it.
    if (_marking)
        QCoreApplication::removeTranslator(_marking.get());
    _marking.reset();
}

void TestMainWindowTexts::sourceTexts_data()
{
    QTest::addColumn<FormTextRow>("row");
    for (const FormTextRow& row : _texts)
        QTest::newRow(qPrintable(row.tag())) << row;
}

void TestMainWindowTexts::sourceTexts()
{
    QFETCH(FormTextRow, row);
    MainWindowForm form;
    // With no translator installed each text shows its source; rows flagged empty must show no
    // text.
    QCOMPARE(formText(&form.window, row), row.empty ? QString() : row.source);
}

void TestMainWindowTexts::markedTexts()
{
    MainWindowForm form;
    _marking = std::make_unique<MarkingTranslator>();
    QCoreApplication::installTranslator(_marking.get());
    _marking->clear();   // installing made Qt ask for its layout direction
    // Called explicitly because the form was built before the translator was installed.
    form.ui.retranslateUi(&form.window);

    QStringList expectedLog;
    int empty = 0;
    // expectedLog collects the sources of the non-empty rows in table order, so the table must
    // list texts in the order retranslateUi asks for them.
    for (const FormTextRow& row : _texts) {
        if (row.empty) {
            ++empty;
            QCOMPARE(formText(&form.window, row), QString());
        } else {
            QCOMPARE(formText(&form.window, row), MarkingTranslator::mark(row.source));
            expectedLog.append(row.source);
        }
    }
    // The table must hold exactly ten rows with no text.
    QCOMPARE(empty, 10);

    QStringList log;
    for (const MarkingTranslator::Request& r : _marking->requests()) {
        QCOMPARE(r.context, QStringLiteral("MainWindow"));
        // Each request must carry the window's context and at most an empty disambiguation.
        QVERIFY2(!r.hasDisambiguation || r.disambiguation.isEmpty(), qPrintable(r.source));
        log.append(r.source);
    }
    QCOMPARE(log, expectedLog);
}

void TestMainWindowTexts::markedRightAfterSetup()
{
    // Here the translator is installed before the form exists, so the marked texts show that
    // building the form already runs its translation.
    _marking = std::make_unique<MarkingTranslator>();
    QCoreApplication::installTranslator(_marking.get());
    MainWindowForm form;
    for (const FormTextRow& row : _texts)
        QCOMPARE(formText(&form.window, row), row.empty ? QString() : MarkingTranslator::mark(row.source));
}

void TestMainWindowTexts::shortComboKeepsItsItems()
{
    MainWindowForm form;
    // The box is cut to two items, fewer than the four the form gives it.
    form.ui.cbMaterial->clear();
    form.ui.cbMaterial->addItem(QStringLiteral("A"));
    form.ui.cbMaterial->addItem(QStringLiteral("B"));
    WarningGuard guard;
    form.ui.retranslateUi(&form.window);
    // Retranslating renames the two present items, adds none of the missing ones and prints no
    // warning; with zero items the box stays empty, again without warnings.
    QCOMPARE(guard.warnings(), QStringList());
    QCOMPARE(form.ui.cbMaterial->count(), 2);
    QCOMPARE(form.ui.cbMaterial->itemText(0), QStringLiteral("Vinyl-Folie"));
    QCOMPARE(form.ui.cbMaterial->itemText(1), QStringLiteral("Flock-Folie"));

    form.ui.cbMaterial->clear();
    form.ui.retranslateUi(&form.window);
    QCOMPARE(guard.warnings(), QStringList());
    QCOMPARE(form.ui.cbMaterial->count(), 0);
}

void TestMainWindowTexts::retranslateChangesNothingElse()
{
    MainWindowForm form;
    // Non-default indexes, values, a check and a click give the snapshot states that a
    // retranslation could reset.
    form.ui.cbPositionLage->setCurrentIndex(2);
    form.ui.cbPositionRotation->setCurrentIndex(3);
    form.ui.cbEntgitternQualitaet->setCurrentIndex(1);
    form.ui.sbParameterAndruck->setValue(250);
    form.ui.dsbPMXK->setValue(1.5);
    form.ui.cbPositionSpiegeln->setChecked(true);
    form.ui.rbObjektauswahlAuswahlNachFarben->click();
    const QStringList before = snapshot(&form.window);

    ChangeSpies spies(&form.window);
    // More than 50 spies confirm the search reached the form's widgets rather than an empty tree.
    QVERIFY(spies.spies.size() > 50);
    _marking = std::make_unique<MarkingTranslator>();
    QCoreApplication::installTranslator(_marking.get());
    form.ui.retranslateUi(&form.window);

    // No signal fired and every non-text state is unchanged, while item 3 of the rotation box now
    // carries the marked text, proving the retranslation did run.
    QCOMPARE(spies.total(), 0);
    QCOMPARE(snapshot(&form.window), before);
    QCOMPARE(form.ui.cbPositionRotation->itemText(3), MarkingTranslator::mark(QStringLiteral("180°")));
}

void TestMainWindowTexts::runTimeTexts_data()
{
    QTest::addColumn<bool>("withMaterial");
    QTest::addColumn<bool>("autoPlacement");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::newRow("material, automatic") << true << true
                                         << MarkingTranslator::mark(QStringLiteral("Parameter für %1")).arg("Vinyl-Film")
                                         << QStringLiteral("Anzahl");
    // Not the form's title, which names a material.
    QTest::newRow("no material, grid") << false << false
                                       << MarkingTranslator::mark(QStringLiteral("Parameter"))
                                       << QStringLiteral("Horizontal");
}

void TestMainWindowTexts::runTimeTexts()
{
    QFETCH(bool, withMaterial);
    QFETCH(bool, autoPlacement);
    QFETCH(QString, title);
    QFETCH(QString, label);

    MainWindowForm form;
    Document document;
    Material material;
    material.setName(QStringLiteral("Vinyl-Film"));
    // The material is a local; the document only holds its address, which stays valid until the
    // test returns.
    if (withMaterial)
        document._currentMaterial = &material;
    document._autoPlacement = autoPlacement;

    _marking = std::make_unique<MarkingTranslator>();
    QCoreApplication::installTranslator(_marking.get());
    // Retranslating first and clearing the log afterwards leaves only the requests made by
    // applyRunTimeTexts.
    form.ui.retranslateUi(&form.window);
    _marking->clear();
    // Applying the texts must not report the document as changed.
    QSignalSpy changed(&document, &Document::DataChanged);

    applyRunTimeTexts(form.ui, document);

    QCOMPARE(form.ui.gbParameter->title(), title);
    QCOMPARE(form.ui.lblKopienHorzOderAnzahl->text(), label);
    // The title goes through the window's translation; the copies label is a plain text.
    QCOMPARE(_marking->requests().size(), 1);
    QCOMPARE(_marking->requests().first().context, QStringLiteral("MainWindow"));
    QCOMPARE(_marking->requests().first().source,
             withMaterial ? QStringLiteral("Parameter für %1") : QStringLiteral("Parameter"));
    QCOMPARE(changed.count(), 0);
}

void TestMainWindowTexts::runTimeTextFunctions()
{
    Material material;
    material.setName(QStringLiteral("Flex-Folie"));
    // With no translator installed the functions return their source texts; copiesLabelText(true)
    // gives the label of the automatic-placement row above.
    QCOMPARE(parameterGroupTitle(material), QStringLiteral("Parameter für Flex-Folie"));
    QCOMPARE(parameterGroupTitleWithoutMaterial(), QStringLiteral("Parameter"));
    QCOMPARE(copiesLabelText(true), QStringLiteral("Anzahl"));
    QCOMPARE(copiesLabelText(false), QStringLiteral("Horizontal"));
}

QTEST_MAIN(TestMainWindowTexts)
#include "tst_mainwindowtexts.moc"
