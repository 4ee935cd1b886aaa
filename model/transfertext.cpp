#include "model/transfertext.h"

#include "model/artworkwalk.h"
#include "model/colorentryindex.h"
#include "model/document.h"
#include "model/inputguard.h"
#include "model/wordscan.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "platform/files.h"
#include "platform/logging.h"

#include <QStringView>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// ---------------------------------------------------------------------------------------------
// Line preparation

namespace {

// The length text[0, size) keeps in simplified() when at most blanks at its end need to go;
// -1 when simplified() has more to do (blanks at the start, runs of blanks, blanks other than
// the space).
int lengthWhenSimplified(const QChar* data, int size)
{
    int end = size;
    while (end > 0 && data[end - 1].isSpace())
        --end;
    if (end > 0 && data[0].isSpace())
        return -1;
    for (int i = 1; i < end; ++i) {
        if (data[i].isSpace() && (data[i] != QLatin1Char(' ') || data[i - 1] == QLatin1Char(' ')))
            return -1;
    }
    return end;
}

} // namespace

namespace {

// The index of the first line end in text from `from` on, -1 when there is none. The first
// characters are looked at here: a call of the vectorised search costs more than a short line
// (a blank one, say).
int lineEndFrom(const QString& text, int from)
{
    const QChar* data = text.constData();
    const int near = std::min(text.size(), from + 8);
    for (int i = from; i < near; ++i) {
        if (data[i] == QLatin1Char('\n'))
            return i;
    }
    return near < text.size() ? text.indexOf(QLatin1Char('\n'), near) : -1;
}

// Splits text into lines like QTextStream::readLine (LF or CR LF; the last line needs no line
// end) and appends the prepared form of each line that keep(line begin, line end) accepts:
// simplified, trimmed, every "," as "." and "\n" appended. text is used up: a last line that
// needs no simplifying is made of text itself, without a copy (a file of one long line).
template <typename Keep>
void appendPreparedLines(QString& text, int from, QStringList& lines, Keep keep)
{
    const QChar* data = text.constData();
    const int size = text.size();
    while (from < size) {
        int end = lineEndFrom(text, from);
        int next = end + 1;
        if (end < 0) {
            end = size;
            next = size;
        } else if (end > from && text.at(end - 1) == QLatin1Char('\r')) {
            --end;   // CR LF
        }
        if (!keep(data + from, data + end)) {
            from = next;
            continue;
        }
        const int kept = lengthWhenSimplified(data + from, end - from);
        if (kept >= 0 && from == 0 && next == size) {
            text.truncate(kept);
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            text.append(QLatin1Char('\n'));
            lines.append(std::move(text));
            return;
        }
        if (kept >= 0) {
            // Built in place: the same text as the general path below.
            QString line(kept + 1, Qt::Uninitialized);
            QChar* out = line.data();
            for (int i = 0; i < kept; ++i) {
                const QChar c = data[from + i];
                out[i] = c == QLatin1Char(',') ? QLatin1Char('.') : c;
            }
            out[kept] = QLatin1Char('\n');
            lines.append(line);
        } else {
            QString line = text.mid(from, end - from).simplified();
            line.replace(QLatin1Char(','), QLatin1Char('.'));
            line.append(QLatin1Char('\n'));
            lines.append(line);
        }
        from = next;
    }
}

enum class LineKind { Other, Keyword, Element, Layer, Fill };

// What the line [begin, end) is to the reader once simplified: a line starting with a keyword
// that adds a layer (Layer), a fill colour (Fill), an object, sub-path or node (Element), with
// another keyword, or neither.
LineKind lineKind(const QChar* begin, const QChar* end)
{
    while (begin < end && begin->isSpace())
        ++begin;
    if (begin == end)
        return LineKind::Other;
    const ushort first = begin->unicode();
    if (first == 'S' || first == 'C' || first == 'L' || first == 'K') {
        // "S " and the like: a blank and, after it, something that is not blank.
        if (end - begin >= 2 && begin[1].isSpace()) {
            for (const QChar* c = begin + 2; c < end; ++c) {
                if (!c->isSpace())
                    return LineKind::Element;
            }
        }
    }
    static const QLatin1String elements[] = {
        QLatin1String("ZVObjekt"), QLatin1String("ZVStart"),
    };
    static const QLatin1String keywords[] = {
        QLatin1String("Layer:"), QLatin1String("ZVAuswahl"), QLatin1String("ZVKoordinaten"), QLatin1String("ZVGeschlossen"),
    };
    const QStringView rest(begin, end - begin);
    if (rest.startsWith(QLatin1String("ZVEbene")))
        return LineKind::Layer;
    if (rest.startsWith(QLatin1String("ZVFuellfarbe")))
        return LineKind::Fill;
    for (const QLatin1String& keyword : elements) {
        if (rest.startsWith(keyword))
            return LineKind::Element;
    }
    for (const QLatin1String& keyword : keywords) {
        if (rest.startsWith(keyword))
            return LineKind::Keyword;
    }
    return LineKind::Other;
}

} // namespace

