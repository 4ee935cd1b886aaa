#pragma once

#include <QString>
#include <QtGlobal>

// What a transfer file (the transfer text orbek.zvj or the drawing orbek.svg) may hold to be
// read: 256 MiB, and at most 4 million layers, objects, fill colours, sub-paths and nodes (each
// takes a few hundred bytes once read, a colour entry also a row in the main window's list; in
// the transfer text the keyword lines that set a value of one count as well, as each is kept as
// a line). Of these, layers and distinct fill colours, which a real drawing has by the dozen and
// which cost the most, have limits of their own.
constexpr qint64 kTransferTextMaxBytes = qint64(256) << 20;
constexpr qint64 kTransferTextMaxElements = 4000000;
constexpr int kTransferTextMaxLayers = 10000;
constexpr int kTransferTextMaxFillColours = 100000;
// What the entity references of a drawing may add to its text, expanded (our extension never
// writes entities; each element they add may cost the parsers thousands of times its bytes).
constexpr qint64 kTransferTextMaxEntityChars = qint64(1) << 20;

// The longest a drawing's text may become with its entity references expanded.
inline qint64 maxExpandedTransferChars(const QString& text)
{
    return text.size() + kTransferTextMaxEntityChars;
}

// Which limit a transfer file is over: an element limit, (ExpandedText) what the entity
// references of a drawing may add to its text, or (Nesting) the depth to which a drawing's
// elements may nest (InputGuard::kMaxXmlDepth).
enum class TransferLimit { None, Elements, Layers, FillColours, ExpandedText, Nesting };

// Counts what a reader builds, as it reads and before it builds it, against the limits above.
// Each add returns whether the count is still within every limit.
class TransferElementCount
{
public:
    explicit TransferElementCount(qint64 maxElements = kTransferTextMaxElements) : _maxElements(maxElements) {}

    // One more element: a layer, object, fill colour, sub-path or node, or a line that sets a
    // value of one.
    bool addElement()
    {
        ++_elements;
        return !over();
    }
    // One more layer, on top of its element.
    bool addLayer()
    {
        ++_layers;
        return !over();
    }
    // One more distinct fill colour, on top of its element.
    bool addFillColour()
    {
        ++_fillColours;
        return !over();
    }

    // The limit the count is over: layers first, then fill colours, then elements.
    TransferLimit exceeded() const;
    bool over() const { return exceeded() != TransferLimit::None; }

private:
    qint64 _maxElements;
    qint64 _elements = 0;
    int _layers = 0;
    int _fillColours = 0;
};

// Why a file over a limit is not read, as one sentence in the installed language
// ("Die Datei hat mehr als 10000 Ebenen."); empty for TransferLimit::None.
QString transferLimitReason(TransferLimit limit);
