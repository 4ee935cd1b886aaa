/*
 * Decides the escape-sequence case by substring tests on the lower-cased plotter name.
 */
#include "output/usb/escapesettings.h"

bool useEscapeSettings(const QString& plotterName)
{
    const QString name = plotterName.toLower();
    return (name.contains(QLatin1String("vantor")) && !name.contains(QLatin1String("pro")))
           || name.contains(QLatin1String("ferrel"));
}
