/*
 * Keeps the program's loaded translations in a static map keyed by file name, and separately the
 * one framework translation with its language code. loadTranslators fills the map, then installs
 * the stored language. installTranslation removes every map translator, installs the framework
 * translation, and then installs the chosen one, so the chosen one is consulted first.
 * deleteTranslators undoes both.
 */
#include "app/translators.h"

#include "platform/logging.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QString kSourceTranslation = QStringLiteral("Zolvane_de.qm");

// The framework's own translation that is installed, and its language code.
struct FrameworkTranslation
{
    QTranslator* translator = nullptr;
    QString code;
};

FrameworkTranslation& frameworkTranslation()
{
    static FrameworkTranslation current;
    return current;
}

void dropFrameworkTranslation()
{
    FrameworkTranslation& current = frameworkTranslation();
    // After the translator is deleted, it is reset to empty, so the static never holds a dangling
    // pointer or a stale code.
    if (current.translator) {
        QCoreApplication::removeTranslator(current.translator);
        delete current.translator;
    }
    current = FrameworkTranslation();
}

} // namespace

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
        // A file that fails to load, and every file when install is false, is deleted at once and
        // never enters the map.
        if (!translator->load(folder + QLatin1Char('/') + name) || !install) {
            delete translator;
            continue;
        }
        QMap<QString, QTranslator*>& map = translatorMap();
        // Loading the same name again replaces the old translator. The old one is removed from the
        // application before it is deleted.
        if (QTranslator* previous = map.value(name)) {
            QCoreApplication::removeTranslator(previous);
            delete previous;
        }
        map.insert(name, translator);
    }
    if (install)
        installTranslation(storedTranslation());
}

QString storedTranslation()
{
    const QString language = storedSetting(QStringLiteral("Language")).toString();
    const QStringList names = translatorMap().keys();
    for (const QString& name : names) {
        // Keys come in the map's sorted order, so the first file whose language name matches wins.
        // An empty stored language never matches.
        if (!language.isEmpty() && translationLanguageName(name) == language)
            return name;
    }
    return kSourceTranslation;
}

void installTranslation(const QString& fileName)
{
    const QMap<QString, QTranslator*>& map = translatorMap();
    for (QTranslator* translator : map)
        QCoreApplication::removeTranslator(translator);
    // Installed before ours, so ours is asked first.
    installFrameworkTranslation(translationLanguageCode(fileName));
    // For a name the map lacks, value() gives nullptr, so only the framework translation stays
    // installed.
    if (QTranslator* translator = map.value(fileName))
        QCoreApplication::installTranslator(translator);
}

void installFrameworkTranslation(const QString& code)
{
    FrameworkTranslation& current = frameworkTranslation();
    // For the same code it is removed and reinstalled rather than reloaded, so it again lies
    // before ours in installation order.
    if (current.translator && current.code == code) {
        QCoreApplication::removeTranslator(current.translator);
        QCoreApplication::installTranslator(current.translator);
        return;
    }
    dropFrameworkTranslation();
    auto* translator = new QTranslator();
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + code, folder)) {
        qCDebug(lcApp) << "No framework translation for" << code << "in" << folder;
        // The previous framework translation was already dropped, so none remains installed.
        delete translator;
        return;
    }
    current.translator = translator;
    current.code = code;
    QCoreApplication::installTranslator(translator);
}

void deleteTranslators()
{
    QMap<QString, QTranslator*>& map = translatorMap();
    for (QTranslator* translator : qAsConst(map)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    map.clear();
    dropFrameworkTranslation();
}

QString translationLanguageCode(const QString& fileName)
{
    // For "Zolvane_pt_BR.qm" this gives "Zolvane_pt_BR", then "pt_BR". Without "_", indexOf gives
    // -1, so the whole stem is returned.
    const QString code = fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
    return code.mid(code.indexOf(QLatin1Char('_')) + 1);
}

QString translationLanguageName(const QString& fileName)
{
    return QLocale::languageToString(QLocale(translationLanguageCode(fileName)).language());
}
