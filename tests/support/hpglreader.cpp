/*
 * Replays a list of byte blocks of plotter commands into an HpglResult. read splits each block
 * into escape sequences and into two-letter commands ended by ';', and passes each command with
 * its parameter text to a Replay. Replay carries pen state, absolute or relative mode, the current
 * position and the active window across all blocks, and appends moves, travel points, polylines
 * and windows to its public result. Parsing stops at the first malformed piece, which is recorded
 * with its offset counted over all blocks together; both return paths call finish before returning
 * the result.
 */
#include "support/hpglreader.h"

#include <limits>

namespace {

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLetter(char c) { return isUpper(c) || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "-" and digits only, within the range of a 32-bit integer.
bool parseInteger(const QByteArray& text, qint64* value)
{
    int i = 0;
    const bool negative = text.startsWith('-');
    if (negative)
        i = 1;
    // Rejects a bare "-", empty text and more than ten digits, so v cannot overflow before the
    // range check; e.g. "-2147483649" parses to -2147483649 and then fails the int range test.
    if (i >= text.size() || text.size() - i > 10)
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return false;
        v = v * 10 + (text[i] - '0');
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    *value = v;
    return true;
}

bool parseIntegerList(const QByteArray& text, QVector<qint64>* values)
{
    // Empty text gives an empty list and succeeds, so "PU;" has no coordinates, while "1,,2" fails
    // on its empty item.
    values->clear();
    if (text.isEmpty())
        return true;
    for (const QByteArray& item : text.split(',')) {
        qint64 v = 0;
        if (!parseInteger(item, &v))
            return false;
        values->append(v);
    }
    return true;
}

// Fixed notation with exactly `decimals` digits after the point, no sign.
bool isFixed(const QByteArray& text, int decimals)
{
    const int dot = text.indexOf('.');
    // dot < 1 requires a digit before the point, and the loop rejects any sign; with decimals 3,
    // "0.500" passes while ".500" and "0.50" fail.
    if (dot < 1 || text.size() - dot - 1 != decimals)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        if (i != dot && !isDigit(text[i]))
            return false;
    }
    return true;
}

class Replay
{
public:
    // Filled as commands arrive; read returns it after finish.
    HpglResult result;

    void setBlock(int block) { _block = block; }

    bool command(const QByteArray& mnemonic, const QByteArray& parameters, QString* error)
    {
        QVector<qint64> numbers;
        const bool isMove = mnemonic == "PU" || mnemonic == "PD" || mnemonic == "PR"
                            || mnemonic == "PA";
        // Only these mnemonics carry numbers; the other branches read their raw parameters
        // themselves.
        if (isMove || mnemonic == "IW" || mnemonic == "VS" || mnemonic == "FS"
            || mnemonic == "SP") {
            if (!parseIntegerList(parameters, &numbers)) {
                *error = QStringLiteral("bad number in %1").arg(QString::fromLatin1(mnemonic));
                return false;
            }
        }
        if (mnemonic == "IN") {
            if (!parameters.isEmpty())
                return fail(error, "IN takes no parameters");
            // Resets mode, pen and window but keeps the current position and whether it is known.
            _absolute = true;
            penUp();
            _windowActive = false;
        } else if (mnemonic == "VS" || mnemonic == "FS" || mnemonic == "SP") {
            if (numbers.size() != 1)
                return fail(error, "one number expected");
        } else if (mnemonic == "AS") {
            if (!isFixed(parameters, 1))
                return fail(error, "AS takes one decimal");
        } else if (mnemonic == "TO") {
            if (!isFixed(parameters, 3))
                return fail(error, "TO takes three decimals");
        } else if (mnemonic == "IW") {
            if (numbers.size() == 4) {
                // The first number of each pair is y and the second x, each divided by 40, as in
                // point(); e.g. IW 0,40,80,120 gives y0 0, x0 1, y1 2, x1 3.
                _window.y0 = numbers[0] / 40.0;
                _window.x0 = numbers[1] / 40.0;
                _window.y1 = numbers[2] / 40.0;
                _window.x1 = numbers[3] / 40.0;
                _windowActive = true;
                result.windows.append(_window);
            } else if (numbers.isEmpty()) {
                _windowActive = false;
            } else {
                return fail(error, "IW takes four numbers or none");
            }
        } else if (isMove) {
            if (numbers.size() % 2 != 0)
                return fail(error, "coordinates come in pairs");
            if (mnemonic == "PU") {
                penUp();
            } else if (mnemonic == "PD") {
                _penDown = true;
                // PD without coordinates opens a polyline at the current point at once; with
                // coordinates, moveTo opens it.
                if (numbers.isEmpty())
                    startPolyline();
            } else if (mnemonic == "PA") {
                // PA and PR switch mode before the moves below, so their own coordinates use it;
                // PU and PD keep the previous mode.
                _absolute = true;
            } else {
                _absolute = false;
            }
            for (int i = 0; i < numbers.size(); i += 2)
                moveTo(mnemonic, numbers[i], numbers[i + 1]);
        } else {
            return fail(error, "unknown command");
        }
        return true;
    }

