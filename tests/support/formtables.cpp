/*
 * Reads tab-separated tables describing a form's widgets, layouts, button groups and texts, and
 * checks a live widget tree against them with QtTest assertions. Every reader goes through
 * readTable, which skips blank and '#' lines but keeps file line numbers for messages. Any
 * malformed row makes a reader return an empty list with the error set. FormChecker looks up each
 * row's object by name under the root. It verifies class, place and the properties the row gives,
 * and compares every other readable property with a freshly constructed widget. checkCompleteness
 * then requires every named object under the root to appear in some table.
 */
#include "support/formtables.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Reads the data lines of a table file: columns split at tabs, with their line numbers.
bool readTable(const QString& path, int columns, QList<QPair<int, QStringList>>* rows,
               QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    // Counts every physical line, skipped ones included, so row numbers in messages match the
    // file.
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList cols = line.split(QLatin1Char('\t'));
        // A last column may be empty (no properties).
        while (cols.size() < columns && cols.size() == columns - 1)
            cols.append(QString());
        // Only one missing column is made up: a 7-column table accepts 6 fields but rejects 5 or
        // 8.
        if (cols.size() != columns) {
            *error = QStringLiteral("%1:%2: %3 columns, expected %4")
                         .arg(path).arg(number).arg(cols.size()).arg(columns);
            return false;
        }
        // Trimming comes after the count check, so a cell of spaces still counts as a column and
        // ends up empty.
        for (QString& c : cols)
            c = c.trimmed();
        rows->append({number, cols});
    }
    return true;
}

// A cell of "-" leaves the row outside any grid. "r,c" sets row and column, and "r,c,RxC" adds the
// spans, so "2,0,1x3" gives row 2, column 0, row span 1 and column span 3. Any other form returns
// false, and inGrid is set only when a cell parses.
bool parseCell(const QString& text, FormWidgetRow* row)
{
    if (text == QLatin1String("-"))
        return true;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    bool ok1 = false, ok2 = false;
    row->row = parts[0].toInt(&ok1);
    row->column = parts[1].toInt(&ok2);
    if (!ok1 || !ok2)
        return false;
    if (parts.size() == 3) {
        const QStringList span = parts[2].split(QLatin1Char('x'));
        if (span.size() != 2)
            return false;
        row->rowSpan = span[0].toInt(&ok1);
        row->columnSpan = span[1].toInt(&ok2);
        if (!ok1 || !ok2)
            return false;
    }
    row->inGrid = true;
    return true;
}

// "WxH" gives QSize(W, H) and any other shape gives (-1, -1); non-numeric parts become 0.
QSize parseSize(const QString& text)
{
    const QStringList p = text.split(QLatin1Char('x'));
    return p.size() == 2 ? QSize(p[0].toInt(), p[1].toInt()) : QSize(-1, -1);
}

// An unknown name yields Policy(-1), which equals none of the listed policies, so a misspelt table
// entry fails its comparison.
QSizePolicy::Policy parsePolicy(const QString& name)
{
    static const QMap<QString, QSizePolicy::Policy> policies = {
        {QStringLiteral("Fixed"), QSizePolicy::Fixed},
        {QStringLiteral("Minimum"), QSizePolicy::Minimum},
        {QStringLiteral("Maximum"), QSizePolicy::Maximum},
        {QStringLiteral("Preferred"), QSizePolicy::Preferred},
        {QStringLiteral("Expanding"), QSizePolicy::Expanding},
        {QStringLiteral("MinimumExpanding"), QSizePolicy::MinimumExpanding},
        {QStringLiteral("Ignored"), QSizePolicy::Ignored},
    };
    return policies.value(name, QSizePolicy::Policy(-1));
}

// Reads "Horizontal/Vertical", for example "Expanding/Fixed". Without exactly one slash, both
// halves are Policy(-1).
QPair<QSizePolicy::Policy, QSizePolicy::Policy> parsePolicyPair(const QString& text)
{
    const QStringList p = text.split(QLatin1Char('/'));
    if (p.size() != 2)
        return {QSizePolicy::Policy(-1), QSizePolicy::Policy(-1)};
    return {parsePolicy(p[0]), parsePolicy(p[1])};
}

// Unknown names give Shape(-1), which none of the listed shapes equals.
QFrame::Shape parseShape(const QString& name)
{
    static const QMap<QString, QFrame::Shape> shapes = {
        {QStringLiteral("NoFrame"), QFrame::NoFrame}, {QStringLiteral("Box"), QFrame::Box},
        {QStringLiteral("Panel"), QFrame::Panel}, {QStringLiteral("StyledPanel"), QFrame::StyledPanel},
        {QStringLiteral("HLine"), QFrame::HLine}, {QStringLiteral("VLine"), QFrame::VLine},
        {QStringLiteral("WinPanel"), QFrame::WinPanel},
    };
    return shapes.value(name, QFrame::Shape(-1));
}

