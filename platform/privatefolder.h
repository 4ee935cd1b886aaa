#pragma once

#include <QString>

// A folder only the current user can reach: the runtime folder ($XDG_RUNTIME_DIR) when it is
// an absolute path in UTF-8 without a line feed (zvos::isFolderName), else the per-user folder.
QString userPrivateBase();

// Makes sure `path` is a private folder of the current user: creates it with mode 0700 (its
// parents as needed), or accepts an existing one only when it is a real folder (no symbolic
// link), owned by the current user and closed to group and others. On refusal returns false
// and, when `reason` is given, says why.
bool ensurePrivateFolder(const QString& path, QString* reason = nullptr);
