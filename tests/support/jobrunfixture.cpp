/*
 * Builds layered test jobs in a Document and runs them through the job generator. buildLayerJob
 * adds one small square per layer and fixes the material and cutting values. generatedBlocks
 * generates the job into a Pipe of its own and drains it into a list.
 */
#include "support/jobrunfixture.h"

#include "model/document.h"
#include "output/pipe.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <QColor>

void buildLayerJob(Document& document, int layers, bool stops)
{
    TreeBuilder build(document);
    for (int i = 0; i < layers; ++i) {
        build.layer(QString(QLatin1Char(char('A' + i))))
            .object(QColor(10 * i, 0, 0))
            .rectangle(4 * i, 0, 4 * i + 3, 3);
    }
    document.UpdateJobSize();
    document._materialWidth = 600;
    document._materialHeight = 1000;
    document._selection = 2;
    document._stopBetweenLayers = stops;
    jobfixture::setCuttingParameters(document);
    document._oneShotYOffset = 0.0;
}

QList<QByteArray> generatedBlocks(Document& document, bool escapeSettings)
{
    // The caller's one-shot offset is set aside for generation and put back afterwards.
    const double oneShot = document._oneShotYOffset;
    document._oneShotYOffset = 0.0;
    Pipe pipe;
    pipe.escapeSettings = escapeSettings;
    document.GenerateJob(&pipe);
    document._oneShotYOffset = oneShot;
    pipe.setFinished();
    QList<QByteArray> blocks;
    // Finished is set before draining, so the loop ends once the pipe is empty; empty pops are
    // dropped.
    while (!(pipe.isFinished() && pipe.isEmpty())) {
        QByteArray block;
        pipe.pop(&block, 10000000);
        if (!block.isEmpty())
            blocks.append(block);
    }
    return blocks;
}
