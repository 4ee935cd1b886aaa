/*
 * Returns the plotter templates of the presets singleton when its header is present at build time
 * and an instance exists; otherwise it returns an empty list.
 */
#include "output/plotter.h"

#if __has_include("model/zolvanepresets.h")
#include "model/zolvanepresets.h"
#define ZOLVANE_HAS_PRESETS 1
#endif

QList<PlotterTemplate*> presetPlotterTemplates()
{
#ifdef ZOLVANE_HAS_PRESETS
    if (ZolvanePresets* presets = ZolvanePresets::instance())
        return *presets->plotterTemplates();
#endif
    return {};
}
