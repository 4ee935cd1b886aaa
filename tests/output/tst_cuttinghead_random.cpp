// Random call sequences on a cutting head, checked against invariants of the command text.

#include "output/cuttinghead.h"
#include "support/hpglreader.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace {

// Each of the 500 seeds runs 200 operations, and invariants replays every seed three times.
constexpr int kSequences = 500;
constexpr int kOperations = 200;

// What wrote a stretch of the text: the move emitter under these limits, or a text that is not
// clamped (park positions, initialisation).
struct Writer
{
    // False for park and init texts, whose coordinates are exempt from the media limits.
    bool clamped;
    // Limits in plotter units, taken from the media size in force when this writer emitted its
    // text.
    qint64 limitX;
    qint64 limitY;
};

struct Outcome
{
    QByteArray text;            // everything the head handed out, in order
    // Bytes of the appended "PU;" get index 0 from resize; checkText never reads them because it
    // skips moves without coordinates.
    QVector<int> writerOfByte;  // index into writers for each byte of text
    QVector<Writer> writers;
    // Sorted in increasing order, which checkText's lower_bound relies on.
    QVector<int> parkEnds;      // offsets right after each park text
    QString failure;            // first broken invariant of the geometry, if any
};

qint64 limitFor(double media)
{
    // Forty plotter units per input unit, minus one, truncated: a media of 10.5 gives trunc(419) =
    // 419, and 1000000 gives 39999999.
    return static_cast<qint64>(std::trunc(media * 40 - 1));
}

// Small sets, so that repeats, zero-length moves and moves beyond the media are common.
double coordinate(QRandomGenerator& rng)
{
    // 0 and 10 appear twice to make repeats likely; 13 values in all, picked by index.
    static const double values[] = {-10, -0.01, 0, 0, 0.01, 1, 5, 10, 10, 50, 333.3, 1999.99,
                                    2500};
    return values[rng.bounded(int(sizeof values / sizeof values[0]))];
}

// Checks the recorded pieces: every path needs a finite start, every segment at least one point,
// curve segments a multiple of three points, and every point must be finite; a later finding
// overwrites an earlier one.
void checkGeometry(const CuttingHead& head, QString& failure)
{
    const auto finite = [](const CutPoint* p) {
        return p && std::isfinite(p->x) && std::isfinite(p->y);
    };
    for (const CutPiece* piece : head.pieces()) {
        for (const CutGroup* group : piece->groups) {
            for (const CutPath* path : group->paths) {
                if (!path->start || !finite(path->start))
                    failure = QStringLiteral("path without a finite start point");
                for (const CutSegment* segment : path->segments) {
                    if (segment->points.isEmpty()
                        || (!segment->isLine && segment->points.size() % 3 != 0))
                        failure = QStringLiteral("malformed segment");
                    for (const CutPoint* p : segment->points) {
                        if (!finite(p))
                            failure = QStringLiteral("non-finite point");
                    }
                }
            }
        }
    }
}

