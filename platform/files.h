#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <functional>

// Reads the whole of a regular file into *out. On failure returns false, leaves *out empty and
// stores the operating system's error code (errno) in *osError: ENOENT for a missing file,
// EACCES without read permission, EISDIR for a directory, EINVAL for any other kind of file
// that is not a regular file (a FIFO or a device would block or never end).
bool readWholeFile(const QString& path, QByteArray* out, int* osError);
// The same for a file of at most maxBytes: a larger one is not read (EFBIG), judged by its size
// before reading and again while it is read.
bool readWholeFile(const QString& path, qint64 maxBytes, QByteArray* out, int* osError);

// True when path names a regular file owned by the effective user; a symbolic link (even to
// such a file), a folder, a FIFO or someone else's file does not count. Files of the shared
// temporary folder that the program reads pass this test first.
bool isOwnRegularFile(const QString& path);
// Why path is not such a file, as reading it as one would say: 0 when it is; ENOENT when nothing
// can be seen there; ELOOP for a symbolic link, EISDIR for a folder, EINVAL for another kind of
// file (a FIFO, a device), EPERM for another user's file. For fileErrorReason.
int ownRegularFileError(const QString& path);
// The same, with the time the file was last changed, from the same look, in *modified.
int ownRegularFileError(const QString& path, QDateTime* modified);

// The first symbolic link met on the way to the file path names (a link standing for a folder of
// the path, or one of the chain of links at its end) that another user may have planted to steer
// a write: it lies in a folder that others may write to (everyone or the folder's group, sticky
// or not), and neither the effective user, the folder's owner nor root owns it. Writing "through"
// such a link would change a file of the link owner's choosing. The link is named by the real
// folder it lies in; empty when every link on the way is trusted or there is none, and when the
// walk ends for another reason (a missing folder, a loop). It is the walk replaceFileContents
// makes before it writes.
QString untrustedLinkOnPath(const QString& path);

// Why a write to path is refused for the untrusted link on its way, as one sentence in the
// installed language, naming the link when it is not path itself.
QString untrustedLinkReason(const QString& path, const QString& link);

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
// Reads the file open at fd (as openRegularFile gives it) from where it stands to its end into
// *out, as readWholeFile(path, maxBytes, ...) reads a file it opened: more than maxBytes, before or
// while it is read, gives EFBIG. The descriptor stays open, so that what is done with the file
// afterwards is done with the file that was read.
bool readOpenFile(int fd, qint64 maxBytes, QByteArray* out, int* osError);

// The reason of a failed file operation as one sentence in the installed language ("Der
// Datenträger ist voll."). osError is the errno the operation gave (0: unknown). Where the code
// alone does not say what stands at path (a FIFO, a device, another user's file), path is looked
// at, without following a link. Every message about a file takes its reason from here.
QString fileErrorReason(int osError, const QString& path = QString());

// The reason for a file that is not read because it is larger than maxBytes (EFBIG): its size
// and the limit (fileSizeText), in the installed language.
QString fileTooLargeReason(const QString& path, qint64 maxBytes);
// A size for the user: whole MiB (2^20 bytes), rounded up, with the unit in the installed
// language ("287 MiB"). Every message that states a size or a limit takes it from here.
QString fileSizeText(qint64 bytes);
// The reason for a file that holds no byte at all.
QString fileEmptyReason();

// Flushes the entries of folder to the disk, so that a file renamed or created in it lasts
// through a power loss. 0, or the errno of a failed flush; a folder that cannot be opened for it
// (no read permission) or a file system that cannot flush folders (EINVAL) is left as it is.
int syncFolder(const QString& folder);

// Replaces the file at path with data in one step: the bytes go to a new file beside it, which is
// flushed to the disk and renamed over path only when all of it was written; then the folder is
// flushed too, so that after a power loss path holds either the old or the new contents.
//
// The path is walked once, as the kernel walks it, and every symbolic link on the way is judged
// where it is met and read from the same descriptor it was judged by: one that untrustedLinkOnPath would name stops the save (EPERM, and the link in
// *untrustedLink where given). The user's own links are followed: their target is replaced, the
// link stays. The new file is made in the real folder the walk reached and renamed onto the last
// name reached there; a link that takes that name in the meantime is replaced, not followed.
//
// The new file is named "." + the last name + ".zvtmp-" + eight hexadecimal digits; where that
// would be longer than the file system takes, the last name in it is cut to its beginning, "~"
// and eight hexadecimal digits of its hash, so that every name that fits can be saved. Such files
// of the same name that a killed save left behind (the user's own regular files, unchanged for
// more than a minute) are removed; nothing of another form is.
//
// The file keeps the old one's permissions; a new file gets newFileMode where it is given (0 to
// 07777, set on the file before it takes the name), else 0666 less the umask. A folder
// (EISDIR) or any other file that is not a regular file (EINVAL) is not replaced, nor an existing
// file without write permission (EACCES). On failure *osError holds the errno, and the old file
// is as it was with nothing left beside it; except when the disk fails to flush the folder after
// the rename: the new contents are then in place, but not known to last, and the errno of that
// flush is given. (A folder the user may not read, or a file system that cannot flush folders, is
// not flushed.)
bool replaceFileContents(const QString& path, const QByteArray& data, int* osError,
                         QString* untrustedLink = nullptr, int newFileMode = -1);

// The same, with the content written by write into the device it is given (the writes are
// collected into large ones). write returns false when it could not produce the content; the
// old file then stays, with EIO unless a write to the disk failed first.
bool replaceFileContents(const QString& path, const std::function<bool(QIODevice&)>& write, int* osError,
                         QString* untrustedLink = nullptr, int newFileMode = -1);
