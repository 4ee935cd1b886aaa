/*
 * Builds the documents that job-generation tests run on by writing the Document's fields directly,
 * then renders a job's blocks as readable lines. fixtureM starts from fixtureS and overrides its
 * material and copies, and fixtureD adds a line-and-cubic path through TreeBuilder. generateBlocks
 * runs GenerateJob into a fresh Pipe, so no blocks from an earlier run carry over, and lists what
 * the Pipe snapshot holds.
 */
#include "support/jobfixture.h"

#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvobject.h"
#include "support/treebuilder.h"

namespace jobfixture {

void setCuttingParameters(Document& d)
{
    d._speed = 10;
    d._force = 80;
    d._bladeOffset = 0.25;
    d._offsetCorrection = 0.0;
    d._passes = 1;
    d._quality = 0;
}

void setSizes(Document& d, double artworkWidth, double artworkHeight, int naturalWidth,
              int naturalHeight, int jobWidth, int jobHeight)
{
    d._artworkWidth = artworkWidth;
    d._artworkHeight = artworkHeight;
    d._naturalWidth = naturalWidth;
    d._naturalHeight = naturalHeight;
    d._jobWidth = jobWidth;
    d._jobHeight = jobHeight;
}

void addSquareLayer(Document& d, const QString& name, bool selected)
{
    TreeBuilder builder(d);
    builder.layer(name).object(Qt::black).rectangle(0, 0, 10, 10);
    // currentObject() is the object made by the object() call just above, so only the new square's
    // selection changes.
    builder.currentObject()->setIsSelected(selected);
}

void fixtureS(Document& d)
{
    d._materialWidth = 100;
    d._materialHeight = 200;
    addSquareLayer(d, QStringLiteral("A"));
    setSizes(d, 10, 10, 10, 10, 10, 10);
    d._proportional = true;
    d._location = 1;
    setCuttingParameters(d);
}

void fixtureD(Document& d)
{
    d._materialWidth = 300;
    d._materialHeight = 500;
    TreeBuilder builder(d);
    builder.layer(QStringLiteral("A")).object(Qt::black).subPath(true);
    builder.straight(QPointF(0, 0), QPointF(0, 10.7));
    builder.cubic(QPointF(0, 10.7), QPointF(10.3, 10.7), QPointF(10.3, 0), QPointF(0, 0));
    setSizes(d, 7.725, 10.7, 8, 11, 8, 11);
    d._proportional = true;
    d._location = 0;
    d._positionRight = 20;
    d._positionBottom = 30;
    setCuttingParameters(d);
    d._speed = 30;
    d._force = 120;
}

void fixtureM(Document& d)
{
    fixtureS(d);
    d._materialWidth = 300;
    d._materialHeight = 500;
    d._copiesHorz = 2;
    d._copiesVert = 3;
    d._horzDistance = 5;
    d._vertDistance = 5;
    d._usePassermarks = true;
    d._passerFound = true;
    d._passerXDistance = 180.5;
    d._passerYDistance = 250.25;
    d._passerMarkLength = 20;
    d._passerThickness = 0.5;
    d._passerYLength = -20;
}

// fromLatin1 maps each byte to one character, and the escape byte becomes "<ESC>" so the line
// stays printable. Segment and values print as plain integers, so a closing block shows as
// "[F,-1,(-1,-1,-1,-1)]".
QString blockLine(const Pipe::BlockState& block)
{
    QString text = QString::fromLatin1(block.bytes);
    text.replace(QChar(0x1b), QStringLiteral("<ESC>"));
    return QStringLiteral("[%1,%2,(%3,%4,%5,%6)] %7")
        .arg(block.pause ? QStringLiteral("T") : QStringLiteral("F"))
        .arg(QString::number(block.segment), QString::number(block.values[0]),
             QString::number(block.values[1]), QString::number(block.values[2]),
             QString::number(block.values[3]), text);
}

QStringList blockLines(const QVector<Pipe::BlockState>& blocks)
{
    QStringList lines;
    for (const Pipe::BlockState& block : blocks)
        lines << blockLine(block);
    return lines;
}

// The listing is taken from the Pipe after GenerateJob returns. The returned message is dropped
// when message is null.
QStringList generateBlocks(Document& d, bool escapeSettings, QString* message)
{
    Pipe pipe;
    pipe.escapeSettings = escapeSettings;
    const QString result = d.GenerateJob(&pipe);
    if (message)
        *message = result;
    return blockLines(pipe.snapshot());
}

} // namespace jobfixture
