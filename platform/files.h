#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Reads the whole of a regular file into *out. On failure returns false, leaves *out empty and
// stores the operating system's error code (errno) in *osError: ENOENT for a missing file,
// EACCES without read permission, EISDIR for a directory, EINVAL for any other kind of file
// that is not a regular file (a FIFO or a device would block or never end).
bool readWholeFile(const QString& path, QByteArray* out, int* osError);

// True when path names a regular file owned by the effective user; a symbolic link (even to
// such a file), a folder, a FIFO or someone else's file does not count. Files of the shared
// temporary folder that the program reads pass this test first.
bool isOwnRegularFile(const QString& path);

// True when path is a symbolic link that the kernel's protected-symlinks rule keeps this user
// from following: it lies in a sticky folder that everyone may write to, and neither the
// effective user nor the folder's owner owns the link. Writing "through" such a link would
// change a file of the link owner's choosing.
bool isProtectedForeignLink(const QString& path);

// As readWholeFile, for a file that must be our own: opens without following a symbolic link
// (ELOOP) and refuses a file owned by another user (EPERM) or one that is no regular file.
bool readOwnRegularFile(const QString& path, QByteArray* out, int* osError);

// Reads a regular file (our own only, as readOwnRegularFile, when ownOnly) in pieces of at most
// 64 KiB, handing each to consume in order; consume returns false to stop early. A file of more
// than maxBytes, before or while it is read, gives EFBIG; otherwise the errors are those of
// readWholeFile. Returns true when the file was read to its end or consume stopped.
bool readRegularFileInPieces(const QString& path, bool ownOnly, qint64 maxBytes,
                             const std::function<bool(const char*, int)>& consume, int* osError);
// Opens a regular file for reading (never blocks on a FIFO or device) and returns its
// descriptor, or -1 with the errno in *osError as readWholeFile gives it. The caller closes the
// descriptor.
int openRegularFile(const QString& path, int* osError);