// Unknown names give Shadow(-1), which none of the listed shadows equals.
QFrame::Shadow parseShadow(const QString& name)
{
    static const QMap<QString, QFrame::Shadow> shadows = {
        {QStringLiteral("Plain"), QFrame::Plain}, {QStringLiteral("Raised"), QFrame::Raised},
        {QStringLiteral("Sunken"), QFrame::Sunken},
    };
    return shadows.value(name, QFrame::Shadow(-1));
}

// A widget of the class as its constructor leaves it, for the properties a row does not give.
std::unique_ptr<QWidget> defaultWidget(const QString& className)
{
    static const QMap<QString, std::function<QWidget*()>> factories = {
        {QStringLiteral("QWidget"), [] { return new QWidget; }},
        {QStringLiteral("QFrame"), [] { return new QFrame; }},
        {QStringLiteral("QGroupBox"), [] { return new QGroupBox; }},
        {QStringLiteral("QTabWidget"), [] { return new QTabWidget; }},
        {QStringLiteral("QLabel"), [] { return new QLabel; }},
        {QStringLiteral("QComboBox"), [] { return new QComboBox; }},
        {QStringLiteral("QPushButton"), [] { return new QPushButton; }},
        {QStringLiteral("QToolButton"), [] { return new QToolButton; }},
        {QStringLiteral("QCheckBox"), [] { return new QCheckBox; }},
        {QStringLiteral("QRadioButton"), [] { return new QRadioButton; }},
        {QStringLiteral("QSpinBox"), [] { return new QSpinBox; }},
        {QStringLiteral("QDoubleSpinBox"), [] { return new QDoubleSpinBox; }},
        {QStringLiteral("QLineEdit"), [] { return new QLineEdit; }},
        {QStringLiteral("QListWidget"), [] { return new QListWidget; }},
        {QStringLiteral("QTreeWidget"), [] { return new QTreeWidget; }},
        {QStringLiteral("QTextEdit"), [] { return new QTextEdit; }},
        {QStringLiteral("QPlainTextEdit"), [] { return new QPlainTextEdit; }},
        {QStringLiteral("QProgressBar"), [] { return new QProgressBar; }},
        {QStringLiteral("QDialogButtonBox"), [] { return new QDialogButtonBox; }},
    };
    // An unlisted class gives null, which checkDefaultProperties reports as a failure.
    const auto factory = factories.find(className);
    return std::unique_ptr<QWidget>(factory == factories.end() ? nullptr : (*factory)());
}

// Properties that follow from geometry, focus, content or state the form tables describe
// elsewhere (texts, enabled state, icons), compared separately or not at all.
const QSet<QByteArray>& notComparedAsDefault()
{
    static const QSet<QByteArray> names = {
        "objectName", "geometry", "frameGeometry", "normalGeometry", "pos", "x", "y", "size",
        "width", "height", "rect", "childrenRect", "childrenRegion", "frameSize", "sizeHint",
        "minimumSizeHint", "frameRect", "visible", "enabled", "focus", "isActiveWindow",
        "minimized", "maximized", "fullScreen", "modal", "windowTitle", "windowIcon", "icon",
        "cursor", "text", "title", "displayText", "cleanText", "hasSelectedText",
        "selectedText", "cursorPosition", "modified", "acceptableInput", "undoAvailable",
        "redoAvailable", "currentText",
    };
    return names;
}

// The Qt properties a row's entry sets.
QSet<QByteArray> givenProperties(const FormWidgetRow& row)
{
    QSet<QByteArray> given;
    const auto add = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            given.insert(n);
    };
    // Each entry or flag a row gives excludes the properties that checkGivenProperties compares,
    // or that the entry moves away from their constructor value. For example, "min" excludes
    // minimumSize and the width and height derived from it.
    if (row.values.contains(QStringLiteral("sp")))
        add({"sizePolicy"});
    if (row.values.contains(QStringLiteral("min")))
        add({"minimumSize", "minimumWidth", "minimumHeight"});
    if (row.values.contains(QStringLiteral("maxw")))
        add({"maximumSize", "maximumWidth"});
    // Changing the limits can clamp the value. The value is compared by checkGivenProperties for
    // every spin box anyway.
    if (row.values.contains(QStringLiteral("range")))
        add({"minimum", "maximum", "value", "inputMethodHints"});
    if (row.values.contains(QStringLiteral("dec")))
        add({"decimals"});
    if (row.values.contains(QStringLiteral("step")))
        add({"singleStep"});
    if (row.values.contains(QStringLiteral("value")))
        add({"value"});
    if (row.values.contains(QStringLiteral("items")))
        add({"count", "currentIndex"});
    if (row.values.contains(QStringLiteral("iconsize")))
        add({"iconSize"});
    if (row.values.contains(QStringLiteral("frame")))
        add({"frameShape", "frameShadow", "frameStyle", "frameWidth"});
    if (row.flags.contains(QStringLiteral("right")) || row.flags.contains(QStringLiteral("alignleft"))
        || row.flags.contains(QStringLiteral("center")))
        add({"alignment"});
    if (row.flags.contains(QStringLiteral("wrap")))
        add({"wordWrap"});
    if (row.flags.contains(QStringLiteral("checked")))
        add({"checked"});
    if (row.flags.contains(QStringLiteral("readonly")))
        add({"readOnly"});
    if (row.flags.contains(QStringLiteral("accel")))
        add({"accelerated"});
    if (row.flags.contains(QStringLiteral("noautodefault")))
        add({"autoDefault"});
    // Both flags concern the one default property.
    if (row.flags.contains(QStringLiteral("nodefault")) || row.flags.contains(QStringLiteral("default")))
        add({"default"});
    if (row.flags.contains(QStringLiteral("autodefault")))
        add({"autoDefault"});
    if (row.values.contains(QStringLiteral("font")))
        add({"font"});
    if (row.values.contains(QStringLiteral("pixmap")))
        add({"pixmap"});
    if (row.values.contains(QStringLiteral("buttons")))
        add({"standardButtons"});
    if (row.flags.contains(QStringLiteral("elideright")))
        add({"elideMode"});
    if (row.flags.contains(QStringLiteral("noscrollbuttons")))
        add({"usesScrollButtons"});
    // A tab widget's pages and current page are rows and checks of their own.
    if (row.className == QLatin1String("QTabWidget"))
        add({"count", "currentIndex"});
    return given;
}

