/*
 * Pins job generation on fixture S. Golden rows from jobGoldens must give exactly their block
 * lists with no message, and automatic placement is read back from the per-block values a Pipe
 * keeps. A zero-width material must be refused without output, draining must join the blocks in
 * order, and curve step counts must follow a changed curve. Each test builds its own Document, so
 * no state carries between them.
 */
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvsubpath.h"
#include "output/jobdump.h"
#include "output/pipe.h"
#include "support/jobfixture.h"
#include "support/jobgoldens.h"

#include <QLoggingCategory>
#include <QtTest>

#include <functional>

using namespace jobfixture;

namespace {

// Initialisation that a drained job begins with, once, before the first layer.
const QString Init = QStringLiteral("IN;VS10;FS80;AS0.2;TO0.250;SP1;");
// Square between plotter units 1 and 400 that fixture S cuts, and that addSquareLayer's layer cuts
// too, ending with the pen up.
const QString E1Square = QStringLiteral("PU400,400;PD400,1;PD1,1;PD1,400;PD400,400;PU;");

} // namespace

using Setup = std::function<void(Document&)>;
Q_DECLARE_METATYPE(Setup)

class TestJobLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    void goldens_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QStringList>("expected");
        // Each golden bundles its setup, its escape flag and its expected blocks.
        for (const JobGolden& golden : jobGoldens())
            QTest::newRow(qPrintable(golden.name)) << golden.setup << golden.escape
                                                   << golden.blocks;
    }

    void goldens()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, escape);
        QFETCH(QStringList, expected);

        Document d;
        fixtureS(d);
        setup(d);
        // Preset to a non-empty text, so the comparison proves generateBlocks clears the message
        // on success.
        QString message = QStringLiteral("unset");
        const QStringList blocks = generateBlocks(d, escape, &message);
        QCOMPARE(message, QString());
        // Logs each differing block separately before the whole-list comparison, which alone would
        // not say where the lists part.
        if (blocks != expected) {
            for (int i = 0; i < qMax(blocks.size(), expected.size()); ++i) {
                const QString a = blocks.value(i), e = expected.value(i);
                if (a != e)
                    qWarning().noquote() << "block" << i << "\n actual:   " << a
                                         << "\n expected: " << e;
            }
        }
        QCOMPARE(blocks, expected);
        QCOMPARE(d._oneShotYOffset, 0.0);
    }

    void automaticPlacement_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("ints");
        QTest::newRow("5") << 5 << QStringList{"0,0,0,0", "0,1,0,0", "0,2,0,0", "0,0,1,0",
                                               "0,1,1,0"};
        QTest::newRow("6") << 6 << QStringList{"0,0,0,0", "0,1,0,0", "0,2,0,0", "0,0,1,0",
                                               "0,1,1,0", "0,2,1,0"};
    }

    void automaticPlacement()
    {
        QFETCH(int, count);
        QFETCH(QStringList, ints);
        Document d;
        fixtureS(d);
        d._materialWidth = 40;
        d._horzDistance = d._vertDistance = 5;
        d._autoPlacement = true;
        d._copiesCount = count;
        Pipe pipe;
        d.GenerateJob(&pipe);
        QStringList actual;
        // Blocks with a negative segment are skipped; the second value runs 0 to 2 before the
        // third steps to 1, so five copies fill a row of three and two of the next.
        for (const Pipe::BlockState& b : pipe.snapshot()) {
            if (b.segment >= 0)
                actual << QStringLiteral("%1,%2,%3,%4")
                              .arg(b.values[0])
                              .arg(b.values[1])
                              .arg(b.values[2])
                              .arg(b.values[3]);
        }
        QCOMPARE(actual, ints);
    }

    void refusedWhenMaterialTooSmall()
    {
        Document d;
        fixtureS(d);
        // A width of 0 triggers the refusal; the one-shot offset of 10 shows that a refused job
        // leaves it in place.
        d._materialWidth = 0;
        d._oneShotYOffset = 10;
        Pipe pipe;
        const QString message = d.GenerateJob(&pipe);
        QCOMPARE(message,
                 QStringLiteral("Die Materialgröße muss in beiden Richtungen mindestens 1 mm "
                                "betragen."));
        // Nothing is queued, yet the pipe is marked started.
        QVERIFY(pipe.isEmpty());
        QVERIFY(pipe.isStarted());
        QCOMPARE(d._oneShotYOffset, 10.0);
        QString dumped;
        // Draining a refused job yields no bytes and hands back the same message.
        QCOMPARE(generateAndDrain(d, false, &dumped), QByteArray());
        QCOMPARE(dumped, message);
    }

    void drainConcatenatesTheBlocks()
    {
        Document d;
        fixtureS(d);
        addSquareLayer(d, QStringLiteral("B"));
        d._stopBetweenLayers = true;
        QString message;
        const QByteArray all = generateAndDrain(d, false, &message);
        QVERIFY(message.isEmpty());
        // Init appears once; each layer then gives its square followed by PU;PU40,1;PU;.
        QCOMPARE(all, (Init + E1Square + "PU;PU40,1;PU;" + E1Square + "PU;PU40,1;PU;")
                          .toLatin1());
    }

    void lengthsAreMeasuredPerRun()
    {
        Document d;
        fixtureD(d);
        const QByteArray before = generateAndDrain(d, false, nullptr);
        // Node 1 of the first subpath of fixture D's first object is the curve; its control points
        // are moved to lengthen it.
        ZVNode* curve = d._layers[0]->objects()[0]->subPaths()[0]->nodes()[1];
        curve->setP1X(40);
        curve->setP2X(40);
        const QByteArray after = generateAndDrain(d, false, nullptr);
        // Steps are ceil(2 x length) clamped to 3..5000; for example a length of 20.6 gives
        // ceil(41.2) = 42 steps.
        const int steps = qBound(3, int(std::ceil(2 * curve->Length())), 5000);
        // The new count must differ from the old 42, or an unchanged count would not show that the
        // length is measured again.
        QVERIFY(steps != 42);
        // One PD for the line, one per curve step.
        QCOMPARE(before.count("PD"), 1 + 42);
        QCOMPARE(after.count("PD"), 1 + steps);
    }
};

QTEST_GUILESS_MAIN(TestJobLayout)
#include "tst_joblayout.moc"
