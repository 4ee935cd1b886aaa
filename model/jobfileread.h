#pragma once

#include "model/transferlimits.h"

#include <QtGlobal>

class Document;
class QString;

// Characters of a job file that Document::LoadFromFile decodes at a time.
constexpr int kJobFilePiece = 1 << 14;

// Document::LoadFromFile decoding pieceChars characters at a time (at least 1), taking files of
// at most maxBytes: tests and fuzz targets read small files in many pieces with it, and files
// that grow past a small limit.
bool loadJobFile(Document& doc, const QString& fileName, QString* error, int pieceChars,
                 qint64 maxBytes = kTransferTextMaxBytes);