QWidget* findUniqueWidget(QWidget* root, const QString& name, QString* problem)
{
    // Searches the root's descendants recursively. Zero or several matches fail with their count,
    // for example "2 objects named x".
    const QList<QWidget*> found = root->findChildren<QWidget*>(name);
    if (found.size() != 1) {
        *problem = QStringLiteral("%1 objects named %2").arg(found.size()).arg(name);
        return nullptr;
    }
    return found.first();
}

QString describe(const QVariant& value)
{
    // A size policy is spelled out field by field because it has no string conversion. Other
    // values print as text or, failing that, as their type name in parentheses.
    if (value.userType() == QMetaType::QSizePolicy) {
        const QSizePolicy p = value.value<QSizePolicy>();
        return QStringLiteral("%1/%2 stretch %3/%4 height-for-width %5 width-for-height %6 type %7")
            .arg(p.horizontalPolicy()).arg(p.verticalPolicy()).arg(p.horizontalStretch())
            .arg(p.verticalStretch()).arg(p.hasHeightForWidth()).arg(p.hasWidthForHeight())
            .arg(int(p.controlType()));
    }
    if (value.canConvert<QString>())
        return value.toString();
    return QStringLiteral("(%1)").arg(QString::fromLatin1(value.typeName()));
}

} // namespace

QString FormWidgetRow::tag() const
{
    // Spacers have no object name, so they are tagged by class, layout and 1-based place.
    if (isSpacer())
        return QStringLiteral("%1 %2 #%3").arg(className, layout).arg(n);
    return object;
}

// The columns are object, class, parent, layout, place, cell and properties. A place of "-"
// becomes 0. Properties split at semicolons: items with '=' become values split at the first '=',
// and the rest become flags. So "sp=Fixed/Preferred;wrap" gives the value sp and the flag wrap.
// One bad row discards the whole table.
QList<FormWidgetRow> readFormWidgetRows(const QString& path, QString* error)
{
    QList<QPair<int, QStringList>> table;
    if (!readTable(path, 7, &table, error))
        return {};
    QList<FormWidgetRow> rows;
    for (const auto& [number, cols] : table) {
        FormWidgetRow row;
        row.line = number;
        row.object = cols[0];
        row.className = cols[1];
        row.parent = cols[2];
        row.layout = cols[3];
        bool ok = true;
        row.n = cols[4] == QLatin1String("-") ? 0 : cols[4].toInt(&ok);
        if (!ok || !parseCell(cols[5], &row)) {
            *error = QStringLiteral("%1:%2: bad place or cell").arg(path).arg(number);
            return {};
        }
        // SkipEmptyParts lets an empty properties column or a stray semicolon add nothing.
        for (const QString& item : cols[6].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int eq = item.indexOf(QLatin1Char('='));
            if (eq < 0)
                row.flags.insert(item);
            else
                row.values.insert(item.left(eq), item.mid(eq + 1));
        }
        rows.append(row);
    }
    return rows;
}

// The columns are layout, class, owner, four margins (left, top, right, bottom) and spacing.
// Margins and spacing stay text because "style" is resolved in checkLayout to the style's metric.
QList<FormLayoutRow> readFormLayoutRows(const QString& path, QString* error)
{
    QList<QPair<int, QStringList>> table;
    if (!readTable(path, 8, &table, error))
        return {};
    QList<FormLayoutRow> rows;
    for (const auto& [number, cols] : table) {
        FormLayoutRow row;
        row.line = number;
        row.layout = cols[0];
        row.className = cols[1];
        row.owner = cols[2];
        for (int i = 0; i < 4; ++i)
            row.margins[i] = cols[3 + i];
        row.spacing = cols[7];
        rows.append(row);
    }
    return rows;
}

