/*
 * Implements the block queue between the job layout and the sender. Producers push Blocks under
 * the mutex. The bytes of small blocks are copied into growing slabs, which are handed back as the
 * blocks drain. pop waits on the condition, takes command text up to the last ';' that fits, and
 * removes a block only once its text is spent, updating the pause and segment state. The status
 * setters and getters share the same mutex, and nextSegment keeps a cursor so that repeated
 * queries skip blocks already passed.
 */
#include "output/pipe.h"

#include "output/blockmemory.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Slab sizes grow from the first to the largest; larger blocks keep their own bytes.
constexpr int kFirstSlab = 64 << 10;
// Slabs double from 64 KiB up to 32 MiB. Blocks above 1 MiB never go into a slab.
constexpr int kLargestSlab = 32 << 20;
constexpr int kLargestStoredBlock = 1 << 20;

} // namespace

Block::Block(const QString& text, bool pause, int segment, int value1, int value2, int value3,
             int value4, QObject* parent)
    : QObject(parent), _pause(pause), _segment(segment), _values{value1, value2, value3, value4}
{
    const int n = text.size();
    _bytes.resize(n);
    const QChar* units = text.constData();
    char* bytes = _bytes.data();
    for (int i = 0; i < n; ++i) {
        const ushort unit = units[i].unicode();
        // The text "A" followed by U+0100 becomes the bytes 'A' and 0x00.
        bytes[i] = unit <= 0xFF ? char(unit) : '\0';
    }
}

Block::Block(QByteArray bytes, bool pause, int segment, int value1, int value2, int value3,
             int value4, QObject* parent)
    : QObject(parent), _pause(pause), _segment(segment), _values{value1, value2, value3, value4},
      _bytes(std::move(bytes))
{
}

int Block::take(QByteArray* out, int maxBytes)
{
    if (isEmpty() || maxBytes < 1)
        return -1;
    // For "PU;PD;PA", maxBytes 6 sees "PU;PD;" and takes all 6 bytes. maxBytes 4 sees "PU;P" and
    // takes "PU;", 3 bytes.
    const int window = std::min(_bytes.size() - _pos, maxBytes);
    const char* start = _bytes.constData() + _pos;
    // The search runs backwards, so the piece ends at the last complete command inside the window.
    const void* last = memrchr(start, ';', size_t(window));
    if (!last)
        return -1;
    const int count = int(static_cast<const char*>(last) - start) + 1;
    out->append(start, count);
    _pos += count;
    return count;
}

bool Block::holdsSeparator() const
{
    return !isEmpty() && std::memchr(_bytes.constData() + _pos, ';', size_t(_bytes.size() - _pos));
}

Pipe::Pipe(QObject* parent) : QObject(parent) {}

Pipe::~Pipe()
{
    // Blocks still queued are deleted before their slabs are freed.
    for (const Entry& entry : _queue)
        delete entry.block;
    for (const Slab& slab : _slabs)
        freeBlockMemory(slab.memory);
}

char* Pipe::slabSpace(int n)
{
    if (n < 1 || n > kLargestStoredBlock)
        return nullptr;
    // A new slab is made only when the newest one lacks room; the unused tail of the old slab
    // stays empty.
    if (_slabs.empty() || _slabs.back().size - _slabs.back().used < n) {
        // The size doubles from the previous slab up to the cap, then keeps doubling until n fits.
        // For example, n of 1 MiB after a first 64 KiB slab starts at 128 KiB and doubles to 1
        // MiB.
        int size = _slabs.empty() ? kFirstSlab : std::min(2 * _slabs.back().size, kLargestSlab);
        while (size < n)
            size *= 2;
        char* memory = allocateBlockMemory(size_t(size));
        // If allocation fails, the block keeps its own bytes.
        if (!memory)
            return nullptr;
        _slabs.push_back({memory, size, 0, 0});
    }
    Slab& slab = _slabs.back();
    char* destination = slab.memory + slab.used;
    slab.used += n;
    ++slab.blocks;
    return destination;
}

bool Pipe::store(Block* block)
{
    const int n = block->bytesLeft();
    char* destination = slabSpace(n);
    if (!destination)
        return false;
    std::memcpy(destination, block->_bytes.constData() + block->_pos, size_t(n));
    // The block now reads slab memory it does not own. Any bytes already taken are dropped, which
    // is why _pos returns to 0.
    block->_bytes = QByteArray::fromRawData(destination, n);
    block->_pos = 0;
    return true;
}

void Pipe::release(const Entry& entry)
{
    delete entry.block;
    if (!entry.inSlab)
        return;
    // Blocks leave in push order, so the block's bytes lie in the oldest slab.
    Slab& slab = _slabs.front();
    // The oldest slab is freed only when its last block leaves. When it is the only slab, it is
    // rewound for reuse instead.
    if (--slab.blocks > 0)
        return;
    if (_slabs.size() == 1) {
        slab.used = 0;
        return;
    }
    freeBlockMemory(slab.memory);
    _slabs.pop_front();
}