void decodeUtf8(const char* data, int size, QString& out)
{
    // Runs of ASCII are widened here; a line holding other bytes is decoded by fromUtf8 from the
    // line end before it, which decodes as itself (so no byte-order mark is dropped there), or
    // from the start of the text. fromUtf8 decodes a line end as itself whatever comes before
    // it, and never gives more UTF-16 units than bytes.
    out.resize(size);
    QChar* const dst = out.data();
    int written = 0;
    int at = 0;
    int decodedTo = 0;   // the end of the last line decoded by fromUtf8
    while (at < size) {
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        while (size - at >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            if (_mm_movemask_epi8(bytes) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + written), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + written + 8), _mm_unpackhi_epi8(bytes, zero));
            written += 16;
            at += 16;
        }
        if (at == size)
            break;
#endif
        if (uchar(data[at]) < 0x80) {
            dst[written++] = QChar(ushort(uchar(data[at++])));
            continue;
        }
        int from = at;
        while (from > decodedTo && data[from - 1] != '\n')
            --from;
        if (from > 0)
            --from;
        const void* lineEnd = std::memchr(data + at, '\n', size_t(size - at));
        const int to = lineEnd ? int(static_cast<const char*>(lineEnd) - data) + 1 : size;
        const QString line = QString::fromUtf8(data + from, to - from);
        written -= at - from;
        std::memcpy(static_cast<void*>(dst + written), line.constData(), size_t(line.size()) * sizeof(QChar));
        written += line.size();
        at = decodedTo = to;
    }
    out.resize(written);
}

QStringList prepareTransferLines(const QByteArray& bytes)
{
    int start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    QString text = QString::fromUtf8(bytes.constData() + start, bytes.size() - start);

    QStringList lines;
    lines.reserve(text.count(QLatin1Char('\n')) + 1);
    appendPreparedLines(text, 0, lines, [](const QChar*, const QChar*) { return true; });
    return lines;
}

TransferLineCollector::TransferLineCollector(bool endAtZeroByte, qint64 maxElements)
    : _endAtZeroByte(endAtZeroByte)
    , _maxElements(maxElements)
    , _count(maxElements)
{
}

