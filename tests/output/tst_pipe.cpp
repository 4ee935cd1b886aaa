/*
 * Exercises Pipe, the queue that carries command Blocks from a producer to a consumer, and
 * Block::take, which moves the bytes up to the last ';' within a byte limit. pop appends such a
 * prefix to the caller's array and drops a head block that has no separator within the limit. It
 * applies a block's pause flag and segment only when the block's last piece leaves. pop blocks on
 * an empty unfinished pipe until push or setFinished, so threaded cases run through Runner with a
 * time guard. snapshot exposes the queued BlockStates for comparison with plain reference scans.
 */
#include "output/pipe.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Ten seconds of waiting count as a hang; the cases then release the pipe and fail instead of
// blocking the whole run.
constexpr int kHangGuardMs = 10000;

struct BlockDef
{
    QString text;
    bool pause;
    int segment;
};

// The pipe deletes the blocks it is given, as destroyingThePipeDestroysItsBlocks shows; the four
// trailing values are -1 here.
Block* makeBlock(const BlockDef& def)
{
    return new Block(def.text, def.pause, def.segment, -1, -1, -1, -1);
}

// One pop's expected state: the whole output array after it and the pipe's flags.
struct PopResult
{
    QByteArray out;
    bool pause;
    int lastSegment;
    // isEmpty after the pop, true once the last block has been sent or dropped.
    bool empty;
};

// Runs a function on its own thread; the destructor waits with a guard against hangs.
class Runner : public QThread
{
public:
    explicit Runner(std::function<void()> body) : _body(std::move(body)) {}
    // wait(ms) returns false on timeout and leaves the thread running; destroying a running
    // QThread is fatal, so callers must release and join it before the Runner goes out of scope.
    bool finishWithin(int ms) { return wait(ms); }

protected:
    void run() override { _body(); }

private:
    std::function<void()> _body;
};

// The reference answer of nextSegment: a plain scan from head to tail.
int scanNextSegment(const QVector<Pipe::BlockState>& queue, int lastSegment)
{
    // Returns the first segment above lastSegment in queue order, not the largest: with 0, 2, 1
    // queued and lastSegment 0 it gives 2.
    for (const Pipe::BlockState& state : queue) {
        if (state.segment > lastSegment)
            return state.segment;
    }
    // 0 stands for no next segment, matching nextSegment on an empty pipe.
    return 0;
}

} // namespace

// Registering the vector types lets them serve as QTest data columns.
Q_DECLARE_METATYPE(QVector<BlockDef>)
Q_DECLARE_METATYPE(QVector<PopResult>)

