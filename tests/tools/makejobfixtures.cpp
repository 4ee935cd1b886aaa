// Test-only tool, run by hand: writes the job files of the golden fixtures and their expected
// plotter text and block listings (typed-in figures) into a folder.
//
//   makejobfixtures <folder>

#include "model/document.h"
#include "support/jobfixture.h"
#include "support/jobgoldens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: makejobfixtures <folder>\n";
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (const JobGolden& golden : jobGoldens()) {
        if (golden.apiOnly)
            continue;
        Document document;
        jobfixture::fixtureS(document);
        golden.setup(document);
        const QString base = dir.filePath(jobGoldenFileName(golden.name));
        QString error;
        if (!document.SaveToFile(base + QStringLiteral(".zvf"), &error)) {
            QTextStream(stderr) << error << "\n";
            return 1;
        }
        if (!writeFile(base + QStringLiteral(".hpgl"), jobGoldenText(golden.blocks))
            || !writeFile(base + QStringLiteral(".blocks"),
                          golden.blocks.join(QLatin1Char('\n')).toLatin1() + '\n'))
            return 1;
    }
    return 0;
}
