#pragma once

#include <QColor>
#include <QString>

// One collected SVG path element.
struct SvgPathRecord
{
    QString d;                                  // the element's d attribute, empty when missing
    QColor fill = QColor::fromRgb(255, 255, 255);   // from the style attribute; white when none
    bool selected = false;                      // marked as selected in the drawing program
};

// The namespace of the extension's own attributes in a hand-over file; a path element carrying
// selected="1" in it was selected in the drawing program.
inline const char kHandoverNamespace[] = "urn:zolvane:handover:1";

// Whether an "inkscape:version" value names a version before 0.92, whose user units are
// 1/3.54331 mm.
bool isOldInkscapeVersion(const QString& version);
