#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QQueue>

// A cutting plotter as seen from the bus, shared by FakeUsbBackend and the umockdev handler.
// It parses the bytes it receives (a command may span transfers), keeps the settings that
// escape sequences and HP-GL commands set, and queues answers to the three queries. Knobs make
// it misbehave. Thread-safe.
class SimulatedPlotter
{
public:
    enum Question { Model, Settings, Area };

    struct State {
        QByteArray maker = "Korvex";
        QByteArray model = "Alder 24 S";
        QByteArray firmware = "1.05";
        QByteArray year = "2019";
        QByteArray revision = "A";
        int speed = 20;
        int force = 80;
        int offset = 3;
        int quality = 1;
        bool edgeSmoothing = true;
        bool unrollMedia = false;
        int media = 1;          // as the machine sends it: 1 roll, 0 sheet, 2 edge
        int bladeCode = 0;
        int heightUnits = 24039;
        int widthUnits = 30000;
    };

    struct OutResult {
        int status;   // LIBUSB_SUCCESS, _TIMEOUT (stalled or throttled), _PIPE, _NO_DEVICE
        int taken;
    };
    struct InResult {
        int status;   // LIBUSB_SUCCESS, _TIMEOUT (length may still be > 0), _PIPE, _NO_DEVICE
        int length;
    };

    SimulatedPlotter();

    State state() const;
    void setState(const State& state);

    // Knobs.
    void setSilent(bool silent);
    void setAnswered(Question question, bool answered);
    void setLateByOne(bool late);                 // each answer comes with the next question
    void setSplitFirstModelAnswer(bool split);    // the first model answer over two reads
    void setCrLf(bool crlf);                      // CR LF around and inside every answer
    void setAnswerOverride(Question question, const QByteArray& answer);
    void setThrottle(int bytesPerCall);           // 0: no limit
    void setStallUntil(qint64 clockMs);           // OUT takes nothing before this time
    void setStallForever(bool stalled);
    void setStallAfter(qint64 bytes);             // OUT takes nothing past this count; -1: never
    void setOutError(int code);                   // e.g. LIBUSB_ERROR_PIPE; 0: none
    void setInError(int code);
    void setUnplugAfter(qint64 bytes);            // -1: never
    void setCountOnly(bool countOnly);            // count OUT bytes, keep and parse nothing
    void queueIn(const QByteArray& bytes, bool thenTimeout = false);
    void unplug();

    // Bus side.
    OutResult out(const unsigned char* data, int length, qint64 clockMs);
    InResult in(unsigned char* data, int length);
    bool unplugged() const;
    bool hasInput() const;

    // What it saw.
    QByteArray received() const;
    qint64 receivedCount() const;
    QList<Question> questions() const;

    // The answer the machine gives now.
    QByteArray answer(Question question) const;

private:
    struct Chunk {
        QByteArray bytes;
        bool thenTimeout;
    };

    void parse(char c);
    void command(const QByteArray& text, bool escape);
    void ask(Question question);
    QByteArray answerLocked(Question question) const;

    mutable QMutex _mutex;
    State _state;
    bool _silent = false;
    bool _answered[3] = {true, true, true};
    bool _lateByOne = false;
    bool _splitFirstModel = false;
    bool _crlf = false;
    QByteArray _override[3];
    bool _hasOverride[3] = {false, false, false};
    int _throttle = 0;
    qint64 _stallUntil = 0;
    bool _stallForever = false;
    qint64 _stallAfter = -1;
    int _outError = 0;
    int _inError = 0;
    qint64 _unplugAfter = -1;
    bool _unplugged = false;
    bool _countOnly = false;

    QByteArray _received;
    qint64 _receivedCount = 0;
    QList<Question> _questions;
    QQueue<Chunk> _input;
    QByteArray _pending;
    bool _hasPending = false;

    enum class Parse { Text, Escape, EscapeBody } _parse = Parse::Text;
    QByteArray _token;
};
