#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

class Document;

// A job split by layers: layers "A", "B", "C", ... (as many as `layers`), each holding one
// small closed square; one copy, no frame, no segmentation, no marks, one-shot offset 0. With
// `stops` the job pauses between layers. Cutting values: speed 10, force 80, blade offset
// 0.25 mm, no offset correction, the job's own settings (not the plotter's).
void buildLayerJob(Document& document, int layers = 2, bool stops = true);

// The blocks the job layout gives for the Document, one entry per block as the sender pops it, generated with a
// one-shot offset of 0 into a Pipe of its own.
QList<QByteArray> generatedBlocks(Document& document, bool escapeSettings);