Outcome run(quint32 seed, bool record)
{
    QRandomGenerator rng(seed);
    CuttingHead head;
    head.setRecordGeometry(record);
    Outcome out;
    // Huge media until a setMediaWidth or setMediaHeight call, so early moves are practically
    // unclamped.
    double width = 1000000.0;
    double height = 1000000.0;
    // Counts unmatched pushes so popPosition is called only while something has been pushed.
    int pushed = 0;
    // Mirrors the head's pending text after the previous operation; out.text always ends with it.
    QByteArray pending;  // copy of the head's pending text before the operation

    for (int op = 0; op < kOperations; ++op) {
        // Weights out of 100: lineTo 30, curveTo 10, penDown 8, penUp 7, moveBy 5, push and pop 3
        // each, peek 2, park 6, window 2, reset 1, init 2, overcut 6, media size 5, take 10.
        const int kind = rng.bounded(100);
        bool unclamped = false;
        bool park = false;
        if (kind < 30) {
            // The first value is drawn in its own statement because argument evaluation order is
            // unspecified, and the draws must come in a fixed order for runs of one seed to match.
            const double x = coordinate(rng);
            head.lineTo(x, coordinate(rng));
        } else if (kind < 40) {
            double p[8];
            for (double& v : p)
                v = coordinate(rng);
            // Zero to 50 steps; the three low bits of flags pick the three boolean arguments.
            const int steps = rng.bounded(51);
            const quint32 flags = rng.bounded(8);
            head.curveTo(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], steps, flags & 1,
                         flags & 2, flags & 4);
        } else if (kind < 48) {
            head.penDown();
        } else if (kind < 55) {
            head.penUp();
        } else if (kind < 60) {
            const double dx = coordinate(rng);
            head.moveBy(dx, coordinate(rng));
        } else if (kind < 63) {
            head.pushPosition();
            ++pushed;
        } else if (kind < 66) {
            if (pushed > 0) {
                head.popPosition();
                --pushed;
            }
        } else if (kind < 68) {
            head.peekPosition();
        } else if (kind < 74) {
            const int extra = rng.bounded(20);
            switch (rng.bounded(3)) {
            case 0: head.moveToStartPosition(extra); break;
            case 1: head.moveLeftBesideJob(extra); break;
            default: head.moveBehindJob(extra); break;
            }
            // Park texts sit outside the media limits, and their end offset is recorded for the
            // knife-up check.
            unclamped = park = true;
        } else if (kind < 76) {
            double w[4];
            for (double& v : w)
                v = coordinate(rng);
            head.setInputWindow(w[0], w[1], w[2], w[3]);
        } else if (kind < 77) {
            head.resetInputWindow();
        } else if (kind < 79) {
            const int speed = rng.bounded(100);
            const int force = rng.bounded(200);
            const double offset = rng.bounded(1000) / 1000.0;
            const quint32 flags = rng.bounded(8);
            // Bit 0 picks the 0.2 or 0.7 argument; the offset runs from 0 to 0.999 in steps of
            // 0.001.
            head.init(speed, force, flags & 1 ? 0.2 : 0.7, offset, flags & 2, flags & 4);
            unclamped = true;
        } else if (kind < 85) {
            // Overcut is switched on in two draws out of three.
            const bool on = rng.bounded(3) != 0;
            const double angle = rng.bounded(180.0);
            head.setOvercut(on, angle, rng.bounded(2.0));
        } else if (kind < 90) {
            // A side between 1 and 2000, mirrored in width or height so later writers get the
            // matching limit.
            const double side = 1 + rng.bounded(1999.0);
            if (rng.bounded(2)) {
                head.setMediaWidth(side);
                width = side;
            } else {
                head.setMediaHeight(side);
                height = side;
            }
        } else {
            // Taking the text hands out what was pending plus "PU;" and changes nothing else.
            const QByteArray taken = head.takeCommands().toLatin1();
            if (taken != pending + "PU;")
                out.failure = QStringLiteral("takeCommands changed the text at op %1").arg(op);
            out.text.append("PU;");
            // The zero fill maps these three bytes to writer 0.
            out.writerOfByte.resize(out.text.size());  // "PU;" carries no coordinates
            pending.clear();
            continue;
        }

        // The head only ever cuts off the end of its pending text (a replaced travel) and then
        // appends; find where the change starts.
        const QByteArray& now = head.pendingCommands();
        // Only the last 32 bytes of pending are compared; anything earlier is taken as unchanged.
        // With 100 pending bytes the scan starts at offset 68.
        int changed = std::max(0, pending.size() - 32);
        while (changed < pending.size() && changed < now.size()
               && pending.at(changed) == now.at(changed))
            ++changed;
        // A replaced travel may share its first bytes with the new one: start at the command.
        while (changed > 0 && now.at(changed - 1) != ';' && now.at(changed - 1) != ':')
            --changed;
        // Offset in out.text where the pending text begins, valid because out.text ends with
        // pending.
        const int base = out.text.size() - pending.size();
        // Drops the replaced tail, then appends the new bytes tagged with a fresh writer holding
        // the current limits.
        out.text.truncate(base + changed);
        out.writerOfByte.resize(base + changed);
        out.writers.append({!unclamped, limitFor(width), limitFor(height)});
        out.text.append(now.constData() + changed, now.size() - changed);
        out.writerOfByte.resize(out.text.size());
        std::fill(out.writerOfByte.begin() + base + changed, out.writerOfByte.end(),
                  out.writers.size() - 1);
        if (park)
            out.parkEnds.append(out.text.size());
        // Stores a copy, so the next comparison sees the text as it was before that operation.
        pending = now;
    }
    if (head.takeCommands().toLatin1() != pending + "PU;")
        out.failure = QStringLiteral("takeCommands changed the text at the end");
    out.text.append("PU;");
    out.writerOfByte.resize(out.text.size());
    // The geometry walk runs only when the head recorded it and no text failure came first.
    if (record && out.failure.isEmpty())
        checkGeometry(head, out.failure);
    return out;
}

