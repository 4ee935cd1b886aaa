/*
 * Helpers for presets tests: they read the presets file shipped in the source tree, build copies
 * of it that carry bytes invalid in their encoding (with the line and column a reader should
 * report), send APPDATA to a throwaway folder so the per-user presets file can be written and read
 * in isolation, and turn blades, materials and plotter templates into one line of text each. Tests
 * compare two sets of presets by comparing the strings from describeAll() rather than walking the
 * objects field by field.
 */
#include "support/presetsfixtures.h"

#include "model/blade.h"
#include "model/material.h"
#include "model/plottertemplate.h"
#include "model/zolvanepresets.h"
#include "platform/paths.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

QString shippedPresetsSourcePath()
{
    // The path is fixed at build time from ZOLVANE_SOURCE_DIR, so tests read the repository copy
    // and not an installed one.
    return QStringLiteral(ZOLVANE_SOURCE_DIR "/resources/files/ZolvanePresets.xml");
}

QByteArray shippedPresetsBytes()
{
    QFile file(shippedPresetsSourcePath());
    // A shipped file that cannot be read stops the whole test run, so no test goes on with empty
    // bytes.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(shippedPresetsSourcePath()));
    return file.readAll();
}

UndecodablePresets undecodablePresets(const QByteArray& file, int index, int length, const QByteArray& bad)
{
    UndecodablePresets result;
    // The result is the same length as the input only when bad has length bytes; a shorter or
    // longer bad moves everything after it.
    result.bytes = file.left(index) + bad + file.mid(index + length);
    // Lines and columns count bytes and are 1-based. For example, with "ab\ncdefghij" and index
    // 10, one newline lies before the index, so line is 2; the last newline before index is at 2,
    // so column is 10 - 3 + 1 = 8. With no newline before index, lastIndexOf gives -1 and column
    // is index + 1.
    result.line = file.left(index).count('\n') + 1;
    result.column = index - (file.lastIndexOf('\n', index - 1) + 1) + 1;
    return result;
}

QString UndecodablePresets::reason() const
{
    return QStringLiteral("Zeile %1, Spalte %2: Der Text ist hier in der Kodierung UTF-8 nicht gültig.").arg(line).arg(column);
}

UndecodablePresets shippedPresetsWithLatin1Name()
{
    const QByteArray shipped = shippedPresetsBytes();
    // The first occurrence is used, so the replaced byte sits in the first place the name appears
    // in the file.
    const int at = shipped.indexOf("Flock-Folie");
    if (at < 0)
        qFatal("shipped presets without Flock-Folie");
    // One byte, seven bytes into the name, is replaced by a single byte that is not valid UTF-8.
    return undecodablePresets(shipped, at + 7, 1, "\xf6");
}

ScopedAppData::ScopedAppData()
    : _dir(new QTemporaryDir)
    , _saved(qgetenv("APPDATA"))
    , _wasSet(qEnvironmentVariableIsSet("APPDATA"))
{
    // APPDATA must be changed before perUserFolder() is asked, since the header promises that
    // presetsFilePath() then lies inside the temporary folder.
    qputenv("APPDATA", QFile::encodeName(_dir->path()));
    QDir().mkpath(perUserFolder());
}

ScopedAppData::~ScopedAppData()
{
    // The environment is restored before the temporary folder is deleted, so APPDATA never points
    // at a folder that is gone.
    if (_wasSet)
        qputenv("APPDATA", _saved);
    else
        qunsetenv("APPDATA");
    delete _dir;
}

bool ScopedAppData::isValid() const
{
    return _dir->isValid();
}

QString ScopedAppData::path() const
{
    return _dir->path();
}

bool ScopedAppData::writePresets(const QByteArray& data) const
{
    if (!QDir().mkpath(perUserFolder()))
        return false;
    QFile file(presetsFilePath());
    // A write that stores fewer bytes than data holds also counts as failure; Truncate drops
    // whatever an earlier write left.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray ScopedAppData::readPresets() const
{
    QFile file(presetsFilePath());
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QDomElement> materialElements(const QDomDocument& document)
{
    QList<QDomElement> list;
    for (QDomElement m = document.documentElement().firstChildElement(QStringLiteral("Materials"))
                             .firstChildElement(QStringLiteral("Material"));
         !m.isNull(); m = m.nextSiblingElement(QStringLiteral("Material")))
        list << m;
    return list;
}

namespace {

QString describeNames(const QMap<QString, QString>& names)
{
    QStringList parts;
    // QMap iterates in key order, so equal maps always print the same text whatever order they
    // were filled in.
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        parts << it.key() + QLatin1Char('=') + QLatin1Char('"') + it.value() + QLatin1Char('"');
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

QString describe(const Material* m)
{
    return QStringLiteral("Material id=") + QString::number(m->_id) + QStringLiteral(" name=\"")
        + m->_name + QStringLiteral("\" default=") + QString::number(m->_isDefault)
        + QStringLiteral(" uid=") + m->_uid.toString() + QStringLiteral(" speed=")
        + QString::number(m->_speed) + QStringLiteral(" force=") + QString::number(m->_force)
        + QStringLiteral(" passages=") + QString::number(m->_passages)
        + QStringLiteral(" linetype=") + QString::number(m->_linetype)
        + QStringLiteral(" pattern=") + QString::number(m->_patternLength)
        + QStringLiteral(" blade=") + QString::number(m->_bladeId) + QStringLiteral(" names=")
        + describeNames(m->_names);
}

QString describe(const Blade* b)
{
    return QStringLiteral("Blade id=") + QString::number(b->_id) + QStringLiteral(" offset=")
        + QString::number(b->_offsetCorrection, 'g', QLocale::FloatingPointShortest)
        + QStringLiteral(" name=\"") + b->_name + QStringLiteral("\" names=")
        + describeNames(b->_names);
}

QString describe(const PlotterTemplate* p)
{
    // The order of this list fixes the order of the numbers in the text, so it has to stay the
    // same for every template compared.
    const QList<int> numbers = {
        p->_vendorId,       p->_productId,      p->_pipeIn,         p->_pipeOut,
        p->_protocol,       p->_maxCutWidth,    p->_maxCutHeight,   p->_minCutWidth,
        p->_minCutHeight,   p->_maxMediaWidth,  p->_maxMediaHeight, p->_minMediaWidth,
        p->_minMediaHeight, p->_minMediaMargin, p->_maxCutSpeed,    p->_minCutSpeed,
        p->_maxCutForce,    p->_minCutForce,    p->_qualityDraft,   p->_qualityFair,
        p->_qualityNormal,  p->_qualityFine,    p->_qualitySmallLetter};
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return QStringLiteral("Plotter manufacturer=\"") + p->_manufacturer
        + QStringLiteral("\" name=\"") + p->_name + QStringLiteral("\" passermarks=")
        + QString::number(p->_supportsPassermarks) + QStringLiteral(" numbers=")
        + parts.join(QLatin1Char(',')) + QStringLiteral(" keys=[")
        + p->_keys.join(QLatin1Char('|')) + QLatin1Char(']');
}

QString describeAll(ZolvanePresets* presets)
{
    QStringList lines;
    for (const Blade* b : *presets->blades())
        lines << describe(b);
    for (const Material* m : *presets->materials())
        lines << describe(m);
    for (const PlotterTemplate* p : *presets->plotterTemplates())
        lines << describe(p);
    return lines.join(QLatin1Char('\n'));
}
