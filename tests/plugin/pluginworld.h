#pragma once

// A complete little world for the plug-in: FakeHost, FakePlatform and real files (install
// folders with language files, per-user INI files, a temporary folder) in a temporary folder
// that other users reach (root runs a case as another user).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <string>

#include "platform/profile/profile.h"
#include "plugin/editions.h"
#include "plugin/menuplayplugin.h"
#include "plugin/suites.h"
#include "support/fakehost.h"
#include "support/fakeplatform.h"
#include "support/otherusers.h"

inline const char* editionName(Edition e)
{
    static const char* const names[] = {"Zolvane", "Zolvane-Corvanelplotter", "Zolvane-Myrtane", "Zolvane-Quendra"};
    return names[static_cast<int>(e)];
}

inline std::string readAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline void writeAll(const std::string& path, const std::string& bytes)
{
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    QFile f(QString::fromStdString(path));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct PluginWorld
{
    SharedTempDir dir;
    FakeHost host;
    FakePlatform os;
    std::string root;

    PluginWorld()
    {
        os.install();
        if (!dir.isValid())
            qFatal("no folder for the plug-in's world: %s", qPrintable(dir.errorString()));
        root = dir.path().toStdString();
        os.appData = root + "/appdata";
        QDir().mkpath(QString::fromStdString(os.appData));
        QDir().mkpath(QString::fromStdString(root + "/temp"));
        os.setEnvironment("TEMP", root + "/temp");
    }

    ~PluginWorld()
    {
        // The suite pointers are process-wide; a later test must not see this host's.
        if (host.globals)
            host.shutdown(&MenuPlayPluginMain);
    }

    std::string installFolder(Edition e) const { return root + "/install/" + editionName(e); }
    std::string iniPath(Edition e) const { return os.appData + "/" + editionName(e) + "/Zolvane.ini"; }
    std::string transferPath() const { return root + "/temp/orbek.zvj"; }

    // Registry entry (HKLM\Software\<name> InstallPath) and the folder itself.
    void registerEdition(Edition e)
    {
        QDir().mkpath(QString::fromStdString(installFolder(e)));
        os.setRegistryValue(std::string("HKEY_LOCAL_MACHINE\\Software\\") + editionName(e), "InstallPath",
                            installFolder(e));
    }

    void setIni(Edition e, const std::string& section, const std::string& key, const std::string& value)
    {
        QDir().mkpath(QFileInfo(QString::fromStdString(iniPath(e))).absolutePath());
        QVERIFY(zvprofile::writeString(iniPath(e), section, key, value));
    }

    // Text id in the language file of fileNumber (1000, 2000, 3000, or 0 / 200 for the fallbacks).
    void setText(Edition e, int fileNumber, int key, const std::string& value)
    {
        const std::string n = std::to_string(fileNumber);
        QVERIFY(zvprofile::writeString(installFolder(e) + "/" + n + ".txt", n, std::to_string(key), value));
    }

    // German, English and French texts "<lang> <id>" for the ids of the edition's items and 701.
    void setStandardTexts(Edition e)
    {
        const char* tags[] = {"de", "en", "fr"};
        const int files[] = {1000, 2000, 3000};
        for (int l = 0; l < 3; ++l) {
            setText(e, files[l], files[l] + 701, std::string(tags[l]) + " Zolvane");
            setText(e, files[l], files[l] + 439, "Konfiguration der Passermarken");
            for (const MenuItemInfo& item : kMenuItems) {
                if (item.edition == e)
                    setText(e, files[l], files[l] + item.textId, std::string(tags[l]) + " " + std::to_string(item.textId));
            }
        }
    }

    // Installs the edition with the given [State] flag set and standard texts.
    void installEdition(Edition e, const std::string& flag)
    {
        registerEdition(e);
        setIni(e, "State", flag, "1");
        setStandardTexts(e);
    }

    // Places an executable script under the launcher's name.
    void placeLauncher(Edition e, const std::string& name, const std::string& body = "exit 0\n")
    {
        const std::string path = installFolder(e) + "/" + name;
        writeAll(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(QString::fromStdString(path),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    AIErr startup() { return host.startup(&MenuPlayPluginMain); }
    AIErr choose(const std::string& text)
    {
        FakeHost::MenuItem* item = host.menuItemWithText(text);
        if (!item) {
            auto record = std::make_unique<FakeHost::MenuItem>();
            record->text = text;
            item = record.get();
            host.menuItems.push_back(std::move(record));
        }
        return host.menuGo(&MenuPlayPluginMain, item->handle());
    }
};
