#pragma once

class Document;
class QString;

// Characters of a job file that Document::LoadFromFile decodes at a time.
constexpr int kJobFilePiece = 1 << 14;

// Document::LoadFromFile decoding pieceChars characters at a time (at least 1): tests and fuzz
// targets read small files in many pieces with it.
bool loadJobFile(Document& doc, const QString& fileName, QString* error, int pieceChars);
