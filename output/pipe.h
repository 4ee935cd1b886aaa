#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>
#include <QWaitCondition>

#include <deque>

// One piece of plotter command text with the values the job layout stores with it.
class Block : public QObject
{
    Q_OBJECT

public:
    // Each UTF-16 unit of text becomes one byte; units above 0xFF become 0x00.
    Block(const QString& text, bool pause, int segment, int value1, int value2, int value3,
          int value4, QObject* parent = nullptr);
    // Takes the command bytes as they are.
    Block(QByteArray bytes, bool pause, int segment, int value1, int value2, int value3,
          int value4, QObject* parent = nullptr);

    bool isPause() const { return _pause; }
    int segment() const { return _segment; }
    int value1() const { return _values[0]; }
    int value2() const { return _values[1]; }
    int value3() const { return _values[2]; }
    int value4() const { return _values[3]; }

    // True when no command byte is left.
    bool isEmpty() const { return _pos >= _bytes.size(); }

    // The command bytes not taken yet, as a copy of their own.
    QByteArray bytes() const { return QByteArray(_bytes.constData() + _pos, bytesLeft()); }
    int bytesLeft() const { return _bytes.size() - _pos; }

    // Moves the bytes up to and including the last ';' within the first maxBytes bytes to the
    // end of out and returns their number; -1 (nothing changed) when there is no such ';'.
    int take(QByteArray* out, int maxBytes);

    // True when the bytes left hold a ';'.
    bool holdsSeparator() const;

private:
    friend class Pipe;

    bool _pause;
    int _segment;
    int _values[4];
    QByteArray _bytes;   // in the Pipe's memory once queued, see Pipe::store
    int _pos = 0;   // bytes before this position have been taken
};

// Thread-safe first-in-first-out queue of Blocks between the job layout and the sender.
// The Pipe owns every Block pushed into it.
class Pipe : public QObject
{
    Q_OBJECT

public:
    // State of one queued block, for checks of the block structure.
    struct BlockState
    {
        bool pause = false;
        int segment = 0;
        int values[4] = {0, 0, 0, 0};
        QByteArray bytes;
    };

    explicit Pipe(QObject* parent = nullptr);
    ~Pipe() override;

    // The plotter takes the escape settings; written once before the job starts, not guarded.
    bool escapeSettings = false;

    void push(Block* block);
    // Queues a new Block with a copy of bytes; the caller keeps its array as it is.
    void push(const QByteArray& bytes, bool pause, int segment, int value1, int value2,
              int value3, int value4);

    // Waits for a block (or the end) and appends its bytes up to the last ';' within maxBytes
    // to out. A block with more such text behind the piece stays queued for the next pop.
    void pop(QByteArray* out, int maxBytes);

    void setStarted();
    bool isStarted() const;
    void setFinished();
    bool isFinished() const;
    bool isEmpty() const;
    bool isPause() const;
    void setStopBetweenLayers();
    bool stopBetweenLayers() const;
    int lastSegment() const;

    // Segment of the first queued block whose segment is above lastSegment(); 0 when none.
    int nextSegment() const;

    QVector<BlockState> snapshot() const;
    // The command bytes queued and not taken yet.
    qint64 pendingBytes() const;

private:
    // The queued command bytes of small blocks live in slabs, filled in push order and freed
    // (or, the newest, reused) once their last block has been popped: a large job is held once,
    // in memory that goes back to the system while it drains.
    struct Slab
    {
        char* memory;
        int size;
        int used;
        int blocks;   // queued blocks whose bytes lie here
    };
    struct Entry
    {
        Block* block;
        bool inSlab;
    };

    // Room for n bytes of a new block at the end of the newest slab (counted as the block's);
    // nullptr when a block of that size keeps its own bytes.
    char* slabSpace(int n);
    // Moves the block's bytes into the newest slab; false when they stay with the block.
    bool store(Block* block);
    void release(const Entry& entry);

    mutable QMutex _mutex;
    QWaitCondition _available;
    bool _stopBetweenLayers = false;
    int _lastSegment = 0;
    bool _pause = false;
    bool _started = false;
    bool _finished = false;
    std::deque<Entry> _queue;
    std::deque<Slab> _slabs;
    // Absolute positions (blocks pushed before) of the queue's head and of the first block that
    // may still have a segment above _lastSegment; blocks in between never qualify again,
    // because _lastSegment only grows.
    qint64 _headIndex = 0;
    mutable qint64 _cursor = 0;
};
