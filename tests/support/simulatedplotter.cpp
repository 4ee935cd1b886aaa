/*
 * Plays the device end of a plotter bus. out() takes host bytes and feeds them one at a time to a
 * small parser. Finished commands either change State or become questions, whose answers are
 * queued as chunks that in() hands back. Every public method takes the one mutex, and parse,
 * command, ask and answerLocked run only while it is held; that is why ask calls answerLocked
 * rather than answer(). The knobs are checked at the top of out() and in() and make transfers
 * fail, stall, shrink or unplug.
 */
#include "support/simulatedplotter.h"

#include <QMutexLocker>

#include <libusb.h>

#include <cstring>

namespace {

// Parses a trimmed decimal; unparsable text yields 0, so a malformed parameter sets a setting to 0
// instead of being ignored.
int number(const QByteArray& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

SimulatedPlotter::SimulatedPlotter() = default;

SimulatedPlotter::State SimulatedPlotter::state() const
{
    QMutexLocker lock(&_mutex);
    return _state;
}

void SimulatedPlotter::setState(const State& state)
{
    QMutexLocker lock(&_mutex);
    _state = state;
}

void SimulatedPlotter::setSilent(bool silent)
{
    QMutexLocker lock(&_mutex);
    _silent = silent;
}

void SimulatedPlotter::setAnswered(Question question, bool answered)
{
    QMutexLocker lock(&_mutex);
    _answered[question] = answered;
}

void SimulatedPlotter::setLateByOne(bool late)
{
    QMutexLocker lock(&_mutex);
    _lateByOne = late;
}

void SimulatedPlotter::setSplitFirstModelAnswer(bool split)
{
    QMutexLocker lock(&_mutex);
    _splitFirstModel = split;
}

void SimulatedPlotter::setCrLf(bool crlf)
{
    QMutexLocker lock(&_mutex);
    _crlf = crlf;
}

void SimulatedPlotter::setAnswerOverride(Question question, const QByteArray& answer)
{
    QMutexLocker lock(&_mutex);
    _override[question] = answer;
    _hasOverride[question] = true;
}

void SimulatedPlotter::setThrottle(int bytesPerCall)
{
    QMutexLocker lock(&_mutex);
    _throttle = bytesPerCall;
}

void SimulatedPlotter::setStallUntil(qint64 clockMs)
{
    QMutexLocker lock(&_mutex);
    _stallUntil = clockMs;
}

void SimulatedPlotter::setStallForever(bool stalled)
{
    QMutexLocker lock(&_mutex);
    _stallForever = stalled;
}

void SimulatedPlotter::setStallAfter(qint64 bytes)
{
    QMutexLocker lock(&_mutex);
    _stallAfter = bytes;
}

void SimulatedPlotter::setOutError(int code)
{
    QMutexLocker lock(&_mutex);
    _outError = code;
}

void SimulatedPlotter::setInError(int code)
{
    QMutexLocker lock(&_mutex);
    _inError = code;
}

void SimulatedPlotter::setUnplugAfter(qint64 bytes)
{
    QMutexLocker lock(&_mutex);
    _unplugAfter = bytes;
}

void SimulatedPlotter::setCountOnly(bool countOnly)
{
    QMutexLocker lock(&_mutex);
    _countOnly = countOnly;
}

void SimulatedPlotter::queueIn(const QByteArray& bytes, bool thenTimeout)
{
    QMutexLocker lock(&_mutex);
    _input.enqueue({bytes, thenTimeout});
}

void SimulatedPlotter::unplug()
{
    QMutexLocker lock(&_mutex);
    _unplugged = true;
}

bool SimulatedPlotter::unplugged() const
{
    QMutexLocker lock(&_mutex);
    return _unplugged;
}

bool SimulatedPlotter::hasInput() const
{
    QMutexLocker lock(&_mutex);
    return !_input.isEmpty();
}

QByteArray SimulatedPlotter::received() const
{
    QMutexLocker lock(&_mutex);
    return _received;
}

qint64 SimulatedPlotter::receivedCount() const
{
    QMutexLocker lock(&_mutex);
    return _receivedCount;
}

QList<SimulatedPlotter::Question> SimulatedPlotter::questions() const
{
    QMutexLocker lock(&_mutex);
    return _questions;
}

QByteArray SimulatedPlotter::answer(Question question) const
{
    QMutexLocker lock(&_mutex);
    return answerLocked(question);
}

QByteArray SimulatedPlotter::answerLocked(Question question) const
{
    // An override replaces the answer built from State, whatever the state holds.
    if (_hasOverride[question])
        return _override[question];
    const State& s = _state;
    switch (question) {
    case Model:
        return "OR4," + s.maker + ',' + s.model + ',' + s.firmware + ',' + s.year + ','
               + s.revision + ';';
    case Settings:
        return "OR1," + QByteArray::number(s.speed) + ',' + QByteArray::number(s.force) + ','
               + QByteArray::number(s.offset) + ',' + QByteArray::number(s.quality) + ','
               + (s.edgeSmoothing ? "1" : "0") + ',' + (s.unrollMedia ? "1" : "0") + ','
               + QByteArray::number(s.media) + ",0;";
    // Unlike the other two answers, this one has no trailing ';' and gives height before width.
    case Area:
        return "0,0," + QByteArray::number(s.heightUnits) + ','
               + QByteArray::number(s.widthUnits);
    }
    return QByteArray();
}

SimulatedPlotter::OutResult SimulatedPlotter::out(const unsigned char* data, int length,
                                                  qint64 clockMs)
{
    QMutexLocker lock(&_mutex);
    // These checks run in this order and each takes no bytes, so an unplugged device reports
    // NO_DEVICE even when an error code or stall is also set.
    if (_unplugged)
        return {LIBUSB_ERROR_NO_DEVICE, 0};
    if (_outError)
        return {_outError, 0};
    if (_stallForever || clockMs < _stallUntil)
        return {LIBUSB_ERROR_TIMEOUT, 0};

    // With throttle 64 and length 100, take is 64. With 90 received and stallAfter 100, take drops
    // to 10. Any take shorter than length is reported as TIMEOUT.
    int take = length;
    if (_throttle > 0 && take > _throttle)
        take = _throttle;
    if (_stallAfter >= 0 && _receivedCount + take > _stallAfter)
        take = static_cast<int>(qMax<qint64>(0, _stallAfter - _receivedCount));
    int status = take < length ? LIBUSB_ERROR_TIMEOUT : LIBUSB_SUCCESS;
    // The comparison is strict. With 90 received, unplugAfter 95 and take 10, only 5 bytes are
    // taken with NO_DEVICE, and later calls fail at the top; reaching exactly 95 does not unplug.
    if (_unplugAfter >= 0 && _receivedCount + take > _unplugAfter) {
        take = static_cast<int>(_unplugAfter - _receivedCount);
        status = LIBUSB_ERROR_NO_DEVICE;
        _unplugged = true;
    }
    _receivedCount += take;
    // In count-only mode the count still advances, but those bytes never reach the parser, so they
    // ask no questions and change no settings.
    if (!_countOnly) {
        _received.append(reinterpret_cast<const char*>(data), take);
        for (int i = 0; i < take; ++i)
            parse(static_cast<char>(data[i]));
    }
    return {status, take};
}

SimulatedPlotter::InResult SimulatedPlotter::in(unsigned char* data, int length)
{
    QMutexLocker lock(&_mutex);
    if (_unplugged)
        return {LIBUSB_ERROR_NO_DEVICE, 0};
    if (_inError)
        return {_inError, 0};
    // With nothing queued, or a zero-length read, the call times out with no data, as a real read
    // with nothing pending would.
    if (_input.isEmpty() || length <= 0)
        return {LIBUSB_ERROR_TIMEOUT, 0};
    // A chunk larger than the read stays at the head with its rest. For example, a 10-byte chunk
    // read with length 4 returns 4 and keeps 6. thenTimeout is reported on every read from that
    // chunk, not just the last.
    Chunk& chunk = _input.head();
    const int n = qMin(length, chunk.bytes.size());
    std::memcpy(data, chunk.bytes.constData(), static_cast<size_t>(n));
    const bool thenTimeout = chunk.thenTimeout;
    chunk.bytes.remove(0, n);
    if (chunk.bytes.isEmpty())
        _input.dequeue();
    return {thenTimeout ? LIBUSB_ERROR_TIMEOUT : LIBUSB_SUCCESS, n};
}

void SimulatedPlotter::parse(char c)
{
    // The parser state and _token persist across out() calls, so a command split over several
    // transfers still completes.
    switch (_parse) {
    case Parse::Text:
        if (c == 0x1B) {
            _parse = Parse::Escape;
        } else if (c == ';') {
            command(_token, false);
            _token.clear();
        } else if (c != '\r' && c != '\n') {
            _token.append(c);
        }
        break;
    case Parse::Escape:
        // After ESC, only '.' opens an escape body; any other byte is dropped and parsing returns
        // to plain text.
        _parse = c == '.' ? Parse::EscapeBody : Parse::Text;
        break;
    case Parse::EscapeBody:
        if (c == ':') {
            command(_token, true);
            _token.clear();
            _parse = Parse::Text;
        } else {
            _token.append(c);
        }
        break;
    }
    // A cap so a long run without a terminator cannot grow the token without limit.
    if (_token.size() > 4096)
        _token.clear();
}

void SimulatedPlotter::command(const QByteArray& text, bool escape)
{
    // Trimming here also removes the CR and LF bytes that the escape-body branch keeps in the
    // token.
    const QByteArray t = text.trimmed();
    if (escape) {
        if (t == "R4") {
            ask(Model);
        } else if (t == "R1") {
            ask(Settings);
        } else if (t.startsWith("C1;")) {
            const QList<QByteArray> parts = t.split(';');
            if (parts.size() < 3)
                return;
            // Keys other than the four listed leave the state unchanged, and fewer than three
            // parts change nothing.
            const int key = number(parts[1]);
            const int value = number(parts[2]);
            if (key == 20)
                _state.unrollMedia = value != 0;
            else if (key == 19)
                _state.edgeSmoothing = value != 0;
            else if (key == 22)
                _state.force = value;
            else if (key == 16)
                _state.bladeCode = value;
        }
        return;
    }
    // Force can be set both here and through the escape command, whichever came last.
    if (t == "OH")
        ask(Area);
    else if (t.startsWith("VS"))
        _state.speed = number(t.mid(2));
    else if (t.startsWith("FS"))
        _state.force = number(t.mid(2));
}

void SimulatedPlotter::ask(Question question)
{
    // The question is logged even when no answer follows, so a test can see that it was asked.
    _questions.append(question);
    if (_silent || !_answered[question])
        return;
    QByteArray answer = answerLocked(question);
    // Answers of 5 bytes or fewer are left alone. Longer ones become CR LF, the first five bytes,
    // CR LF, the rest, CR LF; for example, "OR4,Korvex,..." begins "\r\nOR4,K\r\n".
    if (_crlf && answer.size() > 5)
        answer = "\r\n" + answer.left(5) + "\r\n" + answer.mid(5) + "\r\n";
    auto deliver = [this](const QByteArray& bytes, Question q) {
        // Only the first Model answer is split, because the flag clears itself. A 20-byte answer
        // becomes two 10-byte chunks.
        if (q == Model && _splitFirstModel && bytes.size() > 1) {
            _splitFirstModel = false;
            const int half = bytes.size() / 2;
            _input.enqueue({bytes.left(half), false});
            _input.enqueue({bytes.mid(half), false});
        } else {
            _input.enqueue({bytes, false});
        }
    };
    if (!_lateByOne) {
        deliver(answer, question);
        return;
    }
    // The first question gets no answer, and each later one releases the answer held back before
    // it. The held answer bypasses deliver, so splitting never applies to it, and the last answer
    // stays pending until another question arrives.
    if (_hasPending)
        _input.enqueue({_pending, false});
    _pending = answer;
    _hasPending = true;
}