// The columns are the group name and its button names, comma-separated, in group order.
QList<FormButtonGroupRow> readFormButtonGroupRows(const QString& path, QString* error)
{
    QList<QPair<int, QStringList>> table;
    if (!readTable(path, 2, &table, error))
        return {};
    QList<FormButtonGroupRow> rows;
    for (const auto& [number, cols] : table)
        rows.append({cols[0], cols[1].split(QLatin1Char(','), Qt::SkipEmptyParts), number});
    return rows;
}

// The cell "<empty>" sets empty and leaves source unset; any other cell becomes the source.
QList<FormTextRow> readFormTextRows(const QString& path, QString* error)
{
    QList<QPair<int, QStringList>> table;
    if (!readTable(path, 3, &table, error))
        return {};
    QList<FormTextRow> rows;
    for (const auto& [number, cols] : table) {
        FormTextRow row;
        row.line = number;
        row.object = cols[0];
        row.property = cols[1];
        row.empty = cols[2] == QLatin1String("<empty>");
        if (!row.empty)
            row.source = cols[2];
        rows.append(row);
    }
    return rows;
}

QString formText(QWidget* root, const FormTextRow& row)
{
    // The root is matched by its own name because findChild searches only descendants.
    QWidget* w = root->objectName() == row.object ? root : root->findChild<QWidget*>(row.object);
    // Every failure returns a bracketed description such as "<no item 3>", so a comparison with
    // the table's text shows what went wrong.
    if (!w)
        return QStringLiteral("<no object %1>").arg(row.object);
    if (row.property == QLatin1String("windowTitle"))
        return w->windowTitle();
    if (row.property == QLatin1String("title")) {
        auto* box = qobject_cast<QGroupBox*>(w);
        return box ? box->title() : QStringLiteral("<not a group box>");
    }
    if (row.property == QLatin1String("text")) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        return QStringLiteral("<no text property>");
    }
    // "item:N" is the combo box entry at index N. "tab:page" is the tab label of the named page,
    // which must belong to this tab widget.
    if (row.property.startsWith(QLatin1String("item:"))) {
        auto* combo = qobject_cast<QComboBox*>(w);
        const int index = row.property.mid(5).toInt();
        if (!combo || index >= combo->count())
            return QStringLiteral("<no item %1>").arg(index);
        return combo->itemText(index);
    }
    if (row.property.startsWith(QLatin1String("tab:"))) {
        auto* tabs = qobject_cast<QTabWidget*>(w);
        QWidget* page = root->findChild<QWidget*>(row.property.mid(4));
        if (!tabs || !page || tabs->indexOf(page) < 0)
            return QStringLiteral("<no page %1>").arg(row.property.mid(4));
        return tabs->tabText(tabs->indexOf(page));
    }
    return QStringLiteral("<unknown property %1>").arg(row.property);
}

FormChecker::FormChecker(QWidget* root)
    : _root(root)
{
}

// name is the class as the tables write it, reportedClass the name its meta-object gives, and isA
// tells its instances apart where the meta-object cannot.
void FormChecker::addCustomClass(const QString& name, const QString& reportedClass,
                                 std::function<bool(const QWidget*)> isA)
{
    _custom.insert(name, {reportedClass, std::move(isA)});
}

void FormChecker::checkWidget(const FormWidgetRow& row) const
{
    if (row.isSpacer()) {
        checkSpacer(row);
        return;
    }
    QString problem;
    // The row's object must name exactly one widget under the root.
    QWidget* w = findUniqueWidget(_root, row.object, &problem);
    QVERIFY2(w, qPrintable(problem));

    // Class: the meta-object's name; a custom class without meta-object is told by its test.
    const auto custom = _custom.find(row.className);
    const QString reported = custom == _custom.end() ? row.className : custom->reportedClass;
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), reported);
    // A widget listed under a plain class must satisfy no custom predicate, so a custom widget
    // cannot pass as its base class.
    if (custom != _custom.end())
        QVERIFY2(custom->isA(w), qPrintable(row.object + QStringLiteral(" is no ") + row.className));
    else
        for (auto c = _custom.cbegin(); c != _custom.cend(); ++c)
            QVERIFY2(!c->isA(w), qPrintable(row.object + QStringLiteral(" is a ") + c.key()));

    // QtTest macros return only from the function they are in, so the failed state is checked
    // after each helper to stop at the first failure.
    checkPlace(w, row);
    if (QTest::currentTestFailed())
        return;
    checkGivenProperties(w, row);
    if (QTest::currentTestFailed())
        return;
    checkDefaultProperties(w, row);
    if (QTest::currentTestFailed())
        return;

    // Nothing of its own beyond the tables.
    if (auto* label = qobject_cast<QLabel*>(w))
        QVERIFY2(!label->buddy(), "a label has a buddy");
    QCOMPARE(w->styleSheet(), QString());
    QCOMPARE(w->toolTip(), QString());
    QCOMPARE(w->statusTip(), QString());
    if (!row.values.contains(QStringLiteral("font")))
        QVERIFY2(!w->testAttribute(Qt::WA_SetFont), "own font");
    // A tab page that is not the current one is hidden by the tab widget's stack.
    const bool page = row.layout == QLatin1String("-") && qobject_cast<QTabWidget*>(
                          _root->findChild<QWidget*>(row.parent));
    if (!page)
        QVERIFY2(!w->isHidden(), "hidden");
}

