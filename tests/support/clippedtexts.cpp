/*
 * Reports each visible text under a widget tree that needs more width or height than its widget
 * gives it. clippedTexts walks the root and all its descendants and picks one check by widget
 * class. Each check compares what the text needs, measured with the widget's font metrics or
 * hints, against what the widget or its style offers, and appends one line built by line() when
 * the text falls short. screenshotFolder does not depend on the checks.
 */
#include "support/clippedtexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>

namespace {

// Names the widget by its objectName, or by its class name when that is empty, and turns newlines
// in the text into spaces so each report stays on one line.
QString line(const QWidget* widget, const QString& text, int needs, int has)
{
    return QStringLiteral("%1: \"%2\" (needs %3, has %4)")
        .arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                            : widget->objectName(),
             QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')))
        .arg(needs)
        .arg(has);
}

void checkLabel(const QLabel* label, QStringList& out)
{
    // A label whose width the layout ignores shows run-time data cut on purpose.
    if (label->text().isEmpty() || label->pixmap()
        || label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        return;
    // A wrapped label can only run out of height: heightForWidth gives the height its text needs
    // at the current width.
    if (label->wordWrap()) {
        const int needs = label->heightForWidth(label->width());
        if (needs > label->height())
            out << line(label, label->text(), needs, label->height());
        return;
    }
    // Unwrapped, only width matters; a hint of 120 against a width of 100 reports "needs 120, has
    // 100".
    const int needs = label->sizeHint().width();
    if (label->width() < needs)
        out << line(label, label->text(), needs, label->width());
}

void checkButton(const QAbstractButton* button, QStringList& out)
{
    if (button->text().isEmpty())
        return;
    // Check boxes and radio buttons compare their whole size hint against their whole width.
    int needs = button->sizeHint().width();
    int has = button->width();
    // A push button's hint holds generous margins: its text and icon must fit its contents.
    if (auto* push = qobject_cast<const QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        has = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
        // Mnemonic ampersands are not drawn, so "&Save" is measured as "Save"; an icon adds its
        // width plus 4 pixels of spacing.
        needs = push->fontMetrics().horizontalAdvance(QString(push->text()).remove(QLatin1Char('&')))
                + (push->icon().isNull() ? 0 : push->iconSize().width() + 4);
    }
    if (has < needs)
        out << line(button, button->text(), needs, has);
}

void checkGroupBox(const QGroupBox* box, QStringList& out)
{
    // Width is checked first, so a box that is both too narrow and too short is reported once, for
    // its width.
    const QSize needs = box->minimumSizeHint();
    if (box->width() < needs.width())
        out << line(box, box->title(), needs.width(), box->width());
    else if (box->height() < needs.height())
        out << line(box, box->title(), needs.height(), box->height()) + QStringLiteral(" in height");
}

void checkComboBox(const QComboBox* combo, QStringList& out)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    // The room is the style's edit field, with the option set to match the combo's editability and
    // frame so the field has the drawn size.
    const int has = combo->style()
                        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                        .width();
    // Every entry is measured, not only the current one, since any of them can be shown; empty
    // entries are never reported.
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        int needs = combo->fontMetrics().horizontalAdvance(text);
        if (!combo->itemIcon(i).isNull())
            needs += combo->iconSize().width() + 4;
        if (!text.isEmpty() && has < needs)
            out << line(combo, text, needs, has);
    }
}

void checkTabBar(const QTabBar* bar, QStringList& out)
{
    for (int i = 0; i < bar->count(); ++i) {
        const int has = bar->tabRect(i).width();
        // Each tab needs its text without ampersands plus the style's horizontal tab spacing.
        const int needs = bar->fontMetrics().horizontalAdvance(QString(bar->tabText(i)).remove(QLatin1Char('&')))
                          + 2 * bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2;
        if (has < needs)
            out << line(bar, bar->tabText(i), needs, has);
    }
}

} // namespace

QStringList clippedTexts(QWidget* root)
{
    QStringList out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : qAsConst(widgets)) {
        // isVisible is false while any ancestor is hidden, so the root must be shown for anything
        // to be reported.
        if (!widget->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            checkLabel(label, out);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            checkButton(button, out);
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            checkGroupBox(box, out);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            checkComboBox(combo, out);
        else if (auto* bar = qobject_cast<QTabBar*>(widget))
            checkTabBar(bar, out);
    }
    return out;
}

QString screenshotFolder(const QString& base)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return base;
    return QDir(base).filePath(QStringLiteral("xvfb"));
}
