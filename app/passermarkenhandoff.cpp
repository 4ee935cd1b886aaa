#include "app/passermarkenhandoff.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

#include "platform/files.h"
#include "platform/logging.h"
#include "platform/paths.h"
#include "platform/profile/profile.h"

QString passermarkenIniPath()
{
    return QDir(perUserFolder()).filePath(QStringLiteral("Zolvane.ini"));
}

namespace {

bool fail(int error, int* osError)
{
    if (osError)
        *osError = error != 0 ? error : EIO;
    return false;
}

// Whether the open file holds exactly text.
bool holds(int fd, const std::string& text)
{
    std::string bytes(text.size() + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, &bytes[done], bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done == text.size() && bytes.compare(0, done, text) == 0;
}

// Writes the bytes in which after differs from before into the file itself, without changing
// its size: this needs no new room on the disk. Only for texts of the same length, and only
// while the file still holds before (what the bytes were chosen from).
void overwriteChangedBytes(const std::string& path, const std::string& before, const std::string& after)
{
    std::size_t first = 0;
    while (first < before.size() && before[first] == after[first])
        ++first;
    if (first == before.size())
        return;
    std::size_t last = before.size() - 1;
    while (before[last] == after[last])
        --last;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !holds(fd, before)) {
        ::close(fd);
        return;
    }
    const std::size_t size = last - first + 1;
    if (::pwrite(fd, after.data() + first, size, off_t(first)) != ssize_t(size))
        qCWarning(lcApp) << "Cannot clear the earlier registration-mark choice in" << QFile::decodeName(path.c_str());
    ::close(fd);
}

// After a failed write: an earlier choice left in the file must not be carried out by the
// plug-in. Where the file can still be changed in place, both keys become 0.
void clearEarlierChoice(const std::string& path, const std::string& old)
{
    zvprofile::ProfileText cleared(old);
    if (cleared.value("Passermarks", "SetMarks").value_or("0") == "0"
        && cleared.value("Passermarks", "DeleteMarks").value_or("0") == "0")
        return;
    cleared.setValue("Passermarks", "SetMarks", "0");
    cleared.setValue("Passermarks", "DeleteMarks", "0");
    if (cleared.bytes().size() == old.size())
        overwriteChangedBytes(path, old, cleared.bytes());
}

} // namespace

bool WritePassermarkenHandoff(const QString& iniPath, int action, const PassermarkenParameters& p, int* osError)
{
    if (osError)
        *osError = 0;
    if (action != 1 && action != 2)
        return true;

    QByteArray bytes;
    int error = 0;
    const bool exists = readWholeFile(iniPath, kPassermarkenIniMaxBytes, &bytes, &error);
    if (!exists && error != ENOENT)
        return fail(error, osError);   // there, but not readable: never overwritten blindly
    const std::string old = bytes.toStdString();

    // All keys in one write: the plug-in never finds half a choice.
    zvprofile::ProfileText text(old);
    const auto set = [&text](const char* key, int value) {
        text.setValue("Passermarks", key, QByteArray::number(value).toStdString());
    };
    set("SetMarks", action == 1 ? 1 : 0);
    set("DeleteMarks", action == 1 ? 0 : 1);
    if (action == 1) {
        set("Length", p.length);
        set("Thickness", p.thickness);
        set("Margin", p.margin);
        set("UseHorSegmentMarks", p.useHorSegmentMarks ? 1 : 0);
        set("UseVertSegmentMarks", p.useVertSegmentMarks ? 1 : 0);
        set("XStep", p.xStep);
        set("YStep", p.yStep);
    }
    // The one-walk replacement judges the file it replaces where it finds it: a file the user may
    // not write is not replaced, although its folder would allow it.
    const std::string& bytesOut = text.bytes();
    if (replaceFileContents(iniPath, QByteArray(bytesOut.data(), int(bytesOut.size())), &error))
        return true;
    if (!old.empty())
        clearEarlierChoice(QFile::encodeName(iniPath).toStdString(), old);
    return fail(error, osError);
}
