#pragma once

#include <QString>

class QComboBox;
class QGroupBox;
class QWidget;

// Names that users and devices choose (materials, plotters) can be of any length; the widgets
// that show them keep the width the rest of the window gives them and cut a name that does not
// fit at its end with "…". The whole name is the tooltip of the cut text.

// The box's width no longer follows its entries; the current entry is drawn cut where it does
// not fit. The open list still shows every entry whole, as wide as the screen allows.
void elideCurrentEntry(QComboBox* box);

// The group's width follows its contents only, not its title; the title is drawn cut where it
// does not fit. title() keeps the whole text.
void elideTitle(QGroupBox* box);

// name for a message text: cut in the middle to the width of 40 average characters of widget's
// font, so that the message box wraps its text around it; as it is when it fits.
QString elidedName(const QString& name, const QWidget* widget);
