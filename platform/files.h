#pragma once

#include <QByteArray>
#include <QString>

// Reads the whole of a regular file into *out. On failure returns false, leaves *out empty and
// stores the operating system's error code (errno) in *osError: ENOENT for a missing file,
// EACCES without read permission, EISDIR for a directory, EINVAL for any other kind of file
// that is not a regular file (a FIFO or a device would block or never end).
bool readWholeFile(const QString& path, QByteArray* out, int* osError);