void FormChecker::checkPlace(QWidget* w, const FormWidgetRow& row) const
{
    // With layout "-", the widget sits directly under its parent, or, under a tab widget, is page
    // n counted from 1.
    if (row.layout == QLatin1String("-")) {
        QWidget* parent = _root->objectName() == row.parent
                              ? _root : _root->findChild<QWidget*>(row.parent);
        QVERIFY2(parent, qPrintable(QStringLiteral("no parent ") + row.parent));
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
            QCOMPARE(tabs->indexOf(w), row.n - 1);
        } else {
            QVERIFY(w->parentWidget());
            QCOMPARE(w->parentWidget()->objectName(), row.parent);
        }
        return;
    }
    // Otherwise the widget must be item n of the named layout, counted from 1, so place 3 means
    // layout index 2. The item must have no alignment, and the layout must be a grid exactly when
    // the row gives a cell.
    QVERIFY(w->parentWidget());
    QCOMPARE(w->parentWidget()->objectName(), row.parent);
    auto* layout = _root->findChild<QLayout*>(row.layout);
    QVERIFY2(layout, qPrintable(QStringLiteral("no layout ") + row.layout));
    QCOMPARE(layout->indexOf(w), row.n - 1);
    QCOMPARE(layout->itemAt(row.n - 1)->alignment(), Qt::Alignment());
    auto* grid = qobject_cast<QGridLayout*>(layout);
    QCOMPARE(grid != nullptr, row.inGrid);
    if (grid) {
        int r = -1, c = -1, rs = -1, cs = -1;
        grid->getItemPosition(row.n - 1, &r, &c, &rs, &cs);
        QCOMPARE(r, row.row);
        QCOMPARE(c, row.column);
        QCOMPARE(rs, row.rowSpan);
        QCOMPARE(cs, row.columnSpan);
    }
}

void FormChecker::checkSpacer(const FormWidgetRow& row) const
{
    auto* layout = _root->findChild<QLayout*>(row.layout);
    QVERIFY2(layout, qPrintable(QStringLiteral("no layout ") + row.layout));
    // The bounds check runs before itemAt, so an out-of-range place fails without reaching a
    // missing item.
    QVERIFY(row.n >= 1 && row.n <= layout->count());
    QLayoutItem* item = layout->itemAt(row.n - 1);
    QSpacerItem* spacer = item->spacerItem();
    QVERIFY2(spacer, "no spacer at this place");
    QCOMPARE(item->alignment(), Qt::Alignment());
    // A missing hint parses as (-1, -1), and a missing sp as Policy(-1) in both directions.
    QCOMPARE(spacer->sizeHint(), parseSize(row.values.value(QStringLiteral("hint"))));
    const auto policy = parsePolicyPair(row.values.value(QStringLiteral("sp")));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), policy.first);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), policy.second);
    // A horizontal spacer grows across, a vertical one down.
    const bool horizontal = row.className == QLatin1String("hspacer");
    QCOMPARE(bool(spacer->expandingDirections() & (horizontal ? Qt::Vertical : Qt::Horizontal)),
             false);
    auto* grid = qobject_cast<QGridLayout*>(layout);
    QCOMPARE(grid != nullptr, row.inGrid);
    if (grid) {
        int r = -1, c = -1, rs = -1, cs = -1;
        grid->getItemPosition(row.n - 1, &r, &c, &rs, &cs);
        QCOMPARE(r, row.row);
        QCOMPARE(c, row.column);
        QCOMPARE(rs, row.rowSpan);
        QCOMPARE(cs, row.columnSpan);
    }
}

