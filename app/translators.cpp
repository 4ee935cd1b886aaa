#include "app/translators.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

QMap<QString, QTranslator*>& translatorMap()
{
    static QMap<QString, QTranslator*> map;
    return map;
}

void loadTranslators(const QString& folder, bool install)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("Zolvane_*.qm")}, QDir::Files,
                                                     QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        auto* translator = new QTranslator();
        if (!translator->load(folder + QLatin1Char('/') + name) || !install) {
            delete translator;
            continue;
        }
        QMap<QString, QTranslator*>& map = translatorMap();
        if (QTranslator* previous = map.value(name)) {
            QCoreApplication::removeTranslator(previous);
            delete previous;
        }
        map.insert(name, translator);
        QCoreApplication::installTranslator(translator);
    }
}

void deleteTranslators()
{
    QMap<QString, QTranslator*>& map = translatorMap();
    for (QTranslator* translator : qAsConst(map)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    map.clear();
}

QString translationLanguageCode(const QString& fileName)
{
    const QString code = fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
    return code.mid(code.indexOf(QLatin1Char('_')) + 1);
}

QString translationLanguageName(const QString& fileName)
{
    return QLocale::languageToString(QLocale(translationLanguageCode(fileName)).language());
}