bool TransferLineCollector::append(const char* data, int size)
{
    // In pieces of at most kTransferLineMaxBytes: only the line begun in the pieces before can
    // then grow past that length, and it is dropped as it grows.
    while (size > kTransferLineMaxBytes) {
        if (!append(data, kTransferLineMaxBytes))
            return false;
        data += kTransferLineMaxBytes;
        size -= kTransferLineMaxBytes;
    }
    if (_ended)
        return false;
    if (_endAtZeroByte) {
        if (const void* zero = std::memchr(data, 0, size_t(size))) {
            size = int(static_cast<const char*>(zero) - data);
            _ended = true;
        }
    }
    const char* firstEnd = size > 0 ? static_cast<const char*>(std::memchr(data, '\n', size_t(size))) : nullptr;
    if (!firstEnd) {
        // No line end yet: the line goes on (its last byte may be the CR of a CR LF).
        if (!_overlong && _pending.size() + size_t(size) > size_t(kTransferLineMaxBytes) + 1) {
            _overlong = true;
            _pending.clear();
            _pending.shrink_to_fit();
        }
        if (!_overlong)
            _pending.insert(_pending.end(), data, data + size);
        return !_ended;
    }
    const char* lastEnd = static_cast<const char*>(::memrchr(data, '\n', size_t(size)));
    // A line end never lies inside a UTF-8 sequence: decoding up to it gives the same text as
    // decoding the whole file. The line begun in the pieces before is completed in _pending;
    // the lines after it are prepared from the piece itself.
    int from = 0;
    if (!_pending.empty() || _overlong) {
        from = int(firstEnd - data) + 1;
        const char last = from > 1 ? firstEnd[-1] : (_pending.empty() ? '\n' : _pending.back());
        const size_t length = _pending.size() + size_t(from - 1) - (last == '\r' ? 1 : 0);
        if (_overlong || length > size_t(kTransferLineMaxBytes)) {
            // Longer than any line the reader takes: it reads as an empty line.
            _overlong = false;
            _pending.clear();
            _pending.push_back('\n');
            _atStart = false;   // its byte-order mark, if any, went with it
        } else {
            _pending.insert(_pending.end(), data, data + from);
        }
        prepare();
    }
    const int complete = int(lastEnd - data) + 1;
    prepare(data + from, complete - from);
    _pending.insert(_pending.end(), lastEnd + 1, data + size);
    if (tooManyElements())
        _ended = true;
    return !_ended;
}

namespace {

// A fill colour as the reader takes it from the second and third line after its keyword.
struct FillLines
{
    QColor color = QColor::fromRgb(255, 255, 255);   // white when the lines give no colour
    bool cmyk = false;
    bool complete = false;   // the lines hold all the colour's values (or say "no fill")
};

// second and third are the prepared lines (null when the text has no such line). The Corel
// dialect gives RGB values on the second line; the plug-in names the colour model there and
// gives the values on the third.
FillLines readFillLines(const QString* second, const QString* third, bool corel)
{
    FillLines fill;
    QStringRef v[4];
    const auto values = [&v](const QString* line) { return line ? WordScan::trimmedWords(*line, 0, v, 4) : 0; };
    const auto component = [](const QStringRef& part) { return InputGuard::readColorComponent(part); };

    if (corel) {
        if (values(second) >= 3) {
            fill.color = QColor::fromRgb(component(v[0]), component(v[1]), component(v[2]));
            fill.complete = true;
        }
    } else if (second) {
        const int count = values(third);
        if (second->startsWith(QLatin1String("RGB"))) {
            if (count >= 3) {
                fill.color = QColor::fromRgb(component(v[0]), component(v[1]), component(v[2]));
                fill.complete = true;
            }
        } else if (second->startsWith(QLatin1String("CMYK"))) {
            // The writer's 0..100 values are taken as 0..255 components, unscaled: the mark ids
            // are read back from them.
            if (count >= 4) {
                fill.color = QColor::fromCmyk(component(v[0]), component(v[1]), component(v[2]), component(v[3]));
                fill.cmyk = true;
                fill.complete = true;
            }
        } else {
            fill.complete = true;   // no fill ("keine"): white
        }
    }
    return fill;
}

// The line [begin, end) as the reader sees it once prepared: simplified, every "," as ".".
QString preparedLine(const QChar* begin, const QChar* end)
{
    QString line = QString(begin, int(end - begin)).simplified();
    line.replace(QLatin1Char(','), QLatin1Char('.'));
    return line;
}

} // namespace

