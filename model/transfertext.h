#pragma once

#include "model/transferlimits.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class ZVLayer;

// Line preparation of a transfer text file, as cut mode hands it to Document::ReadTransferText:
// the bytes are decoded as UTF-8 (a leading byte-order mark dropped, invalid sequences become
// U+FFFD) and split into lines like QTextStream::readLine (LF or CR LF; the last line needs no
// line end; a final line end adds no empty line). Each line is simplified and trimmed, every ","
// becomes "." and "\n" is appended.
QStringList prepareTransferLines(const QByteArray& bytes);

// QString::fromUtf8(data, size) written into out, in the storage out has when it is large
// enough.
void decodeUtf8(const char* data, int size, QString& out);

// The longest line (in bytes, without its line end) that a transfer text file may hold; the
// plug-in's longest lines (node lines, names) are a few hundred bytes.
constexpr int kTransferLineMaxBytes = 1 << 20;

// The line preparation of prepareTransferLines for a file that arrives in pieces, keeping only
// the lines the import can reach: of a run of lines that start with no keyword (blank lines,
// say), the first three, because a keyword reads at most the three lines after it. The import
// builds the same Document from these lines as from all of them; memory stays bounded whatever
// the file holds. A line longer than kTransferLineMaxBytes is dropped as it arrives, without
// being kept: it reads as an empty line.
class TransferLineCollector
{
public:
    // With endAtZeroByte, the text ends at its first zero byte (the normal start's data file).
    explicit TransferLineCollector(bool endAtZeroByte = false, qint64 maxElements = kTransferTextMaxElements);

    // Takes the next piece of the file. False once it takes nothing more: the text ended at a
    // zero byte, or it holds more than maxElements keyword lines (lines that add a layer,
    // object, fill colour, sub-path or node, or set a value of one), more than
    // kTransferTextMaxLayers layers or more than kTransferTextMaxFillColours distinct fill
    // colours.
    bool append(const char* data, int size);
    bool tooManyElements() const { return _count.over(); }
    TransferLimit limitExceeded() const { return _count.exceeded(); }
    // The text has ended: the bytes after the last line end are its last line.
    void end();
    // The lines of everything taken; the collector is then empty again.
    QStringList finish();

private:
    // Prepares the lines of [bytes, bytes + size), whole lines of the text; without arguments
    // those of _pending, which is emptied (its storage is kept for the next piece).
    void prepare(const char* bytes, int size);
    void prepare();
    // Takes the kept line [begin, end), a fill colour's keyword line when fill.
    void takeLine(bool fill, const QChar* begin, const QChar* end);
    // Counts the fill colour that reads these lines as its second and third (null: the text
    // has no such line) when no fill colour before read the same colour.
    void addFill(const QString* second, const QString* third);

    const bool _endAtZeroByte;
    const qint64 _maxElements;
    std::vector<char> _pending;   // the bytes after the last line end taken
    bool _overlong = false;       // the line being taken is longer than kTransferLineMaxBytes
    QString _text;                // the decoded lines of the piece being prepared
    QStringList _lines;
    bool _atStart = true;
    bool _ended = false;
    int _inertRun = 0;     // lines without a keyword since the last one with
    TransferElementCount _count;
    // A fill colour is read from the second and third line after its keyword, in one of two ways
    // (the Corel dialect's or the plug-in's; which one can change within the file): the pair of
    // colours the two ways give names it, so there are at least as many distinct pairs as colour
    // entries, and as many for a file written in one way.
    QSet<quint64> _fills;
    bool _fillAt[3] = {false, false, false};   // whether the kept line 1, 2, 3 back is a fill
    QString _fillSecond;                       // the second line of the fill 3 back, prepared
};

// Reads the transfer text file path into *lines through a TransferLineCollector. With ownOnly,
// only a regular file of our own is read (readOwnRegularFile). False with the errno in *osError
// when it cannot be read; EFBIG for a file over a limit above (kTransferTextMaxBytes, or the
// one named in *limit).
bool readTransferFile(const QString& path, bool ownOnly, QStringList* lines, int* osError,
                      bool endAtZeroByte = false, TransferLimit* limit = nullptr);

// The same for any regular file; a file that cannot be read gives no lines.
QStringList readTransferFile(const QString& path);

// The Corel dialect writes each node's in handle one node late: moves the P2 of every node one
// node forward in every sub-path (the last node's P2 goes to the first node).
void shiftCorelHandles(const QList<ZVLayer*>& layers);
