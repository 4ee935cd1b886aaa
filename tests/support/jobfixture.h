#pragma once

// Documents for job-generation tests, built in code with exact sizes, and a readable listing
// of the blocks a job produced.

#include "output/pipe.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Document;

namespace jobfixture {

// The cutting parameters of the fixtures: speed 10, force 80, blade offset 0.25 mm, offset
// correction 0, 1 pass, quality 0.
void setCuttingParameters(Document& d);

// Sets the exact artwork size and the natural and job sizes as given.
void setSizes(Document& d, double artworkWidth, double artworkHeight, int naturalWidth,
              int naturalHeight, int jobWidth, int jobHeight);

// Appends a cut-enabled layer holding one object with the closed square (x, y)..(x+10, y+10).
void addSquareLayer(Document& d, const QString& name, bool selected = false);

// Fixture S: material 100 x 200, one layer with the 10 mm square, every size 10, proportional,
// location 1, the cutting parameters above, everything else at its initial value.
void fixtureS(Document& d);

// Fixture D: a closed line-and-curve shape on material 300 x 500, manual placement 20 / 30,
// speed 30, force 120.
void fixtureD(Document& d);

// Fixture M: the square on material 300 x 500 with 2 x 3 copies, gaps 5, and registration
// marks found (X 180.5, Y 250.25, mark length 20, thickness 0.5, Y length -20).
void fixtureM(Document& d);

// One line per block: "[pause,segment,(a,b,c,d)] text" with F/T and "<ESC>" for 0x1B.
QString blockLine(const Pipe::BlockState& block);
QStringList blockLines(const QVector<Pipe::BlockState>& blocks);

// Runs the job layout into a fresh Pipe and lists its blocks; message gets the result.
QStringList generateBlocks(Document& d, bool escapeSettings = false, QString* message = nullptr);

} // namespace jobfixture