class TestPipe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    void blockTake_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("taken");
        QTest::addColumn<QByteArray>("left");

        // The last ';' within 100 bytes is at index 11, so 12 bytes go to out and "xx" stays in
        // the block.
        QTest::newRow("up to last separator") << "PU1,1;PD2,2;xx" << 100 << 12
                                              << QByteArray("PU1,1;PD2,2;") << QByteArray("xx");
        // Within 11 bytes the last ';' is at index 5: 6 bytes are taken and "PD2,2;xx" stays,
        // although its ';' lies inside the text.
        QTest::newRow("within the limit") << "PU1,1;PD2,2;xx" << 11 << 6
                                          << QByteArray("PU1,1;") << QByteArray("PD2,2;xx");
        // A limit of 0 or below, a missing separator and an empty block all return -1 and leave
        // both arrays as they were.
        QTest::newRow("limit 0") << "PU1,1;" << 0 << -1 << QByteArray() << QByteArray("PU1,1;");
        QTest::newRow("negative limit") << "PU1,1;" << -5 << -1 << QByteArray()
                                        << QByteArray("PU1,1;");
        QTest::newRow("no separator") << "xx" << 100 << -1 << QByteArray() << QByteArray("xx");
        QTest::newRow("empty") << "" << 100 << -1 << QByteArray() << QByteArray();
    }

    void blockTake()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, result);
        QFETCH(QByteArray, taken);
        QFETCH(QByteArray, left);

        Block block(text, false, 0, -1, -1, -1, -1);
        // A non-empty out shows that take appends rather than replaces.
        QByteArray out("prefix:");
        QCOMPARE(block.take(&out, limit), result);
        QCOMPARE(out, QByteArray("prefix:") + taken);
        QCOMPARE(block.bytes(), left);
        QCOMPARE(block.isEmpty(), left.isEmpty());
    }

    void blockConversion()
    {
        // Text becomes one byte per character: ü and ÿ keep their Latin-1 values 0xFC and 0xFF,
        // while the €, which has none, is expected as a zero byte; the explicit length 5 keeps
        // that zero inside the expected array.
        Block block(QStringLiteral("a\u00fc\u20ac\u00ff;"), true, 4, 1, 2, 3, 5);
        QCOMPARE(block.bytes(), QByteArray("a\xfc\x00\xff;", 5));
        QVERIFY(block.isPause());
        QCOMPARE(block.segment(), 4);
        QCOMPARE(block.value1(), 1);
        QCOMPARE(block.value2(), 2);
        QCOMPARE(block.value3(), 3);
        QCOMPARE(block.value4(), 5);
    }

    void popSequence_data()
    {
        QTest::addColumn<QVector<BlockDef>>("blocks");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QVector<PopResult>>("pops");

        QTest::newRow("two pops concatenate")
            << QVector<BlockDef>{{"PU1,1;", false, 0}, {"PD2,2;", false, 1}} << 100
            << QVector<PopResult>{{"PU1,1;", false, 0, false}, {"PU1,1;PD2,2;", false, 1, true}};
        // A block with no ';' sends nothing but is still removed, and its pause and segment still
        // take effect.
        QTest::newRow("no separator: dropped, flags updated")
            << QVector<BlockDef>{{"xxxx", true, 2}} << 100
            << QVector<PopResult>{{"", true, 2, true}};
        // A segment of -1 leaves lastSegment at the value the block before set.
        QTest::newRow("closing segment keeps lastSegment")
            << QVector<BlockDef>{{"A;", false, 3}, {"B;", false, -1}} << 100
            << QVector<PopResult>{{"A;", false, 3, false}, {"A;B;", false, 3, true}};
        // At limit 5 each pop takes one command; lastSegment stays 0 and pause false until "CC;",
        // the last piece, brings the block's true and 3.
        QTest::newRow("split block: flags with the last piece")
            << QVector<BlockDef>{{"AAA;BBB;CC;", true, 3}} << 5
            << QVector<PopResult>{{"AAA;", false, 0, false},
                                  {"AAA;BBB;", false, 0, false},
                                  {"AAA;BBB;CC;", true, 3, true}};
        // A piece that is not its block's last reports no pause, so "AAA;" clears the pause set by
        // "P;", while lastSegment waits for "BBB;".
        QTest::newRow("pause cleared by the first piece of a split block")
            << QVector<BlockDef>{{"P;", true, 1}, {"AAA;BBB;", false, 2}} << 5
            << QVector<PopResult>{{"P;", true, 1, false},
                                  {"P;AAA;", false, 1, false},
                                  {"P;AAA;BBB;", false, 2, true}};
        QTest::newRow("trailing bytes without separator dropped")
            << QVector<BlockDef>{{"AAA;BB", false, 1}} << 100
            << QVector<PopResult>{{"AAA;", false, 1, true}};
        QTest::newRow("no separator within the limit")
            << QVector<BlockDef>{{"AAAA;", true, 4}} << 3
            << QVector<PopResult>{{"", true, 4, true}};
        // After "A;" the remainder "BBBBBB;" has no ';' within 3 bytes, so it is dropped and the
        // block's segment 1 applies with out unchanged.
        QTest::newRow("rest without separator within the next limit")
            << QVector<BlockDef>{{"A;BBBBBB;", false, 1}} << 3
            << QVector<PopResult>{{"A;", false, 0, false}, {"A;", false, 1, true}};
    }

    void popSequence()
    {
        QFETCH(QVector<BlockDef>, blocks);
        QFETCH(int, limit);
        QFETCH(QVector<PopResult>, pops);

        Pipe pipe;
        for (const BlockDef& def : blocks)
            pipe.push(makeBlock(def));
        // Finishing lets the last pops return instead of blocking once the queue runs dry.
        pipe.setFinished();
        QByteArray out;
        for (int i = 0; i < pops.size(); ++i) {
            pipe.pop(&out, limit);
            QCOMPARE(out, pops[i].out);
            QCOMPARE(pipe.isPause(), pops[i].pause);
            QCOMPARE(pipe.lastSegment(), pops[i].lastSegment);
            QCOMPARE(pipe.isEmpty(), pops[i].empty);
        }
        QVERIFY(pipe.isEmpty());
    }

    void popOnFinishedEmptyPipeChangesNothing()
    {
        Pipe pipe;
        pipe.push(new Block(QStringLiteral("PU1,1;"), true, 5, -1, -1, -1, -1));
        pipe.setFinished();
        QByteArray out;
        pipe.pop(&out, 100);
        // This pop finds the pipe finished and empty; it returns at once and leaves out, pause and
        // lastSegment as the first pop set them.
        pipe.pop(&out, 100);
        QCOMPARE(out, QByteArray("PU1,1;"));
        QVERIFY(pipe.isPause());
        QCOMPARE(pipe.lastSegment(), 5);
        QVERIFY(pipe.isFinished());
        // Only setStarted sets the started flag; finishing does not.
        QVERIFY(!pipe.isStarted());
    }

    void flagsOnlyGoUp()
    {
        Pipe pipe;
        // The setters take no argument, so only the step from false to true can be checked;
        // escapeSettings is a plain field that starts false.
        QVERIFY(!pipe.stopBetweenLayers());
        pipe.setStopBetweenLayers();
        pipe.setStarted();
        QVERIFY(pipe.stopBetweenLayers());
        QVERIFY(pipe.isStarted());
        QVERIFY(!pipe.isFinished());
        QVERIFY(!pipe.escapeSettings);
    }

    void nextSegment()
    {
        Pipe pipe;
        // lastSegment starts at 0, so an empty pipe gives 0.
        QCOMPARE(pipe.nextSegment(), 0);
        pipe.push(new Block(QStringLiteral("A;"), false, 0, -1, -1, -1, -1));
        pipe.push(new Block(QStringLiteral("B;"), false, 2, -1, -1, -1, -1));
        pipe.push(new Block(QStringLiteral("C;"), false, 1, -1, -1, -1, -1));
        QCOMPARE(pipe.nextSegment(), 2);
        QByteArray out;
        // The two pops send "A;" and "B;", raising lastSegment to 2.
        pipe.pop(&out, 100);
        pipe.pop(&out, 100);
        QCOMPARE(pipe.lastSegment(), 2);
        QCOMPARE(pipe.nextSegment(), 0);   // the queued 1 is not above 2
    }

    void largeBlockIsSentInPieces()
    {
        QString text;
        text.reserve(10200000);
        // 1,700,000 six-byte commands make 10,200,000 bytes, more than one pop's limit of
        // 10,000,000.
        for (int i = 0; i < 1700000; ++i)
            text += QLatin1String("PD1,1;");
        Pipe pipe;
        pipe.push(new Block(text, false, 7, -1, -1, -1, -1));
        pipe.setFinished();

        QByteArray out;
        pipe.pop(&out, 10000000);
        // The last ';' within 10,000,000 bytes ends command 1,666,666, so 6 * 1,666,666 =
        // 9,999,996 bytes are sent and segment 7 waits for the rest.
        QCOMPARE(out.size(), 9999996);
        QVERIFY(!pipe.isEmpty());
        QCOMPARE(pipe.lastSegment(), 0);
        pipe.pop(&out, 10000000);
        // The second pop takes the remaining 200,004 bytes and applies segment 7.
        QCOMPARE(out.size(), 10200000);
        QVERIFY(pipe.isEmpty());
        QCOMPARE(pipe.lastSegment(), 7);
        QCOMPARE(out, text.toLatin1());
    }

    void destroyingThePipeDestroysItsBlocks()
    {
        int destroyed = 0;
        {
            Pipe pipe;
            for (int i = 0; i < 3; ++i) {
                auto* block = new Block(QStringLiteral("PU1,1;PD"), false, i, -1, -1, -1, -1);
                // Counting destroyed signals shows when the pipe deletes each block.
                connect(block, &QObject::destroyed, [&destroyed] { ++destroyed; });
                pipe.push(block);
            }
            pipe.setFinished();
            QByteArray out;
            pipe.pop(&out, 3);   // no separator within 3 bytes: the head block is dropped
            QCOMPARE(destroyed, 1);
            pipe.pop(&out, 100);   // the next one is sent; its trailing "PD" is dropped
            QCOMPARE(destroyed, 2);
            QCOMPARE(out, QByteArray("PU1,1;"));
        }
        // The third block was never popped, so the pipe's destructor deleted it.
        QCOMPARE(destroyed, 3);
    }

    void blockingPopReleasedByPush()
    {
        Pipe pipe;
        QByteArray out;
        Runner consumer([&] { pipe.pop(&out, 100); });
        // Whether the consumer's pop starts before or after the push, it must return with the
        // pushed block.
        consumer.start();
        pipe.push(new Block(QStringLiteral("PU1,1;"), false, 1, -1, -1, -1, -1));
        // On timeout setFinished releases the blocked pop and wait() joins the thread before the
        // case fails, so the Runner is never destroyed while running.
        if (!consumer.finishWithin(kHangGuardMs)) {
            pipe.setFinished();
            consumer.wait();
            QFAIL("pop was not released by push");
        }
        QCOMPARE(out, QByteArray("PU1,1;"));
        QCOMPARE(pipe.lastSegment(), 1);
    }

    void blockingPopReleasedByFinish()
    {
        Pipe pipe;
        // The "x" shows that a pop released by setFinished appends nothing.
        QByteArray out("x");
        Runner consumer([&] { pipe.pop(&out, 100); });
        consumer.start();
        pipe.setFinished();
        QVERIFY2(consumer.finishWithin(kHangGuardMs), "pop was not released by setFinished");
        QCOMPARE(out, QByteArray("x"));
        QVERIFY(pipe.isEmpty());
    }

    void producerAndConsumer()
    {
        // Fixed seeds make the random blocks and pop limits the same on every run.
        QRandomGenerator random(4711);
        static const char* const commands[] = {"PU", "PD", "IW", "PR"};
        QVector<QString> texts;
        QVector<int> segments;
        QByteArray expected;
        for (int i = 0; i < 10000; ++i) {
            QString text;
            // Each block gets 0 to 3 commands of at most six bytes, such as "PU999;".
            const int parts = random.bounded(0, 4);
            for (int p = 0; p < parts; ++p)
                text += QLatin1String(commands[random.bounded(4)])
                        + QString::number(random.bounded(1000)) + QLatin1Char(';');
            if (random.bounded(3) == 0)
                text += QLatin1String("PD7");   // trailing bytes without separator
            texts.append(text);
            segments.append(random.bounded(-1, 8));
            // The expected stream is each block's text up to its last ';'; a block without one
            // adds nothing.
            expected += text.left(text.lastIndexOf(QLatin1Char(';')) + 1).toLatin1();
        }

        Pipe pipe;
        Runner producer([&] {
            for (int i = 0; i < texts.size(); ++i)
                pipe.push(new Block(texts[i], false, segments[i], -1, -1, -1, -1));
            pipe.setStarted();
            pipe.setFinished();
        });
        QByteArray out;
        // Limits of 20 to 39 always hold a whole six-byte command, so no block with a ';' is
        // dropped for lack of a separator within the limit.
        QRandomGenerator limits(99);
        Runner consumer([&] {
            // A pop that starts just as the producer finishes still returns, because pop does not
            // block on a finished empty pipe.
            while (!(pipe.isFinished() && pipe.isEmpty()))
                pipe.pop(&out, limits.bounded(20, 40));
        });
        producer.start();
        consumer.start();
        // If the producer hangs, setFinished releases the consumer so both threads can be joined
        // before the case fails.
        const bool producerDone = producer.finishWithin(kHangGuardMs);
        if (!producerDone)
            pipe.setFinished();
        const bool consumerDone = consumer.finishWithin(kHangGuardMs);
        producer.wait();
        if (!consumerDone) {
            pipe.setFinished();
            consumer.wait();
        }
        QVERIFY2(producerDone && consumerDone, "threads hung");
        QCOMPARE(out, expected);
        QVERIFY(pipe.isStarted());
    }

    // Queued bytes are moved into the pipe's own memory and that memory is reused and freed
    // while the queue drains: blocks of all sizes, pops between pushes, snapshots kept across.
    void bytesSurviveMemoryTurnover()
    {
        QRandomGenerator random(2026);
        QVector<QByteArray> texts;
        QByteArray expected;
        QByteArray out;
        QVector<Pipe::BlockState> kept;
        QByteArray keptAtPush;
        {
            Pipe pipe;
            for (int i = 0; i < 400; ++i) {
                // One block in eight is 512 KiB up to below 1.5 MiB, the rest under 5000 bytes,
                // mixing large and small blocks.
                const int size = random.bounded(8) == 0 ? random.bounded(1 << 19, 3 << 19)
                                                        : random.bounded(0, 5000);
                QByteArray text(size, '\0');
                for (int k = 0; k < size; ++k)
                    text[k] = k % 7 == 6 ? ';' : char('0' + random.bounded(10));
                texts.append(text);
                expected += text.left(text.lastIndexOf(';') + 1);
                pipe.push(new Block(text, false, i, -1, -1, -1, -1));
                // The snapshot taken after the 201st push holds the blocks still queued; they are
                // the last kept.size() texts pushed, collected in order for the later comparison.
                if (i == 200) {
                    kept = pipe.snapshot();
                    for (int k = texts.size() - kept.size(); k < texts.size(); ++k)
                        keptAtPush += texts[k];
                }
                if (random.bounded(3) == 0)
                    pipe.pop(&out, 10000000);
            }
            pipe.setFinished();
            while (!(pipe.isFinished() && pipe.isEmpty()))
                pipe.pop(&out, 10000000);
        }
        // The pipe is gone by now, so the kept BlockStates must hold their bytes independently of
        // it.
        QCOMPARE(out, expected);
        // More than ten kept blocks make sure the snapshot was not trivially short.
        QVERIFY(kept.size() > 10);
        QByteArray keptNow;
        for (const Pipe::BlockState& state : kept)
            keptNow += state.bytes;
        QCOMPARE(keptNow, keptAtPush);
    }

    void pushCopiesTheBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("small") << QByteArray("PU1,1;PD2,2;PU;");
        // 400,000 commands of six bytes, 2,400,000 bytes in one block.
        QTest::newRow("larger than the pipe keeps in its own memory")
            << QByteArray("PD1,1;").repeated(400000);
    }

    void pushCopiesTheBytes()
    {
        QFETCH(QByteArray, bytes);
        QByteArray text = bytes;
        Pipe pipe;
        // The QByteArray overload of push; filling the caller's array afterwards must not alter
        // what was queued.
        pipe.push(text, true, 4, 1, 2, 3, 5);
        text.fill('x');   // the caller reuses its array
        const QVector<Pipe::BlockState> queued = pipe.snapshot();
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued[0].bytes, bytes);
        QVERIFY(queued[0].pause);
        QCOMPARE(queued[0].segment, 4);
        QCOMPARE(queued[0].values[0], 1);
        QCOMPARE(queued[0].values[3], 5);
        pipe.setFinished();
        QByteArray out;
        while (!(pipe.isFinished() && pipe.isEmpty()))
            pipe.pop(&out, 10000000);
        // In the empty row nothing is sent, yet lastSegment still becomes 4.
        QCOMPARE(out, bytes);
        QCOMPARE(pipe.lastSegment(), 4);
    }

    void nextSegmentMatchesScan()
    {
        QRandomGenerator random(12345);
        Pipe pipe;
        QByteArray out;
        for (int op = 0; op < 10000; ++op) {
            // Pushing whenever the pipe is empty keeps pop from blocking, because this pipe is
            // never finished.
            if (random.bounded(2) == 0 || pipe.isEmpty()) {
                QString text;
                const int parts = random.bounded(0, 4);
                for (int p = 0; p < parts; ++p)
                    text += QLatin1String("PD1,1;");
                pipe.push(new Block(text, false, random.bounded(-1, 21), -1, -1, -1, -1));
            } else {
                // Limits below 6 find no ';' in "PD1,1;" and drop the head block, so drops and
                // partial sends both change the queue between checks.
                pipe.pop(&out, random.bounded(1, 20));
            }
            QCOMPARE(pipe.nextSegment(), scanNextSegment(pipe.snapshot(), pipe.lastSegment()));
        }
    }
};

QTEST_GUILESS_MAIN(TestPipe)
#include "tst_pipe.moc"
