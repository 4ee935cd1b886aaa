#pragma once

// Root runs parts of some tests as another user (uid 65534 and others, without groups), to see
// what the code does without root's rights. Such a user reaches only what lies below folders it
// may pass through, and the checkout, the build tree and the test's own temporary folder may lie
// below one that only root may enter (a checkout in /root, or in any folder of mode 0700). What
// such a part uses goes where other users reach it: into a SharedTempDir, and copies of the
// scripts and programs it runs.

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Whether another user (uid 65534, no groups) reaches path and may use it as `mode` asks
// (access(2): F_OK to reach it, R_OK, X_OK). Always true when the test does not run as root: then
// no part of it runs as another user.
bool otherUsersReach(const QString& path, int mode);

// A folder below which other users reach what a test puts there: the test's temporary folder
// where they can pass through it, else a folder of mode 0755 made in /tmp once per process and
// removed when the process ends. Empty, with *error, where they reach neither.
QString otherUsersFolder(QString* error = nullptr);

// A temporary folder below otherUsersFolder(), removed with the object. Made with mode 0700 as
// every temporary folder; the test opens it (chmod) as far as its case needs.
class SharedTempDir
{
public:
    SharedTempDir();
    bool isValid() const { return _dir && _dir->isValid(); }
    QString errorString() const { return _dir ? _dir->errorString() : _error; }
    QString path() const { return _dir ? _dir->path() : QString(); }
    QString filePath(const QString& name) const { return _dir ? _dir->filePath(name) : QString(); }

private:
    std::unique_ptr<QTemporaryDir> _dir;
    QString _error;
};

// path itself where other users may read it (a folder: read and pass through it), else a copy
// below otherUsersFolder(), made once per process: a file, or a folder with everything in it, with
// the modes of the originals. Empty, with *error, where no copy can be made.
QString copyForOtherUsers(const QString& path, QString* error = nullptr);

// The program itself where other users may run it, else a copy of it with the files that lie
// beside it (without the folders and static libraries there), made once per process as above.
QString programForOtherUsers(const QString& program, QString* error = nullptr);

// env with the sanitizers' suppression files (suppressions= in ASAN_OPTIONS, LSAN_OPTIONS and
// UBSAN_OPTIONS) named by copies other users may read: a sanitizer that cannot read its file ends
// the program before it runs. env as it is where there is none.
QProcessEnvironment environmentForOtherUsers(QProcessEnvironment env);