void Pipe::push(Block* block)
{
    QMutexLocker lock(&_mutex);
    // The Entry records whether the bytes went into a slab, so release touches slab counts only
    // for those blocks.
    const bool inSlab = store(block);
    _queue.push_back({block, inSlab});
    _available.wakeOne();
}

void Pipe::push(const QByteArray& bytes, bool pause, int segment, int value1, int value2,
                int value3, int value4)
{
    QMutexLocker lock(&_mutex);
    const int n = bytes.size();
    char* destination = slabSpace(n);
    QByteArray held;
    if (destination) {
        std::memcpy(destination, bytes.constData(), size_t(n));
        held = QByteArray::fromRawData(destination, n);
    } else {
        // An empty block, one that is too large, or one whose slab allocation failed gets its own
        // copy instead.
        held = QByteArray(bytes.constData(), n);
    }
    _queue.push_back({new Block(std::move(held), pause, segment, value1, value2, value3, value4),
                      destination != nullptr});
    _available.wakeOne();
}

void Pipe::pop(QByteArray* out, int maxBytes)
{
    QMutexLocker lock(&_mutex);
    while (_queue.empty()) {
        // After setFinished, an empty queue makes pop return with out unchanged.
        if (_finished)
            return;
        _available.wait(&_mutex);
    }
    const Entry entry = _queue.front();
    Block* block = entry.block;
    // The block stays queued when text containing a ';' remains after the piece. The pause flag
    // reads false until the block's last piece has gone.
    if (block->take(out, maxBytes) > 0 && block->holdsSeparator()) {
        // More to send from this block: its flags count only with its last piece.
        _pause = false;
        return;
    }
    // Otherwise the block leaves the queue. _headIndex counts it for nextSegment, its pause flag
    // becomes the pipe's, and _lastSegment rises to its segment if that is higher.
    _queue.pop_front();
    ++_headIndex;
    _pause = block->isPause();
    _lastSegment = std::max(_lastSegment, block->segment());
    release(entry);
}

qint64 Pipe::pendingBytes() const
{
    QMutexLocker lock(&_mutex);
    qint64 total = 0;
    for (const Entry& entry : _queue)
        total += entry.block->bytesLeft();
    return total;
}

void Pipe::setStarted()
{
    QMutexLocker lock(&_mutex);
    _started = true;
}

bool Pipe::isStarted() const
{
    QMutexLocker lock(&_mutex);
    return _started;
}

void Pipe::setFinished()
{
    QMutexLocker lock(&_mutex);
    _finished = true;
    _available.wakeOne();
}

bool Pipe::isFinished() const
{
    QMutexLocker lock(&_mutex);
    return _finished;
}

bool Pipe::isEmpty() const
{
    QMutexLocker lock(&_mutex);
    return _queue.empty();
}

bool Pipe::isPause() const
{
    QMutexLocker lock(&_mutex);
    return _pause;
}

void Pipe::setStopBetweenLayers()
{
    QMutexLocker lock(&_mutex);
    _stopBetweenLayers = true;
}

bool Pipe::stopBetweenLayers() const
{
    QMutexLocker lock(&_mutex);
    return _stopBetweenLayers;
}

int Pipe::lastSegment() const
{
    QMutexLocker lock(&_mutex);
    return _lastSegment;
}

int Pipe::nextSegment() const
{
    QMutexLocker lock(&_mutex);
    // The cursor never lags behind the head. With lastSegment 2 and queued segments 1, 2, 3, it
    // stops at the third block and returns 3.
    _cursor = std::max(_cursor, _headIndex);
    const qint64 end = _headIndex + qint64(_queue.size());
    while (_cursor < end && _queue[size_t(_cursor - _headIndex)].block->segment() <= _lastSegment)
        ++_cursor;
    return _cursor < end ? _queue[size_t(_cursor - _headIndex)].block->segment() : 0;
}

QVector<Pipe::BlockState> Pipe::snapshot() const
{
    QMutexLocker lock(&_mutex);
    QVector<BlockState> states;
    states.reserve(int(_queue.size()));
    for (const Entry& entry : _queue) {
        const Block* block = entry.block;
        BlockState state;
        state.pause = block->isPause();
        state.segment = block->segment();
        state.values[0] = block->value1();
        state.values[1] = block->value2();
        state.values[2] = block->value3();
        state.values[3] = block->value4();
        // bytes() returns a copy, so the snapshot stays valid after its blocks leave and their
        // slabs are freed.
        state.bytes = block->bytes();
        states.append(state);
    }
    return states;
}
