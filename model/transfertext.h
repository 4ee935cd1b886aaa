#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ZVLayer;

// Line preparation of a transfer text file, as cut mode hands it to Document::ReadTransferText:
// the bytes are decoded as UTF-8 (a leading byte-order mark dropped, invalid sequences become
// U+FFFD) and split into lines like QTextStream::readLine (LF or CR LF; the last line needs no
// line end; a final line end adds no empty line). Each line is simplified and trimmed, every ","
// becomes "." and "\n" is appended.
QStringList prepareTransferLines(const QByteArray& bytes);

// The largest transfer text that is read (256 MiB): the lines and the artwork built from them take
// several times the file's size.
constexpr qint64 kTransferTextMaxBytes = qint64(256) << 20;

// The line preparation of prepareTransferLines for a file that arrives in pieces, keeping only
// the lines the import can reach: of a run of lines that start with no keyword (blank lines,
// say), the first three, because a keyword reads at most the three lines after it. The import
// builds the same Document from these lines as from all of them; memory stays bounded whatever
// the file holds.
class TransferLineCollector
{
public:
    void append(const char* data, int size);
    // The lines of everything appended; the collector is then empty again.
    QStringList finish();

private:
    void prepare();

    QByteArray _pending;   // the bytes after the last line end appended
    QStringList _lines;
    bool _atStart = true;
    int _inertRun = 0;     // lines without a keyword since the last one with
};

// Reads the transfer text file path into *lines through a TransferLineCollector. With ownOnly,
// only a regular file of our own is read (readOwnRegularFile). False with the errno in *osError
// when it cannot be read; EFBIG for a file of more than kTransferTextMaxBytes.
bool readTransferFile(const QString& path, bool ownOnly, QStringList* lines, int* osError);

// The same for any regular file; a file that cannot be read gives no lines.
QStringList readTransferFile(const QString& path);

// The Corel dialect writes each node's in handle one node late: moves the P2 of every node one
// node forward in every sub-path (the last node's P2 goes to the first node).
void shiftCorelHandles(const QList<ZVLayer*>& layers);
