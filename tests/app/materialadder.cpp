// Test helper standing in for a second copy of the program that edits the material list.
//   materialadder add <presets file> <count> <name prefix>
//       adds count materials one edit after another; exit 0 when every add was written.
//   materialadder hold <presets file>
//       takes the presets file's lock, prints "locked" and waits until it is killed.

#include "app/materialfile.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("add")) {
        const int count = arguments.at(3).toInt();
        for (int i = 0; i < count; ++i) {
            NewMaterialValues values;
            values.name = arguments.at(4) + QString::number(i);
            values.speed = 10;
            values.force = 20;
            values.passes = 1;
            values.bladeId = 1;
            values.languages = QStringList{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};
            const MaterialFileResult result = addMaterialToFile(arguments.at(2), values, 60000);
            if (result.outcome != MaterialFileResult::Ok || !result.added) {
                std::fprintf(stderr, "add %d: outcome %d: %s\n", i, int(result.outcome),
                             result.error.toLocal8Bit().constData());
                return 1;
            }
        }
        return 0;
    }
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("hold")) {
        QLockFile lock(materialFileLockPath(arguments.at(2)));
        if (!lock.tryLock(10000))
            return 1;
        std::printf("locked\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    }
    std::fprintf(stderr, "usage: materialadder add <file> <count> <prefix> | hold <file>\n");
    return 2;
}