// Compares what the row gives, plus states compared for every widget: a spin box's start value, a
// button's icon and checked state, and the enabled state.
void FormChecker::checkGivenProperties(QWidget* w, const FormWidgetRow& row) const
{
    const auto& v = row.values;
    const auto& f = row.flags;
    if (v.contains(QStringLiteral("sp"))) {
        const auto policy = parsePolicyPair(v.value(QStringLiteral("sp")));
        QCOMPARE(w->sizePolicy().horizontalPolicy(), policy.first);
        QCOMPARE(w->sizePolicy().verticalPolicy(), policy.second);
        // A given size policy also requires zero stretch in both directions.
        QCOMPARE(w->sizePolicy().horizontalStretch(), 0);
        QCOMPARE(w->sizePolicy().verticalStretch(), 0);
    }
    if (v.contains(QStringLiteral("min")))
        QCOMPARE(w->minimumSize(), parseSize(v.value(QStringLiteral("min"))));
    if (v.contains(QStringLiteral("maxw")))
        QCOMPARE(w->maximumWidth(), v.value(QStringLiteral("maxw")).toInt());
    if (v.contains(QStringLiteral("range"))) {
        // "a..b" gives the limits, read as double or int depending on the spin box. With range
        // 5..10 and no value, the expected start value is 5; with -5..5 it is 0.
        const QStringList r = v.value(QStringLiteral("range")).split(QStringLiteral(".."));
        QCOMPARE(r.size(), 2);
        if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
            QCOMPARE(d->minimum(), r[0].toDouble());
            QCOMPARE(d->maximum(), r[1].toDouble());
        } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
            QCOMPARE(s->minimum(), r[0].toInt());
            QCOMPARE(s->maximum(), r[1].toInt());
        } else {
            QFAIL("range on a widget that is no spin box");
        }
    }
    if (v.contains(QStringLiteral("dec"))) {
        // decimals exists only on double spin boxes.
        auto* d = qobject_cast<QDoubleSpinBox*>(w);
        QVERIFY(d);
        QCOMPARE(d->decimals(), v.value(QStringLiteral("dec")).toInt());
    }
    if (v.contains(QStringLiteral("step"))) {
        auto* d = qobject_cast<QDoubleSpinBox*>(w);
        auto* s = qobject_cast<QSpinBox*>(w);
        // A step applies to either kind of spin box and is compared in that kind's type.
        QVERIFY(d || s);
        if (d)
            QCOMPARE(d->singleStep(), v.value(QStringLiteral("step")).toDouble());
        else
            QCOMPARE(s->singleStep(), v.value(QStringLiteral("step")).toInt());
    }
    // The start value: the given one, else 0 raised to the minimum.
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
        QCOMPARE(d->value(), v.contains(QStringLiteral("value"))
                                 ? v.value(QStringLiteral("value")).toDouble()
                                 : qMax(0.0, d->minimum()));
    else if (auto* s = qobject_cast<QSpinBox*>(w))
        QCOMPARE(s->value(), v.contains(QStringLiteral("value"))
                                 ? v.value(QStringLiteral("value")).toInt()
                                 : qMax(0, s->minimum()));
    else
        QVERIFY2(!v.contains(QStringLiteral("value")), "value on a widget that is no spin box");
    if (v.contains(QStringLiteral("items"))) {
        auto* combo = qobject_cast<QComboBox*>(w);
        QVERIFY(combo);
        QCOMPARE(combo->count(), v.value(QStringLiteral("items")).toInt());
        QCOMPARE(combo->currentIndex(), 0);
        for (int i = 0; i < combo->count(); ++i)
            QVERIFY2(!combo->itemData(i).isValid(), "an item carries data");
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    // A given icon path must exist and load at one size or more. A button whose row gives no icon
    // must have none.
    if (v.contains(QStringLiteral("icon"))) {
        QVERIFY(button);
        const QString path = v.value(QStringLiteral("icon"));
        QVERIFY2(QFile::exists(path), qPrintable(QStringLiteral("missing icon ") + path));
        QVERIFY2(!button->icon().availableSizes().isEmpty(),
                 qPrintable(QStringLiteral("icon without image ") + path));
    } else if (button) {
        QVERIFY2(button->icon().availableSizes().isEmpty(), "an icon the table does not give");
    }
    if (v.contains(QStringLiteral("iconsize"))) {
        QVERIFY(button);
        QCOMPARE(button->iconSize(), parseSize(v.value(QStringLiteral("iconsize"))));
    }
    if (v.contains(QStringLiteral("frame"))) {
        auto* frame = qobject_cast<QFrame*>(w);
        QVERIFY(frame);
        const QStringList p = v.value(QStringLiteral("frame")).split(QLatin1Char('/'));
        QCOMPARE(p.size(), 2);
        QCOMPARE(frame->frameShape(), parseShape(p[0]));
        QCOMPARE(frame->frameShadow(), parseShadow(p[1]));
    }
    // Read through the property system so any widget class with an alignment property can be
    // checked. right and alignleft also require vertical centring; center requires exactly
    // AlignCenter.
    const QVariant alignment = w->property("alignment");
    if (f.contains(QStringLiteral("right"))) {
        QVERIFY(alignment.isValid());
        const int a = alignment.toInt();
        QVERIFY2((a & Qt::AlignRight) && (a & Qt::AlignVCenter), "not right-aligned");
    }
    if (f.contains(QStringLiteral("alignleft"))) {
        QVERIFY(alignment.isValid());
        const int a = alignment.toInt();
        QVERIFY2((a & Qt::AlignLeft) && (a & Qt::AlignVCenter), "not left-aligned");
    }
    if (f.contains(QStringLiteral("center"))) {
        QVERIFY(alignment.isValid());
        QCOMPARE(alignment.toInt(), int(Qt::AlignCenter));
    }
    if (f.contains(QStringLiteral("wrap")))
        QCOMPARE(w->property("wordWrap").toBool(), true);
    // Enabled as the table says, counted up to the window (no container of the form is off).
    QCOMPARE(w->isEnabledTo(_root), !f.contains(QStringLiteral("disabled")));
    // Every button's checked state is compared, so a button without the checked flag must be
    // unchecked.
    if (button)
        QCOMPARE(button->isChecked(), f.contains(QStringLiteral("checked")));
    else
        QVERIFY2(!f.contains(QStringLiteral("checked")), "checked on a widget that is no button");
    if (f.contains(QStringLiteral("readonly")))
        QCOMPARE(w->property("readOnly").toBool(), true);
    if (f.contains(QStringLiteral("accel")))
        QCOMPARE(w->property("accelerated").toBool(), true);
    if (f.contains(QStringLiteral("noautodefault")))
        QCOMPARE(w->property("autoDefault").toBool(), false);
    if (f.contains(QStringLiteral("nodefault")))
        QCOMPARE(w->property("default").toBool(), false);
    if (f.contains(QStringLiteral("default")))
        QCOMPARE(w->property("default").toBool(), true);
    if (f.contains(QStringLiteral("autodefault")))
        QCOMPARE(w->property("autoDefault").toBool(), true);
    if (v.contains(QStringLiteral("font"))) {
        // "weight75": the font's weight; 75 and more is bold.
        const int weight = v.value(QStringLiteral("font")).mid(6).toInt();
        // The weight must match, and bold must hold exactly when the weight reaches QFont::Bold.
        QCOMPARE(w->font().weight(), weight);
        QCOMPARE(w->font().bold(), weight >= QFont::Bold);
    }
    if (v.contains(QStringLiteral("pixmap"))) {
        auto* label = qobject_cast<QLabel*>(w);
        QVERIFY(label);
        const QString path = v.value(QStringLiteral("pixmap"));
        QVERIFY2(QFile::exists(path), qPrintable(QStringLiteral("missing pixmap ") + path));
        QVERIFY2(!label->pixmap(Qt::ReturnByValue).isNull(), qPrintable(QStringLiteral("no pixmap ") + path));
    }
    if (v.contains(QStringLiteral("buttons"))) {
        auto* box = qobject_cast<QDialogButtonBox*>(w);
        QVERIFY(box);
        QDialogButtonBox::StandardButtons expected;
        // Only Ok and Cancel are known, joined with '|'; any other name fails the test.
        for (const QString& name : v.value(QStringLiteral("buttons")).split(QLatin1Char('|'))) {
            if (name == QLatin1String("Ok"))
                expected |= QDialogButtonBox::Ok;
            else if (name == QLatin1String("Cancel"))
                expected |= QDialogButtonBox::Cancel;
            else
                QFAIL(qPrintable(QStringLiteral("unknown button ") + name));
        }
        QCOMPARE(box->standardButtons(), expected);
    }
    if (f.contains(QStringLiteral("elideright")))
        QCOMPARE(w->property("elideMode").toInt(), int(Qt::ElideRight));
    if (f.contains(QStringLiteral("noscrollbuttons")))
        QCOMPARE(w->property("usesScrollButtons").toBool(), false);
    if (f.contains(QStringLiteral("emptysuffix")))
        QCOMPARE(w->property("suffix").toString(), QString());
}

