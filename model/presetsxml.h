#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include "model/inputguard.h"

// Reading and writing the presets file as a whole DOM document. Every reader and writer of the
// presets file goes through these two functions, so the file keeps one form: UTF-8 without a
// byte order mark, one blank of indentation per level, declaration and comments kept.

// The largest presets file that is read. Real ones hold kilobytes; 10,000 materials as the
// program writes them take about 3 MB. The whole file becomes a DOM tree, some 35 times its size.
constexpr qint64 kPresetsFileMaxBytes = qint64(8) << 20;
// The largest Inkscape preferences file that is read; real ones hold kilobytes as well. Only one
// setting of it is needed: it is scanned, never held as a DOM tree.
constexpr qint64 kInkscapePreferencesMaxBytes = qint64(16) << 20;

struct PresetsXmlReadResult
{
    enum Status {
        Ok,          // document holds the whole file
        OpenFailed,  // the file could not be read; osError holds errno (EFBIG: over maxBytes)
        ParseFailed, // not well-formed or nested too deeply (line, column and message say where),
                     // or another root element than ZolvanePresets (message says so)
        Undecodable  // well-formed, but bytes at line and column are not valid in the encoding
                     // the file declares (UTF-8 without a declaration); message says so
    };

    Status status = Ok;
    // Ok: the parsed file. ParseFailed: the elements read before the error (empty when the
    // depth guard stopped it or the root was another). Undecodable: the whole file, U+FFFD in
    // place of every run of bytes that did not decode. Neither may ever be written back: the
    // part after the error, or the bytes that did not decode, would be lost.
    QDomDocument document;
    qint64 maxBytes = 0;   // the size limit the file was read with
    int osError = 0;
    int line = 0;
    int column = 0;
    QString message;

    // Why the file at path could not be read (OpenFailed), as one sentence in the installed
    // language: its size and the limit for a file too large to be read.
    QString openFailureReason(const QString& path) const;
    // Why the text could not be taken (ParseFailed, Undecodable): line, column and reason; the
    // reason alone where there is no position (an empty file).
    QString errorText() const;
};

// Reads the file at path and parses it (see parsePresetsXml); a file of more than maxBytes is
// not read.
PresetsXmlReadResult readPresetsXml(const QString& path, qint64 maxBytes);

// Reads the file at path as readPresetsXml does, but builds no document: the parser's tokens go
// to visit in one streaming pass (InputGuard::scanXml), so that a reader after a few values
// holds little more than the file's text. The status and position are those readPresetsXml
// gives; document stays empty.
PresetsXmlReadResult scanPresetsXml(const QString& path, qint64 maxBytes, const InputGuard::XmlTokenVisitor& visit);

// Parses raw bytes; the encoding comes from a byte order mark or the XML declaration (UTF-8
// without either). Input nested deeper than InputGuard::kMaxXmlDepth is rejected before the DOM
// parser sees it (message InputGuard::nestingTooDeepText).
PresetsXmlReadResult parsePresetsXml(const QByteArray& data);

// Replaces the file at path with the document, atomically: the old file stays intact when
// anything fails. Written as UTF-8 with the declaration <?xml version="1.0" encoding="UTF-8"?>
// (a declaration in the document is replaced by it, one is added when the document has none),
// indented by one blank per level. Returns false when the file could not be written, with the
// errno in *osError when given; the folder is not created.
bool writePresetsXml(const QDomDocument& document, const QString& path, int* osError = nullptr);