void TransferLineCollector::end()
{
    if (_overlong || _pending.size() > size_t(kTransferLineMaxBytes)) {
        // The last line, dropped: an empty line in its place.
        _overlong = false;
        _pending.assign(1, '\n');
        _atStart = false;
    }
    prepare();
    // Fill colours whose second or third line the text does not have.
    if (_fillAt[2])
        addFill(&_fillSecond, nullptr);
    if (_fillAt[1] || _fillAt[0])
        addFill(nullptr, nullptr);
    _fillAt[0] = _fillAt[1] = _fillAt[2] = false;
    _fillSecond.clear();
}

QStringList TransferLineCollector::finish()
{
    end();
    QStringList lines;
    lines.swap(_lines);
    _atStart = true;
    _ended = false;
    _inertRun = 0;
    _count = TransferElementCount(_maxElements);
    _fills.clear();
    return lines;
}

void TransferLineCollector::addFill(const QString* second, const QString* third)
{
    // The colour each way gives, exactly: the Corel dialect's is RGB (24 bits), the plug-in's RGB
    // or CMYK (a flag and 32 bits).
    const QRgb corel = readFillLines(second, third, true).color.rgb() & 0xFFFFFFu;
    const FillLines plain = readFillLines(second, third, false);
    const quint64 plainKey = plain.cmyk ? (quint64(1) << 32)
                                              | quint32(plain.color.cyan() << 24 | plain.color.magenta() << 16
                                                        | plain.color.yellow() << 8 | plain.color.black())
                                        : quint64(plain.color.rgb() & 0xFFFFFFu);
    const quint64 key = (quint64(corel) << 33) | plainKey;
    if (!_fills.contains(key)) {
        _fills.insert(key);
        _count.addFillColour();
    }
}

void TransferLineCollector::takeLine(bool fill, const QChar* begin, const QChar* end)
{
    // A kept line is the third line of the fill 3 back and the second of the fill 2 back.
    QString line;
    if (_fillAt[2] || _fillAt[1])
        line = preparedLine(begin, end);
    if (_fillAt[2])
        addFill(&_fillSecond, &line);
    if (_fillAt[1])
        _fillSecond = line;
    _fillAt[2] = _fillAt[1];
    _fillAt[1] = _fillAt[0];
    _fillAt[0] = fill;
}

void TransferLineCollector::prepare()
{
    prepare(_pending.data(), int(_pending.size()));
    _pending.clear();   // keeps its storage
}

void TransferLineCollector::prepare(const char* bytes, int size)
{
    if (size == 0)
        return;
    const bool byteOrderMark = size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0;
    const int start = _atStart && byteOrderMark ? 3 : 0;
    // Decoded into the storage of the pieces before: reading allocates nothing per piece.
    QString& text = _text;
    decodeUtf8(bytes + start, size - start, text);
    // fromUtf8 drops a byte-order mark at the start of what it decodes; inside the file it is a
    // character of its line.
    if (!_atStart && byteOrderMark)
        text.prepend(QChar(0xFEFF));
    _atStart = false;
    // A keyword reads at most the three lines after it, so of a run of lines without a keyword
    // only the first three can matter; the first line of the file is always the first of its run.
    // The three lines after a keyword are always kept, so the lines a fill colour reads are the
    // kept lines after it.
    appendPreparedLines(text, 0, _lines, [this](const QChar* begin, const QChar* end) {
        const LineKind kind = lineKind(begin, end);
        if (kind == LineKind::Other) {
            if (_inertRun == 3)
                return false;
            ++_inertRun;
        } else {
            _inertRun = 0;
            _count.addElement();   // each keyword line takes a line of memory at least
            if (kind == LineKind::Layer)
                _count.addLayer();
        }
        takeLine(kind == LineKind::Fill, begin, end);
        return true;
    });
}