// Every readable property of the widget's meta-object that the row does not give and that is not
// excluded must equal its value on a new widget. The new widget is of the table's class, or of the
// reported class for a custom one, so a setting that no table mentions is caught.
void FormChecker::checkDefaultProperties(QWidget* w, const FormWidgetRow& row) const
{
    const auto custom = _custom.find(row.className);
    const QString base = custom == _custom.end() ? row.className : custom->reportedClass;
    const std::unique_ptr<QWidget> reference = defaultWidget(base);
    QVERIFY2(reference, qPrintable(QStringLiteral("no default widget for ") + base));
    const QSet<QByteArray> given = givenProperties(row);
    const QMetaObject* meta = w->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QByteArray name = property.name();
        if (!property.isReadable() || given.contains(name) || notComparedAsDefault().contains(name))
            continue;
        QVariant actual = property.read(w);
        QVariant expected = property.read(reference.get());
        if (name == "sizePolicy") {
            // The control type follows the frame shape, height-for-width follows word wrap.
            const bool wraps = row.flags.contains(QStringLiteral("wrap"));
            // Both values are normalised the same way, so only the remaining fields of the policy
            // are compared.
            for (QVariant* v : {&actual, &expected}) {
                QSizePolicy p = v->value<QSizePolicy>();
                p.setControlType(QSizePolicy::DefaultType);
                if (wraps)
                    p.setHeightForWidth(false);
                *v = QVariant::fromValue(p);
            }
        }
        // The first difference fails the test with both values described.
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("%1: property %2 is %3, a new %4 has %5")
                                 .arg(row.object, QString::fromLatin1(name), describe(actual),
                                      base, describe(expected))));
    }
}

