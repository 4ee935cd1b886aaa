/*
 * Stores the Document's selection, runs a modal StatusDialog for the plotter, then deletes it.
 */
#include "app/plotstart.h"

#include "model/document.h"
#include "output/jobrun/statusdialog.h"

void startPlot(Document* document, Plotter* plotter)
{
    if (!plotter)
        return;
    document->SaveSelection();
    auto* dialog = new StatusDialog(document, plotter, nullptr);
    dialog->exec();
    delete dialog;
}