    void finish()
    {
        // Lifting the pen ends any open polyline. finalUnits are raw units, and the unknown
        // offsets are not reported.
        penUp();
        result.positionKnown = _known;
        result.finalUnits = QPoint(int(_first), int(_second));
        result.windowActiveAtEnd = _windowActive;
    }

private:
    static bool fail(QString* error, const char* message)
    {
        *error = QString::fromLatin1(message);
        return false;
    }

    QPointF point() const
    {
        // Before any absolute position, the summed relative offsets stand in for the position; the
        // first coordinate becomes y and the second x.
        return _known ? QPointF(_second / 40.0, _first / 40.0)
                      : QPointF(_unknownSecond / 40.0, _unknownFirst / 40.0);
    }

    void startPolyline()
    {
        // One polyline per pen-down stretch; penUp clears _drawing so the next pen-down move opens
        // a new one.
        if (_drawing)
            return;
        _drawing = true;
        HpglPolyline line;
        line.block = _block;
        line.windowed = _windowActive;
        line.window = _window;
        line.relative = !_absolute;
        line.anchored = _known;
        line.points.append(point());
        result.polylines.append(line);
    }

    void penUp()
    {
        _penDown = false;
        _drawing = false;
    }

    void moveTo(const QByteArray& mnemonic, qint64 first, qint64 second)
    {
        if (_penDown) {
            // An absolute pen-down move from an unknown position is counted; its polyline starts
            // at the unknown-offset point.
            if (_absolute && !_known)
                ++result.cutsAtUnknownPosition;
            startPolyline();
        }
        if (_absolute) {
            _first = first;
            _second = second;
            // Nothing in Replay clears _known again, so one absolute move anchors the rest of the
            // replay.
            _known = true;
        } else if (_known) {
            _first += first;
            _second += second;
        } else {
            // _first and _second stay 0 here, so such moves report units 0,0.
            _unknownFirst += first;
            _unknownSecond += second;
        }
        if (_penDown) {
            HpglPolyline& line = result.polylines.last();
            // One relative move marks the whole polyline relative, even if it started in absolute
            // mode.
            if (!_absolute)
                line.relative = true;
            line.points.append(point());
        } else if (_known) {
            // Pen-up positions go to travel only once the position is known.
            result.travel.append(point());
        }
        HpglMove move;
        move.block = _block;
        move.mnemonic = mnemonic;
        move.penDown = _penDown;
        move.known = _known;
        move.units = QPoint(int(_first), int(_second));
        result.moves.append(move);
    }

    int _block = 0;
    bool _absolute = true;
    bool _penDown = false;
    bool _drawing = false;
    bool _known = false;
    qint64 _first = 0, _second = 0;
    qint64 _unknownFirst = 0, _unknownSecond = 0;
    bool _windowActive = false;
    HpglWindow _window;
};

} // namespace

HpglResult HpglReader::read(const QList<QByteArray>& blocks)
{
    Replay replay;
    qint64 base = 0;
    for (int b = 0; b < blocks.size(); ++b) {
        const QByteArray& text = blocks[b];
        replay.setBlock(b);
        int i = 0;
        while (i < text.size()) {
            const int start = i;
            QString error;
            // An escape must be ESC, '.', a letter, and runs to the next ':'; for ESC ".A1:" the
            // text "A1" is recorded.
            if (text[i] == '\x1b') {
                const int colon = text.indexOf(':', i);
                if (i + 2 >= text.size() || text[i + 1] != '.' || !isLetter(text[i + 2])) {
                    error = QStringLiteral("bad escape sequence");
                } else if (colon < 0) {
                    error = QStringLiteral("escape sequence without ':'");
                } else {
                    replay.result.escapes.append({b, text.mid(i + 2, colon - i - 2)});
                    i = colon + 1;
                    continue;
                }
            } else if (i + 1 < text.size() && isUpper(text[i]) && isUpper(text[i + 1])) {
                const int semicolon = text.indexOf(';', i + 2);
                if (semicolon < 0) {
                    error = QStringLiteral("command without ';'");
                } else if (replay.command(text.mid(i, 2), text.mid(i + 2, semicolon - i - 2),
                                          &error)) {
                    i = semicolon + 1;
                    continue;
                }
            } else {
                error = QStringLiteral("unexpected byte 0x%1")
                            .arg(uchar(text[i]), 2, 16, QLatin1Char('0'));
            }
            // base is the total size of earlier blocks; an error at byte 3 of block 1 after a
            // 10-byte block 0 is reported at 13.
            replay.result.errors.append({base + start, error});
            replay.finish();
            return replay.result;
        }
        base += text.size();
    }
    replay.finish();
    return replay.result;
}
