#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// The major product version of a Windows program file (PE32 or PE32+): the upper 16 bits of the
// most significant word of the product version in the fixed part of its version resource.
// Reads only the headers and the few bytes on the way to that record, each offset and size
// checked against the file size. Returns -1 when the file has no readable version.

// From a random-access device; *bytesRead (optional) receives the number of bytes read.
int peProductMajorVersion(QIODevice* device, qint64* bytesRead = nullptr);

// From a regular file (a FIFO, device or folder gives -1 without blocking).
int peProductMajorVersion(const QString& path);
