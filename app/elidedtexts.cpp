#include "app/elidedtexts.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLayout>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QToolTip>

namespace {

// The widgets' own style options, as their paint events build them.
struct ComboAccess : QComboBox {
    using QComboBox::initStyleOption;
};
struct GroupAccess : QGroupBox {
    using QGroupBox::initStyleOption;
};

// Shortest width a name box asks for, in characters: the layout gives it more where it has room.
constexpr int kNameBoxCharacters = 12;
// Longest name in a message, in characters.
constexpr int kMessageNameCharacters = 40;

QStyleOptionComboBox comboOption(const QComboBox* box)
{
    QStyleOptionComboBox option;
    void (QComboBox::*init)(QStyleOptionComboBox*) const = &ComboAccess::initStyleOption;
    (box->*init)(&option);
    return option;
}

QStyleOptionGroupBox groupOption(const QGroupBox* box)
{
    QStyleOptionGroupBox option;
    void (QGroupBox::*init)(QStyleOptionGroupBox*) const = &GroupAccess::initStyleOption;
    (box->*init)(&option);
    return option;
}

// Width for the current entry's text in the box's edit field (as the style draws the label).
int comboTextRoom(const QComboBox* box, const QStyleOptionComboBox& option)
{
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    int room = field.width() - 2;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return room;
}

// Width for the title's text: the box's width less the margins the style puts around the label.
int titleRoom(const QGroupBox* box, const QStyleOptionGroupBox& option)
{
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                     QStyle::SC_GroupBoxLabel, box);
    const int padding = label.width() - box->fontMetrics().horizontalAdvance(option.text);
    return box->width() - 2 * qMax(0, label.left()) - qMax(0, padding);
}

// The width a group's contents ask for, leaving its title out.
int contentsWidth(const QGroupBox* box)
{
    const QLayout* layout = box->layout();
    return layout ? qMax(layout->totalSizeHint().width(), layout->totalMinimumSize().width()) : 0;
}

// The current entry's text as the box shows it.
QString comboShown(const QComboBox* box, const QStyleOptionComboBox& option)
{
    return box->fontMetrics().elidedText(option.currentText, Qt::ElideRight, comboTextRoom(box, option));
}

// Paints, sizes and explains the widget it is a child of.
class Elider : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QComboBox*>(watched))
            return comboEvent(box, event);
        if (auto* box = qobject_cast<QGroupBox*>(watched))
            return groupEvent(box, event);
        return false;
    }

private:
    static bool comboEvent(QComboBox* box, QEvent* event)
    {
        if (event->type() == QEvent::Paint) {
            // As QComboBox paints itself, with the text cut to the field.
            QStylePainter painter(box);
            painter.setPen(box->palette().color(QPalette::Text));
            QStyleOptionComboBox option = comboOption(box);
            painter.drawComplexControl(QStyle::CC_ComboBox, option);
            if (box->currentIndex() < 0 && !box->placeholderText().isEmpty()) {
                option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
                option.currentText = box->placeholderText();
            }
            option.currentText = comboShown(box, option);
            painter.drawControl(QStyle::CE_ComboBoxLabel, option);
            return true;
        }
        if (event->type() == QEvent::ToolTip) {
            QStyleOptionComboBox option = comboOption(box);
            if (comboShown(box, option) == option.currentText)
                return false;
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), box->currentText(), box);
            return true;
        }
        return false;
    }

    static bool groupEvent(QGroupBox* box, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::LayoutRequest:
            // The contents changed: the group is as wide as they ask, whatever its title.
            box->setMinimumWidth(contentsWidth(box));
            return false;
        case QEvent::Paint: {
            QStylePainter painter(box);
            QStyleOptionGroupBox option = groupOption(box);
            option.text = box->fontMetrics().elidedText(option.text, Qt::ElideRight, titleRoom(box, option));
            painter.drawComplexControl(QStyle::CC_GroupBox, option);
            return true;
        }
        case QEvent::ToolTip: {
            const QStyleOptionGroupBox option = groupOption(box);
            const int room = titleRoom(box, option);
            if (box->fontMetrics().horizontalAdvance(option.text) <= room)
                return false;
            auto* help = static_cast<QHelpEvent*>(event);
            const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                             QStyle::SC_GroupBoxLabel, box);
            if (!label.contains(help->pos()))
                return false;
            QToolTip::showText(help->globalPos(), box->title(), box);
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

void elideCurrentEntry(QComboBox* box)
{
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kNameBoxCharacters);
    box->installEventFilter(new Elider(box));
}

void elideTitle(QGroupBox* box)
{
    QSizePolicy policy = box->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    box->setSizePolicy(policy);
    box->setMinimumWidth(contentsWidth(box));
    box->installEventFilter(new Elider(box));
}

QString elidedName(const QString& name, const QWidget* widget)
{
    const QFontMetrics& metrics = widget->fontMetrics();
    return metrics.elidedText(name, Qt::ElideMiddle, kMessageNameCharacters * metrics.averageCharWidth());
}