bool readTransferFile(const QString& path, bool ownOnly, QStringList* lines, int* osError, bool endAtZeroByte,
                      TransferLimit* limit)
{
    TransferLineCollector collector(endAtZeroByte);
    bool read = readRegularFileInPieces(
        path, ownOnly, kTransferTextMaxBytes,
        [&collector](const char* piece, int size) { return collector.append(piece, size); }, osError);
    if (read)
        collector.end();
    if (limit)
        *limit = read ? collector.limitExceeded() : TransferLimit::None;
    if (read && collector.tooManyElements()) {
        read = false;
        if (osError)
            *osError = EFBIG;
    }
    *lines = read ? collector.finish() : QStringList();
    return read;
}

QStringList readTransferFile(const QString& path)
{
    QStringList lines;
    int error = 0;
    if (!readTransferFile(path, false, &lines, &error))
        qCWarning(lcModel) << "transfer text: cannot read" << path << "error" << error;
    return lines;
}

void shiftCorelHandles(const QList<ZVLayer*>& layers)
{
    for (ZVLayer* layer : layers) {
        for (ZVObject* object : layer->objects()) {
            for (ZVSubPath* subPath : object->subPaths()) {
                QList<ZVNode*>& nodes = subPath->nodes();
                const int n = nodes.size();
                if (n < 2)
                    continue;
                const double lastX = nodes.at(n - 1)->p2X();
                const double lastY = nodes.at(n - 1)->p2Y();
                for (int j = n - 2; j >= 0; --j) {
                    nodes.at(j + 1)->setP2X(nodes.at(j)->p2X());
                    nodes.at(j + 1)->setP2Y(nodes.at(j)->p2Y());
                }
                nodes.at(0)->setP2X(lastX);
                nodes.at(0)->setP2Y(lastY);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Reader

namespace {

// Most numbers a line carries: the ten of a K node line.
constexpr int kMaxWords = 10;

// line = line.simplified(), without the copy for lines that are simplified already or have
// only blanks at their end.
void simplifyInPlace(QString& line)
{
    const int kept = lengthWhenSimplified(line.constData(), line.size());
    if (kept < 0)
        line = line.simplified();
    else if (kept < line.size())
        line.truncate(kept);
}

// Reads the lines of one transfer text into a cleared Document.
class TransferReader
{
public:
    // With dropRead, each line is emptied once it has been read.
    TransferReader(Document& doc, QStringList& lines, bool dropRead) : _doc(doc), _lines(lines), _dropRead(dropRead) {}

    void run();
    bool corel() const { return _corel; }
    void dropEmptySubPaths();
    void logProblems() const;

private:
    QString next(int i) const { return i + 1 < _lines.size() ? _lines.at(i + 1) : QString(); }
    // The last layer of the Document, the last object of that layer and the last sub-path of
    // that object: only the reader appends to the tree while it runs.
    ZVLayer* lastLayer() const { return _layer; }
    ZVObject* lastObject() const { return _object; }
    ZVSubPath* lastSubPath() const { return _subPath; }

    // How many node lines follow line i before the next sub-path, object or layer starts.
    int nodeLinesAfter(int i) const;
    void readLine(int i);
    void readBox(int i);
    void readFill(int i);
    // Appends a node from a node line of the given kind; false when nothing was appended.
    bool readNode(const QString& line, QChar kind);

    Document& _doc;
    QStringList& _lines;
    const bool _dropRead;
    bool _corel = false;
    ColorEntryIndex _entries;
    ZVLayer* _layer = nullptr;
    ZVObject* _object = nullptr;
    ZVSubPath* _subPath = nullptr;

    int _shortNodeLines = 0;
    int _shortBoxLines = 0;
    int _incompleteFills = 0;
    int _orphanLines = 0;
    int _emptySubPaths = 0;
    friend class ::Document;
};

void TransferReader::run()
{
    for (int i = 0; i < _lines.size(); ++i) {
        if (i == 0 && _lines.at(0).contains(QLatin1String("CorelDraw")))
            _corel = true;
        readLine(i);
        // No keyword reads a line before its own.
        if (_dropRead)
            _lines[i] = QString();
    }
}

int TransferReader::nodeLinesAfter(int i) const
{
    int count = 0;
    for (int k = i + 1; k < _lines.size(); ++k) {
        const QString& line = _lines.at(k);
        if (line.size() >= 2 && line.at(1) == QLatin1Char(' ')) {
            const QChar kind = line.at(0);
            count += kind == QLatin1Char('C') || kind == QLatin1Char('S') || kind == QLatin1Char('L')
                     || kind == QLatin1Char('K');
        } else if (line.startsWith(QLatin1String("ZVStart")) || line.startsWith(QLatin1String("ZVObjekt"))
                   || line.startsWith(QLatin1String("ZVEbene"))) {
            break;
        }
    }
    return count;
}

// Every line, value lines included, is tested against every keyword in this order.
void TransferReader::readLine(int i)
{
    const QString& line = _lines.at(i);
    if (line.isEmpty())
        return;
    // No line starts with two of the keywords: only those of its first character can match.
    const ushort first = line.at(0).unicode();
    if (first != 'Z' && first != 'L' && first != 'S' && first != 'C' && first != 'K')
        return;

    if (line.startsWith(QLatin1String("ZVEbene"))) {
        auto* layer = new ZVLayer;
        layer->setCutEnabled(true);
        layer->setName(next(i));
        _doc._layers.append(layer);
        _layer = layer;
        _object = nullptr;
        _subPath = nullptr;
    }
    if (line.startsWith(QLatin1String("Layer:"))) {
        if (ZVLayer* layer = lastLayer())
            layer->setName(line.mid(6).trimmed());
        else
            ++_orphanLines;
    }
    if (line.startsWith(QLatin1String("ZVObjekt"))) {
        if (ZVLayer* layer = lastLayer()) {
            _object = new ZVObject;
            _subPath = nullptr;
            layer->objects().append(_object);
        } else {
            ++_orphanLines;
        }
    }
    if (line.startsWith(QLatin1String("ZVAuswahl"))) {
        if (ZVObject* object = lastObject())
            object->setIsSelected(next(i).toLower().startsWith(QLatin1String("ja")));
        else
            ++_orphanLines;
    }
    if (line.startsWith(QLatin1String("ZVKoordinaten")))
        readBox(i);
    if (line.startsWith(QLatin1String("ZVFuellfarbe")))
        readFill(i);
    if (line.startsWith(QLatin1String("ZVStart"))) {
        if (ZVObject* object = lastObject()) {
            _subPath = new ZVSubPath;
            _subPath->nodes().reserve(nodeLinesAfter(i));
            object->subPaths().append(_subPath);
        } else {
            ++_orphanLines;
        }
    }
    if (line.startsWith(QLatin1String("ZVGeschlossen"))) {
        if (ZVSubPath* subPath = lastSubPath())
            subPath->setIsClosed(next(i).startsWith(QLatin1String("ja")));
        else
            ++_orphanLines;
    }
    if (line.startsWith(QLatin1String("S ")) || line.startsWith(QLatin1String("C ")))
        readNode(line, QLatin1Char('C'));
    if (line.startsWith(QLatin1String("L ")) && readNode(line, QLatin1Char('L')))
        _corel = true;
    if (line.startsWith(QLatin1String("K ")) && readNode(line, QLatin1Char('K')))
        _corel = true;
}

void TransferReader::readBox(int i)
{
    ZVObject* object = lastObject();
    if (!object) {
        ++_orphanLines;
        return;
    }
    const QString value = next(i);
    QStringRef parts[4];
    if (WordScan::trimmedWords(value, 0, parts, 4) < 4) {
        ++_shortBoxLines;
        return;
    }
    object->setLeft(WordScan::readLength(parts[0]));
    object->setTop(WordScan::readLength(parts[1]));
    object->setRight(WordScan::readLength(parts[2]));
    object->setBottom(WordScan::readLength(parts[3]));
}

void TransferReader::readFill(int i)
{
    ZVObject* object = lastObject();
    if (!object) {
        ++_orphanLines;
        return;
    }

    const auto line = [this](int at) { return at < _lines.size() ? &_lines.at(at) : nullptr; };
    const FillLines fill = readFillLines(line(i + 2), line(i + 3), _corel);
    if (!fill.complete)
        ++_incompleteFills;
    const QColor& color = fill.color;
    const bool cmyk = fill.cmyk;

    object->setColor(color);
    ZVObjectColor* entry = _entries.find(color);
    if (!entry) {
        entry = new ZVObjectColor;
        entry->setIsCMYK(cmyk);
        entry->setColor(color);
        entry->setCutEnabled(true);
        entry->setName(QStringLiteral("unbenannt"));
        entry->setObjectName(QStringLiteral("Unbenannt"));
        _doc._colors.append(entry);
        _entries.add(entry);
    }
    object->setColorUID(entry->uid());
}

bool TransferReader::readNode(const QString& line, QChar kind)
{
    ZVSubPath* subPath = lastSubPath();
    if (!subPath) {
        ++_orphanLines;
        return false;
    }
    const int needed = kind == QLatin1Char('C') ? 6 : (kind == QLatin1Char('L') ? 4 : 10);
    QStringRef parts[kMaxWords];
    if (WordScan::trimmedWords(line, 1, parts, needed) < needed) {
        ++_shortNodeLines;
        return false;
    }
    double v[kMaxWords];
    for (int k = 0; k < needed; ++k)
        v[k] = WordScan::readLength(parts[k]);

    // Every Y is negated so that Y grows downwards.
    auto* node = new ZVNode;
    node->setP0X(v[0]);
    node->setP0Y(-v[1]);
    if (kind == QLatin1Char('C')) {        // anchor, in handle, out handle
        node->setP1X(v[4]);
        node->setP1Y(-v[5]);
        node->setP2X(v[2]);
        node->setP2Y(-v[3]);
    } else if (kind == QLatin1Char('L')) {
        node->setP1X(v[0]);
        node->setP1Y(-v[1]);
        node->setP2X(v[2]);
        node->setP2Y(-v[3]);
    } else {
        node->setP1X(v[4]);
        node->setP1Y(-v[5]);
        node->setP2X(v[8]);
        node->setP2Y(-v[9]);
    }
    subPath->nodes().append(node);
    return true;
}

void TransferReader::dropEmptySubPaths()
{
    for (ZVLayer* layer : qAsConst(_doc._layers)) {
        for (ZVObject* object : layer->objects()) {
            QList<ZVSubPath*>& subPaths = object->subPaths();
            for (int k = subPaths.size() - 1; k >= 0; --k) {
                if (subPaths.at(k)->nodes().isEmpty()) {
                    delete subPaths.takeAt(k);
                    ++_emptySubPaths;
                }
            }
        }
    }
}

void TransferReader::logProblems() const
{
    if (_shortNodeLines)
        qCWarning(lcModel, "transfer text: %d node lines with too few numbers skipped", _shortNodeLines);
    if (_shortBoxLines)
        qCWarning(lcModel, "transfer text: %d box lines with too few numbers skipped", _shortBoxLines);
    if (_incompleteFills)
        qCWarning(lcModel, "transfer text: %d incomplete fill colours read as white", _incompleteFills);
    if (_orphanLines)
        qCWarning(lcModel, "transfer text: %d keyword lines without their layer, object or sub-path ignored",
                  _orphanLines);
    if (_emptySubPaths)
        qCWarning(lcModel, "transfer text: %d sub-paths without nodes dropped", _emptySubPaths);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Document members

namespace {

void readTransferLines(Document& doc, QStringList& lines, bool dropRead)
{
    doc.Clear();
    for (QString& line : lines)
        simplifyInPlace(line);

    if (!lines.isEmpty()) {
        TransferReader reader(doc, lines, dropRead);
        reader.run();
        reader.dropEmptySubPaths();
        reader.logProblems();
        if (reader.corel())
            shiftCorelHandles(doc._layers);
    }
    doc.FinishTransferImport();
}

} // namespace

void Document::ReadTransferText(QStringList& lines)
{
    readTransferLines(*this, lines, false);
}

void Document::ReadTransferText(QStringList&& lines)
{
    readTransferLines(*this, lines, true);
}

void Document::FinishTransferImport()
{
    // Corners first: a corner has both handles on its anchor (decided per sub-path below, before
    // its nodes change). Then anchors become segments: a segment runs from its anchor along its
    // out handle (P1) and the next anchor's in handle (P2) to the next anchor.
    for (ZVLayer* layer : qAsConst(_layers)) {
        for (ZVObject* object : layer->objects()) {
            QList<ZVSubPath*>& subPaths = object->subPaths();
            for (int s = subPaths.size() - 1; s >= 0; --s) {
                ZVSubPath* subPath = subPaths.at(s);
                QList<ZVNode*>& nodes = subPath->nodes();
                const int n = nodes.size();
                if (n == 0)
                    continue;
                for (ZVNode* node : qAsConst(nodes)) {
                    node->setIsCorner(node->p0X() == node->p1X() && node->p0X() == node->p2X()
                                      && node->p0Y() == node->p1Y() && node->p0Y() == node->p2Y());
                }
                const double firstP0X = nodes.at(0)->p0X();
                const double firstP0Y = nodes.at(0)->p0Y();
                const double firstP2X = nodes.at(0)->p2X();
                const double firstP2Y = nodes.at(0)->p2Y();
                for (int k = 0; k + 1 < n; ++k) {
                    ZVNode* node = nodes.at(k);
                    const ZVNode* nextNode = nodes.at(k + 1);
                    node->setP3X(nextNode->p0X());
                    node->setP3Y(nextNode->p0Y());
                    node->setP2X(nextNode->p2X());
                    node->setP2Y(nextNode->p2Y());
                }
                if (subPath->isClosed()) {
                    nodes.at(n - 1)->setP3X(firstP0X);
                    nodes.at(n - 1)->setP3Y(firstP0Y);
                    nodes.at(n - 1)->setP2X(firstP2X);
                    nodes.at(n - 1)->setP2Y(firstP2Y);
                }
                for (int k = 0; k < n; ++k)
                    nodes.at(k)->setIsLine(nodes.at(k)->isCorner() && nodes.at((k + 1) % n)->isCorner());
                if (!subPath->isClosed()) {
                    delete nodes.takeLast();
                    if (nodes.isEmpty())   // an open sub-path of a single anchor has no segment
                        delete subPaths.takeAt(s);
                }
            }
        }
    }

    // Complete the colour list (every object colour outside the mark layer gets its entry), then
    // detect and measure the registration marks.
    EnsureObjectColors();
    ReadAdobeIllustratorPasserMarks();

    // Move to the origin; with marks, the box starts in the middle of the mark lines.
    double minX, minY, maxX, maxY;
    GetExtremes(minX, minY, maxX, maxY);
    maxX = 0.0;
    maxY = 0.0;
    RefineBoundingBox(minX, minY, maxX, maxY);
    if (_passerFound) {
        minX += 0.5 * _passerThickness;
        minY += 0.5 * _passerThickness;
    }
    moveArtwork(_layers, minX, minY);
    touchArtwork();

    // Size the job from the moved artwork, set the import's placement defaults (equal gaps, 5 mm
    // offsets) and use the marks when all three were found.
    UpdateJobSize();
    _sameDistance = true;
    _positionRight = 5;
    _positionBottom = 5;
    _usePassermarks = _passerFound && _passerComplete;
    emit DataChanged();
}
