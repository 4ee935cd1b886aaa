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

// The same for a file; a file that cannot be opened gives no lines.
QStringList readTransferFile(const QString& path);

// The Corel dialect writes each node's in handle one node late: moves the P2 of every node one
// node forward in every sub-path (the last node's P2 goes to the first node).
void shiftCorelHandles(const QList<ZVLayer*>& layers);
