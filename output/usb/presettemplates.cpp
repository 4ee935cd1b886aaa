/*
 * Copies the preset singleton's template list, or returns empty without a singleton.
 */
#include "output/usb/plotter.h"

#include "model/zolvanepresets.h"

QList<PlotterTemplate*> presetPlotterTemplates()
{
    ZolvanePresets* presets = ZolvanePresets::instance();
    return presets ? *presets->plotterTemplates() : QList<PlotterTemplate*>();
}
