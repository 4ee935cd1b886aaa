#include "support/jobrunfixture.h"

#include "model/document.h"
#include "output/pipe.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <QColor>
#include <QPointF>

#include <cmath>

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

void buildBenchmarkJob(Document& document)
{
    TreeBuilder build(document);
    build.layer(QStringLiteral("Ebene 1"));
    const int nodes = 60;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 400; ++i) {
        const QPointF centre(1.25 + 2.5 * (i % 20), 1.25 + 2.5 * (i / 20));
        build.object(QColor(i % 256, 0, 0)).subPath(true);
        for (int k = 0; k < nodes; ++k) {
            const double a0 = 2 * pi * k / nodes;
            const double a1 = 2 * pi * (k + 1) / nodes;
            const auto at = [&](double angle, double radius) {
                return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            };
            build.cubic(at(a0, 1.0), at(a0 + (a1 - a0) / 3, 1.02), at(a1 - (a1 - a0) / 3, 1.02),
                        at(a1, 1.0));
        }
    }
    document.UpdateJobSize();
    document._materialWidth = 600;
    document._materialHeight = 1000;
    document._copiesHorz = 10;
    document._copiesVert = 10;
    document._horzDistance = 5;
    document._vertDistance = 5;
    document._passes = 2;
    document._overcut = true;
    document._overcutDistance = 0.5;
    document._segmentation = true;
    document._segmentHeight = 200;
    document._selection = 2;
    jobfixture::setCuttingParameters(document);
}

QList<QByteArray> generatedBlocks(Document& document, bool escapeSettings)
{
    const double oneShot = document._oneShotYOffset;
    document._oneShotYOffset = 0.0;
    Pipe pipe;
    pipe.escapeSettings = escapeSettings;
    document.GenerateJob(&pipe);
    document._oneShotYOffset = oneShot;
    pipe.setFinished();
    QList<QByteArray> blocks;
    while (!(pipe.isFinished() && pipe.isEmpty())) {
        QByteArray block;
        pipe.pop(&block, 10000000);
        if (!block.isEmpty())
            blocks.append(block);
    }
    return blocks;
}
