#include "app/passermarkenhandoff.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "platform/paths.h"
#include "platform/profile/profile.h"

QString passermarkenIniPath()
{
    return QDir(perUserFolder()).filePath(QStringLiteral("Zolvane.ini"));
}

bool WritePassermarkenHandoff(const QString& iniPath, int action, const PassermarkenParameters& p)
{
    if (action != 1 && action != 2)
        return true;
    const std::string path = QFile::encodeName(iniPath).toStdString();
    const auto write = [&path](const char* key, int value) {
        return zvprofile::writeString(path, "Passermarks", key, QByteArray::number(value).toStdString());
    };
    if (action == 2)
        return write("SetMarks", 0) && write("DeleteMarks", 1);
    return write("SetMarks", 1) && write("DeleteMarks", 0) && write("Length", p.length)
        && write("Thickness", p.thickness) && write("Margin", p.margin)
        && write("UseHorSegmentMarks", p.useHorSegmentMarks ? 1 : 0)
        && write("UseVertSegmentMarks", p.useVertSegmentMarks ? 1 : 0) && write("XStep", p.xStep)
        && write("YStep", p.yStep);
}
