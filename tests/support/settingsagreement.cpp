#include "support/settingsagreement.h"

#include "platform/settingsfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QVariant>

namespace {

// The value the framework makes of plain texts: "@@" stands for "@"; a text starting with a
// single "@" may be a typed value (invalid: not compared).
QVariant plainValue(const SettingsValue& value)
{
    QStringList texts = value.texts;
    for (QString& text : texts) {
        if (!text.startsWith(QLatin1Char('@')))
            continue;
        if (!text.startsWith(QLatin1String("@@")))
            return QVariant();
        text.remove(0, 1);
    }
    if (value.list)
        return texts;
    return texts.value(0);
}

QString shown(const QStringList& keys)
{
    QStringList quoted;
    for (const QString& key : keys)
        quoted << QLatin1Char('"') + key + QLatin1Char('"');
    return quoted.join(QLatin1Char(' '));
}

// A key as the framework's lookups take it: no leading, trailing or doubled slash.
bool lookedUpAsItIs(const QString& key)
{
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
           && !key.contains(QLatin1String("//"));
}

} // namespace

QString settingsDisagreement(const QByteArray& text, const QString& folder)
{
    static int files = 0;
    // A new name every time: the framework keeps files it read and rereads one only when its
    // size or time changed.
    const QString path = QDir(folder).filePath(QStringLiteral("agreement-%1.ini").arg(++files));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            return QStringLiteral("cannot write ") + path;
    }
    const SettingsText read = readSettingsText(text);
    QString difference;
    {
        QSettings settings(path, QSettings::IniFormat);
        const QStringList keys = settings.allKeys();
        if (keys != read.values.keys()) {
            difference = QStringLiteral("keys: framework %1, check %2").arg(shown(keys), shown(read.values.keys()));
        } else {
            for (const QString& key : keys) {
                const QVariant expected = plainValue(read.values.value(key));
                if (!lookedUpAsItIs(key) || !expected.isValid())
                    continue;
                const QVariant actual = settings.value(key);
                if (actual != expected) {
                    QDebug(&difference) << "value of" << key << ": framework" << actual << ", check" << expected;
                    break;
                }
            }
        }
    }
    QFile::remove(path);
    return difference;
}