// The first broken invariant of the text, or an empty string.
QString checkText(const Outcome& out)
{
    // \G ties the match to the offset passed in; both coordinates must be plain integers.
    static const QRegularExpression move(
        QStringLiteral("\\GP[UD](-?[0-9]+),(-?[0-9]+);"));
    const QString text = QString::fromLatin1(out.text);
    // Spellings that non-finite values or exponent notation would leave in the text.
    for (const char* bad : {"nan", "inf", "e+", "e-"}) {
        if (text.contains(QLatin1String(bad), Qt::CaseInsensitive))
            return QStringLiteral("text contains %1").arg(QLatin1String(bad));
    }
    const HpglResult parsed = HpglReader::read(out.text);
    if (!parsed.ok())
        return QStringLiteral("unreadable at %1: %2")
            .arg(parsed.errors.first().offset)
            .arg(parsed.errors.first().message);
    QVector<int> moveStarts;
    // Visits each 'P' followed by U or D and a coordinate; "PU;", "PD;" and letters such as in
    // "SP1" or "PR" are skipped.
    for (int i = text.indexOf(QLatin1Char('P')); i >= 0; i = text.indexOf(QLatin1Char('P'), i + 1)) {
        if (i + 2 >= text.size() || (text[i + 1] != 'U' && text[i + 1] != 'D') || text[i + 2] == ';')
            continue;
        const QRegularExpressionMatch m = move.match(text, i);
        if (!m.hasMatch())
            return QStringLiteral("malformed move at %1: %2").arg(i).arg(text.mid(i, 30));
        moveStarts.append(i);
        const Writer& writer = out.writers.at(out.writerOfByte.at(i));
        // The first number is compared with the Y limit and the second with the X limit.
        if (writer.clamped
            && (m.captured(1).toLongLong() > writer.limitY
                || m.captured(2).toLongLong() > writer.limitX))
            return QStringLiteral("move beyond the media at %1: %2 (limits %3, %4)")
                .arg(i).arg(m.captured(0)).arg(writer.limitY).arg(writer.limitX);
    }
    for (int end : out.parkEnds) {
        // First move starting at or after the park end; if there is one it has to lift the knife.
        const auto next = std::lower_bound(moveStarts.begin(), moveStarts.end(), end);
        if (next != moveStarts.end() && text.mid(*next, 2) != QLatin1String("PU"))
            return QStringLiteral("knife goes down after parking at %1").arg(*next);
    }
    return QString();
}

}  // namespace

class TestCuttingHeadRandom : public QObject
{
    Q_OBJECT

private slots:
    void invariants()
    {
        int moves = 0;
        for (quint32 seed = 1; seed <= kSequences; ++seed) {
            // Plain, recorded and repeated runs of one seed: recording must leave the text
            // unchanged, and a repeat must produce identical text.
            const Outcome plain = run(seed, false);
            const Outcome recorded = run(seed, true);
            const Outcome again = run(seed, false);
            const QString where = QStringLiteral("seed %1: ").arg(seed);
            QVERIFY2(plain.failure.isEmpty(), qPrintable(where + plain.failure));
            QVERIFY2(recorded.failure.isEmpty(), qPrintable(where + recorded.failure));
            const QString broken = checkText(plain);
            QVERIFY2(broken.isEmpty(), qPrintable(where + broken));
            QVERIFY2(recorded.text == plain.text, qPrintable(where + "recording changed the text"));
            QVERIFY2(again.text == plain.text, qPrintable(where + "second run differs"));
            // Counts every "PD" substring, including "PD;", as evidence that the sequence cut
            // something.
            moves += plain.text.count("PD");
        }
        // The sequences must actually cut, or the invariants above prove little.
        QVERIFY(moves > kSequences * 10);
    }
};

QTEST_GUILESS_MAIN(TestCuttingHeadRandom)
#include "tst_cuttinghead_random.moc"
