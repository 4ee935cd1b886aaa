#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Tables of a form, transcribed by hand into tab-separated files (tests/form/*.tsv): one row
// per widget or spacer, per layout, per button group and per text. Lines starting with '#' and
// empty lines are skipped. A malformed file fails the reader with a message naming the line.

// object, class, parent, layout, n, cell, properties. "-" marks an empty column. The cell is
// "row,column" or "row,column,RxC" (span); properties are "key=value" or flags, joined by ';'.
// Spacers have class "hspacer" or "vspacer" and object "-".
struct FormWidgetRow {
    QString object;
    QString className;
    QString parent;
    QString layout;
    int n = 0;                       // 1-based place in the layout (or tab index); 0 for none
    bool inGrid = false;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    QMap<QString, QString> values;   // sp, min, maxw, range, dec, step, value, items, icon,
                                     // iconsize, frame, hint, font (weightN), pixmap, buttons
                                     // (Ok|Cancel)
    QSet<QString> flags;             // right, alignleft, center, readonly, accel, disabled, checked,
                                     // wrap, noautodefault, nodefault, elideright,
                                     // noscrollbuttons, emptysuffix, default, autodefault
    int line = 0;

    bool isSpacer() const { return className == QLatin1String("hspacer")
                                   || className == QLatin1String("vspacer"); }
    // A readable name for a data row: the object, or the spacer's layout and place.
    QString tag() const;
};

// layout, class, owner widget, left, top, right, bottom margin, spacing: a number or "style".
struct FormLayoutRow {
    QString layout;
    QString className;
    QString owner;
    QString margins[4];
    QString spacing;
    int line = 0;
};

// group, buttons in the order they are added (comma-separated).
struct FormButtonGroupRow {
    QString group;
    QStringList buttons;
    int line = 0;
};

// object, property (windowTitle, title, text, item:<i>, tab:<page>), source text or "<empty>".
struct FormTextRow {
    QString object;
    QString property;
    QString source;
    bool empty = false;              // set to an empty text without translation
    int line = 0;

    QString tag() const { return QString::number(line) + QLatin1Char(' ') + object
                                 + QLatin1Char(' ') + property; }
};

// Readers; on a malformed or missing file they return an empty list and set *error.
QList<FormWidgetRow> readFormWidgetRows(const QString& path, QString* error);
QList<FormLayoutRow> readFormLayoutRows(const QString& path, QString* error);
QList<FormButtonGroupRow> readFormButtonGroupRows(const QString& path, QString* error);
QList<FormTextRow> readFormTextRows(const QString& path, QString* error);

// The text a text row addresses, as the form shows it now.
QString formText(QWidget* root, const FormTextRow& row);

// Checks a form built into root against its tables with Qt Test's macros (call from a test
// function; a failure ends the check, QTest::currentTestFailed() tells the caller).
class FormChecker
{
public:
    explicit FormChecker(QWidget* root);

    // A class without meta-object of its own: it reports reportedClass, and isA tells it apart.
    void addCustomClass(const QString& name, const QString& reportedClass,
                        std::function<bool(const QWidget*)> isA);

    // Exactly one object of the name and class, in its parent and layout place, with the row's
    // properties, and every other property as in a default-constructed widget of its class.
    void checkWidget(const FormWidgetRow& row) const;
    void checkLayout(const FormLayoutRow& row) const;
    void checkButtonGroup(const FormButtonGroupRow& row) const;
    // The named objects under root are exactly the tables' widgets, layouts and groups, apart
    // from the names Qt gives its own internals (internalNames, and names starting with "qt_").
    void checkCompleteness(const QList<FormWidgetRow>& widgets,
                           const QList<FormLayoutRow>& layouts,
                           const QList<FormButtonGroupRow>& groups,
                           const QStringList& internalNames) const;

private:
    struct Custom {
        QString reportedClass;
        std::function<bool(const QWidget*)> isA;
    };
    void checkSpacer(const FormWidgetRow& row) const;
    void checkPlace(QWidget* widget, const FormWidgetRow& row) const;
    void checkGivenProperties(QWidget* widget, const FormWidgetRow& row) const;
    void checkDefaultProperties(QWidget* widget, const FormWidgetRow& row) const;

    QWidget* _root;
    QMap<QString, Custom> _custom;
};
