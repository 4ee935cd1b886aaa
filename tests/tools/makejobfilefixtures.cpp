// Test-only tool, run by hand: writes the job-file reader fixtures (three job files) into a
// folder, or prints the dump of a job file as the loader reads it.
//
//   makejobfilefixtures write <folder>
//   makejobfilefixtures dump <file.zvf>

#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "support/documentdump.h"
#include "support/settingsfixture.h"
#include "support/treebuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// Fixed UIDs, so that the files and their dumps do not change from run to run.
QUuid uid(int n)
{
    return QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

void fixUids(Document& d)
{
    int n = 1;
    d._materialUId = uid(n++);
    for (ZVObjectColor* entry : qAsConst(d._colors)) {
        const QUuid old = entry->uid();
        const QUuid fresh = uid(n++);
        entry->setUID(fresh);
        for (ZVLayer* layer : qAsConst(d._layers))
            for (ZVObject* object : layer->objects())
                if (object->colorUID() == old)
                    object->setColorUID(fresh);
    }
}

// Registration marks 1 to 7 and 10 on the mark layer, artwork in four colours.
void marksAndColours(Document& d)
{
    TreeBuilder t(d);
    t.markLayer();
    const double at[][2] = {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {5, 5}, {300, 0}, {0, 300}};
    for (int id : {1, 2, 3, 4, 5, 6, 7, 10}) {
        const double x = id == 7 ? 300.0 : id == 5 ? 150.0 : at[id % 7][0];
        const double y = id == 10 ? 300.0 : id == 6 ? 150.0 : at[id % 7][1];
        t.markObject(id, id % 2 == 0).rectangle(x, y, x + 5, y + 5);
    }
    t.layer(QStringLiteral("Ebene 1"));
    t.object(QColor::fromRgb(255, 0, 0)).rectangle(20, 20, 80.25, 60.125);
    t.object(QColor::fromCmyk(0, 255, 255, 0)).subPath(true)
        .cubic({100, 100}, {120.5, 80.333}, {150.1, 80.7}, {170, 100})
        .cubic({170, 100}, {150, 130}, {120, 130}, {100, 100});
    const ZVObjectColor* red = d._colors[d._colors.size() - 2];
    t.objectUsing(red).line(10, 250, 290.999, 250.001);
    t.layer(QStringLiteral("Ebene 2"), false);
    t.object(QColor::fromRgb(0, 0, 255)).polyline({{30, 200}, {60, 220}, {90, 205}}, true);
    t.entry(QColor::fromRgb(9, 9, 9));
    d._colors.last()->setCutEnabled(false);
    d._colors.last()->setName(QStringLiteral("unbenutzt"));
    d._usePassermarks = true;
    d._jobWidth = 310;
    d._jobHeight = 305;
}

// Every setting away from its default.
void settingsOffDefault(Document& d)
{
    TreeBuilder(d).layer(QStringLiteral("Ebene 1")).object(Qt::black).rectangle(1.5, 2.5, 41.5, 32.5);
    d._layers[0]->objects()[0]->setIsSelected(true);
    d._layers[0]->objects()[0]->setLeft(1.5);
    d._layers[0]->objects()[0]->setTop(2.5);
    d._layers[0]->objects()[0]->setRight(41.5);
    d._layers[0]->objects()[0]->setBottom(32.5);
    setEverySettingOffDefault(d);
}

// Names with umlauts, XML's special characters, line ends, tabs and control characters (the
// writer replaces those); reals that need all their digits.
void oddTexts(Document& d)
{
    TreeBuilder t(d);
    t.layer(QStringLiteral("Ebene ÄÖÜ äöü ß €"));
    t.object(QColor::fromRgb(10, 20, 30)).subPath(false)
        .cubic({0.1 + 0.2, 1e-7}, {-12.7, 123456.789012345}, {5e-324, 999999.99999999988}, {1.0 / 3, 2.0 / 3});
    t.layer(QStringLiteral("&<>\"' &amp; ]]> <!-- x -->"));
    t.object(QColor::fromCmyk(1, 2, 3, 4)).line(-5.5, -6.25, 7.125, 8.0625);
    t.layer(QStringLiteral("Zeile 1\nZeile 2\r\nTab\there ") + QChar(0x1) + QChar(0xFFFE) + QChar(0xD800)
            + QStringLiteral(" 😀"));
    d._colors[0]->setName(QStringLiteral("Grün & <Blau> \"x\" 'y'"));
    d._colors[0]->setObjectName(QStringLiteral("Größe\t%1 %2"));
    d._colors[1]->setName(QString(QChar(0x7)) + QStringLiteral("Glocke"));
    d._colors[1]->setIsCMYK(true);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("dump")) {
        Document d;
        if (!d.LoadFromFile(QString::fromLocal8Bit(argv[2])))
            return 1;
        QTextStream(stdout) << dumpDocument(d);
        return 0;
    }
    if (mode != QLatin1String("write")) {
        QTextStream(stderr) << "usage: makejobfilefixtures write <folder> | dump <file.zvf>\n";
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    const struct {
        const char* name;
        void (*fill)(Document&);
    } fixtures[] = {{"marks-and-colours", marksAndColours},
                    {"settings-off-default", settingsOffDefault},
                    {"odd-texts", oddTexts}};
    for (const auto& f : fixtures) {
        Document d;
        f.fill(d);
        fixUids(d);
        QString error;
        if (!d.SaveToFile(dir.filePath(QLatin1String(f.name) + QStringLiteral(".zvf")), &error)) {
            QTextStream(stderr) << error << "\n";
            return 1;
        }
    }
    return 0;
}
