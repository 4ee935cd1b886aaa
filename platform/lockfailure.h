#pragma once

#include <QString>

class QLockFile;

// Why the lock file at lockPath could not be taken, as an errno for fileErrorReason: EBUSY while
// another program holds it; otherwise the error of making a small file there, which QLockFile
// does not tell (ENOSPC on a full disk, EROFS, EACCES, ...): 0 when one can be made by now.
int lockFailureError(const QLockFile& lock, const QString& lockPath);