void FormChecker::checkLayout(const FormLayoutRow& row) const
{
    // Exactly one layout of the name must exist. It must be of the row's class and be its owner's
    // top layout rather than nested inside it.
    const QList<QLayout*> found = _root->findChildren<QLayout*>(row.layout);
    QCOMPARE(found.size(), 1);
    QLayout* layout = found.first();
    QCOMPARE(QString::fromLatin1(layout->metaObject()->className()), row.className);
    QWidget* owner = layout->parentWidget();
    QVERIFY(owner);
    QCOMPARE(owner->objectName(), row.owner);
    QCOMPARE(owner->layout(), layout);

    int margins[4];
    layout->getContentsMargins(&margins[0], &margins[1], &margins[2], &margins[3]);
    const QStyle::PixelMetric metrics[4] = {QStyle::PM_LayoutLeftMargin, QStyle::PM_LayoutTopMargin,
                                            QStyle::PM_LayoutRightMargin, QStyle::PM_LayoutBottomMargin};
    // Margins compare in left, top, right, bottom order; "style" takes the style's metric for the
    // owner.
    for (int i = 0; i < 4; ++i) {
        const int expected = row.margins[i] == QLatin1String("style")
                                 ? owner->style()->pixelMetric(metrics[i], nullptr, owner)
                                 : row.margins[i].toInt();
        QCOMPARE(margins[i], expected);
    }
    const auto spacing = [&](QStyle::PixelMetric metric) {
        return row.spacing == QLatin1String("style")
                   ? owner->style()->pixelMetric(metric, nullptr, owner)
                   : row.spacing.toInt();
    };
    // A grid is checked in both directions. A box layout is checked against the horizontal metric
    // when it runs across, the vertical one otherwise. Other layout classes get no spacing check.
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        QCOMPARE(grid->horizontalSpacing(), spacing(QStyle::PM_LayoutHorizontalSpacing));
        QCOMPARE(grid->verticalSpacing(), spacing(QStyle::PM_LayoutVerticalSpacing));
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        const bool across = box->direction() == QBoxLayout::LeftToRight
                            || box->direction() == QBoxLayout::RightToLeft;
        QCOMPARE(box->spacing(), spacing(across ? QStyle::PM_LayoutHorizontalSpacing
                                                : QStyle::PM_LayoutVerticalSpacing));
    }
}

void FormChecker::checkButtonGroup(const FormButtonGroupRow& row) const
{
    // The group must be a direct child of the root, exclusive, and hold exactly the row's buttons
    // in order.
    const QList<QButtonGroup*> found = _root->findChildren<QButtonGroup*>(row.group);
    QCOMPARE(found.size(), 1);
    QButtonGroup* group = found.first();
    QCOMPARE(group->parent(), static_cast<QObject*>(_root));
    QVERIFY(group->exclusive());
    QStringList names;
    QList<int> ids;
    for (QAbstractButton* b : group->buttons()) {
        names.append(b->objectName());
        ids.append(group->id(b));
    }
    QCOMPARE(names, row.buttons);
    // Automatic ids count down from -2 in the order the buttons were added.
    QList<int> expectedIds;
    // For three buttons the expected ids are -2, -3 and -4.
    for (int i = 0; i < row.buttons.size(); ++i)
        expectedIds.append(-2 - i);
    QCOMPARE(ids, expectedIds);
}

void FormChecker::checkCompleteness(const QList<FormWidgetRow>& widgets,
                                    const QList<FormLayoutRow>& layouts,
                                    const QList<FormButtonGroupRow>& groups,
                                    const QStringList& internalNames) const
{
    // Spacers are left out because they have no object name.
    QStringList expected;
    for (const FormWidgetRow& w : widgets)
        if (!w.isSpacer())
            expected.append(w.object);
    for (const FormLayoutRow& l : layouts)
        expected.append(l.layout);
    for (const FormButtonGroupRow& g : groups)
        expected.append(g.group);
    QStringList actual;
    // Takes every named object under the root, the root itself not included, except Qt's own qt_
    // objects and the given internal names. Both lists are sorted, so order does not matter, but a
    // duplicated name still shows as a difference.
    for (QObject* o : _root->findChildren<QObject*>()) {
        const QString name = o->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || internalNames.contains(name))
            continue;
        actual.append(name);
    }
    expected.sort();
    actual.sort();
    QCOMPARE(actual, expected);
}
