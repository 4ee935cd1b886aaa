#pragma once

#include <QColor>
#include <QString>

// One collected SVG path element.
struct SvgPathRecord
{
    QString d;                                  // the element's d attribute, empty when missing
    QColor fill = QColor::fromRgb(255, 255, 255);   // from the style attribute; white when none
};

// Whether an "inkscape:version" value names a version before 0.92, whose user units are
// 1/3.54331 mm.
bool isOldInkscapeVersion(const QString& version);
