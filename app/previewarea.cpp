/*
 * Lays out the preview, its two rulers and its two scroll bars in one grid over a group box, and
 * gives the preview its document and the widgets it will drive.
 */
#include "app/previewarea.h"

#include "app/preview.h"
#include "app/ruler.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QWidget>

Preview* buildPreviewArea(QWidget* groupBox, Document* document)
{
    auto* grid = new QGridLayout(groupBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);

    auto* preview = new Preview(groupBox);
    preview->setDocument(document);
    auto* horizontalRuler = new Ruler;
    horizontalRuler->setFixedHeight(25);
    auto* verticalRuler = new Ruler;
    verticalRuler->setFixedWidth(25);
    auto* verticalBar = new QScrollBar(Qt::Vertical);
    auto* horizontalBar = new QScrollBar(Qt::Horizontal);

    grid->addWidget(preview, 1, 1);
    grid->addWidget(horizontalRuler, 0, 1);
    grid->addWidget(verticalRuler, 1, 0);
    grid->addWidget(verticalBar, 1, 2);
    grid->addWidget(horizontalBar, 2, 1);

    // This comes after every addWidget, so the bars and rulers the preview receives already belong
    // to groupBox through the grid, and the caller never deletes them.
    preview->setScrollBarsAndRulers(horizontalBar, verticalBar, horizontalRuler, verticalRuler);
    return preview;
}
