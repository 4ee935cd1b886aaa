#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// Reading and writing the presets file as a whole DOM document. Every reader and writer of the
// presets file goes through these two functions, so the file keeps one form: UTF-8 without a
// byte order mark, one blank of indentation per level, declaration and comments kept.

// The largest presets or preferences file that is read: such files hold kilobytes.
constexpr qint64 kPresetsXmlMaxBytes = qint64(64) << 20;

struct PresetsXmlReadResult
{
    enum Status {
        Ok,          // document holds the whole file
        OpenFailed,  // the file could not be read; osError holds errno (EFBIG: over kPresetsXmlMaxBytes)
        ParseFailed  // not well-formed or nested too deeply; line, column and message say where
    };

    Status status = Ok;
    // Ok: the parsed file. ParseFailed: the elements read before the error (empty when the
    // depth guard stopped it). A document that did not parse must never be written back: the
    // part after the error would be lost.
    QDomDocument document;
    int osError = 0;
    int line = 0;
    int column = 0;
    QString message;

    // Why the file at path could not be read (OpenFailed), as one sentence in the installed
    // language: its size and the limit for a file too large to be read.
    QString openFailureReason(const QString& path) const;
};

// Reads the file at path and parses it (see parsePresetsXml); a file of more than
// kPresetsXmlMaxBytes is not read.
PresetsXmlReadResult readPresetsXml(const QString& path);

// Parses raw bytes; the encoding comes from the XML declaration (UTF-8 without one). Input
// nested deeper than InputGuard::kMaxXmlDepth is rejected before the DOM parser sees it
// (message InputGuard::nestingTooDeepText).
PresetsXmlReadResult parsePresetsXml(const QByteArray& data);

// Replaces the file at path with the document, atomically: the old file stays intact when
// anything fails. Written as UTF-8 with the declaration <?xml version="1.0" encoding="UTF-8"?>
// (a declaration in the document is replaced by it, one is added when the document has none),
// indented by one blank per level. Returns false when the file could not be written, with the
// errno in *osError when given; the folder is not created.
bool writePresetsXml(const QDomDocument& document, const QString& path, int* osError = nullptr);
