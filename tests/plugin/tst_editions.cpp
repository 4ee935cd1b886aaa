// Editions, their languages and folders, the language-text lookup and the menu per edition.

#include "pluginworld.h"

namespace {

const char* kAdobeKey = "HKEY_LOCAL_MACHINE\\Software\\Adobe\\DefaultLanguage";
const char* kLocaleKey = "HKEY_CURRENT_USER\\Control Panel\\International";

// Collects the texts in the order the items were added, which is menu order.
QStringList itemTexts(const FakeHost& host)
{
    QStringList texts;
    for (const auto& item : host.menuItems)
        texts << QString::fromStdString(item->text);
    return texts;
}

// All four editions with every flag set and standard texts.
void installAll(PluginWorld& w)
{
    // Base gets both flags, so the full menu has every item: 702 and 703 for the grid plotter, 704
    // for the laser cutter, 705 and 706 for Corvanel, 707 for Myrtane and 708 for Quendra.
    w.installEdition(Edition::Base, "InstallGridPlotter");
    w.setIni(Edition::Base, "State", "InstallLaserCutter", "1");
    w.installEdition(Edition::Corvanel, "InstallCorvanelPlotter");
    w.installEdition(Edition::Myrtane, "InstallMyrtanePlotter");
    w.installEdition(Edition::Quendra, "InstallQuendraPlotter");
}

} // namespace

// Needed so Edition can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Edition)

class TestEditions : public QObject
{
    Q_OBJECT

private slots:
    void language_data();
    void language();
    void languageChoosesFileSectionAndKey_data();
    void languageChoosesFileSectionAndKey();
    void lookupFallsBackToOtherFiles();
    void escapes_data();
    void escapes();
    void notFoundLeavesEmptyString();
    void installFolder_data();
    void installFolder();
    void fullMenu();
    void menuOfOneEditionFlag();
    void rootTextFromLastEditionWithText();
    void noRootTextNoMenu();
    void missingIniMeansNotInstalled();
    void emptyItemTextIsSkipped();
    void errorAddingItemEndsStartup();
    void submenuErrorIsIgnored();
    void longItemTextIsCutOnCharacterBoundary();
};

// Each row sets the INI keys LanguageChoice and Language, the product-language value and the
// locale name, then expects EditionLanguage's result. Base with only Language 1000 follows the
// product language (de_DE gives 200, en_US gives 0). Base with LanguageChoice 1000 gives 200 even
// for en_US, but Corvanel with the same choice still gives 0. With no product language, the locale
// name decides (fr-FR gives 300). Myrtane passes an unknown Language value such as 7 through
// unchanged.
void TestEditions::language_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("languageChoice"); // empty: key missing
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("productLanguage"); // empty: missing
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<int>("expected");

    QTest::newRow("Quendra -3 3000") << Edition::Quendra << "-3" << "3000" << "de_DE" << "" << 300;
    QTest::newRow("base Language 1000 de") << Edition::Base << "" << "1000" << "de_DE" << "" << 200;
    QTest::newRow("base Language 1000 en") << Edition::Base << "" << "1000" << "en_US" << "" << 0;
    QTest::newRow("base -3 choice 2000") << Edition::Base << "2000" << "-3" << "de_DE" << "" << 0;
    QTest::newRow("base -3 choice 1000") << Edition::Base << "1000" << "-3" << "en_US" << "" << 200;
    QTest::newRow("Corvanel choice 1000") << Edition::Corvanel << "1000" << "" << "en_US" << "" << 0;
    QTest::newRow("Corvanel fr_FR") << Edition::Corvanel << "" << "" << "fr_FR" << "" << 300;
    QTest::newRow("Corvanel EN_DE") << Edition::Corvanel << "" << "" << "EN_DE" << "" << 200;
    QTest::newRow("Corvanel locale fr-FR") << Edition::Corvanel << "" << "" << "" << "fr-FR" << 300;
    QTest::newRow("Corvanel nothing") << Edition::Corvanel << "" << "" << "" << "" << 0;
    QTest::newRow("Myrtane -3 other value") << Edition::Myrtane << "-3" << "7" << "fr_FR" << "" << 7;
    QTest::newRow("Myrtane -3 missing") << Edition::Myrtane << "-3" << "" << "" << "de-AT" << 200;
}

void TestEditions::language()
{
    QFETCH(Edition, edition);
    QFETCH(QString, languageChoice);
    QFETCH(QString, language);
    QFETCH(QString, productLanguage);
    QFETCH(QString, localeName);
    QFETCH(int, expected);
    PluginWorld w;
    // Writing an unrelated key first makes the INI file exist even in rows that set no language
    // key.
    w.setIni(edition, "State", "Other", "0");
    if (!languageChoice.isEmpty())
        w.setIni(edition, "State", "LanguageChoice", languageChoice.toStdString());
    if (!language.isEmpty())
        w.setIni(edition, "State", "Language", language.toStdString());
    if (!productLanguage.isEmpty())
        w.os.setRegistryValue(kAdobeKey, "AdobeProductLanguage", productLanguage.toStdString());
    if (!localeName.isEmpty())
        w.os.setRegistryValue(kLocaleKey, "LocaleName", localeName.toStdString());
    QCOMPARE(EditionLanguage(edition, w.iniPath(edition)), expected);
}

// Checks language end to end through startup: the chosen language selects which standard text file
// supplies the items. Quendra with choice -3 shows French despite en_US; Base with Language 1000
// follows the host (de_DE gives "de", en_US gives "en").
void TestEditions::languageChoosesFileSectionAndKey_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("languageKey");
    QTest::addColumn<QString>("languageValue");
    QTest::addColumn<QString>("productLanguage");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("Quendra French") << Edition::Quendra << "InstallQuendraPlotter" << "LanguageChoice" << "-3"
                                    << "en_US" << QStringList{"fr Zolvane", "fr 708"};
    QTest::newRow("base German by host") << Edition::Base << "InstallLaserCutter" << "Language" << "1000"
                                         << "de_DE" << QStringList{"de Zolvane", "de 704"};
    QTest::newRow("base English by host") << Edition::Base << "InstallLaserCutter" << "Language" << "1000"
                                          << "en_US" << QStringList{"en Zolvane", "en 704"};
}

void TestEditions::languageChoosesFileSectionAndKey()
{
    QFETCH(Edition, edition);
    QFETCH(QString, flag);
    QFETCH(QString, languageKey);
    QFETCH(QString, languageValue);
    QFETCH(QString, productLanguage);
    QFETCH(QStringList, items);
    PluginWorld w;
    w.installEdition(edition, flag.toStdString());
    w.setIni(edition, "State", languageKey.toStdString(), languageValue.toStdString());
    // Quendra's choice -3 defers to Language, which is set to 3000. For Base, languageKey is
    // already "Language", so this rewrites the same value.
    w.setIni(edition, "State", "Language", edition == Edition::Quendra ? "3000" : languageValue.toStdString());
    w.os.setRegistryValue(kAdobeKey, "AdobeProductLanguage", productLanguage.toStdString());
    QCOMPARE(w.startup(), kNoErr);
    QCOMPARE(itemTexts(w.host), items);
}

// The search for language 0 goes to file 2000 (key 2000 + id), then file 0 with key id, then file
// 200 with key id + 200: for id 704 that is key 904. An empty 2703 in file 2000 does not stop the
// search, so 703 comes from file 0.
void TestEditions::lookupFallsBackToOtherFiles()
{
    PluginWorld w;
    w.registerEdition(Edition::Base);
    const std::string folder = w.installFolder(Edition::Base) + "/";
    char buffer[kMenuTextCapacity];

    w.setText(Edition::Base, 2000, 2703, "");      // empty counts as missing
    w.setText(Edition::Base, 0, 702, "from zero"); // key = id in section "0"
    w.setText(Edition::Base, 0, 703, "zero 703");
    QVERIFY(LoadLanguageString(buffer, sizeof buffer, 702, 0, folder.c_str()));
    QCOMPARE(QByteArray(buffer), QByteArray("from zero"));
    QVERIFY(LoadLanguageString(buffer, sizeof buffer, 703, 0, folder.c_str()));
    QCOMPARE(QByteArray(buffer), QByteArray("zero 703"));

    w.setText(Edition::Base, 200, 904, "from 200"); // key = id + 200 in section "200"
    QVERIFY(LoadLanguageString(buffer, sizeof buffer, 704, 0, folder.c_str()));
    QCOMPARE(QByteArray(buffer), QByteArray("from 200"));

    // The language's own file comes first; other languages map to German.
    w.setText(Edition::Base, 1000, 1704, "deutsch");
    // Language 200 and the unknown 12345 both reach file 1000 key 1704 before the fallback in file
    // 200.
    QVERIFY(LoadLanguageString(buffer, sizeof buffer, 704, 200, folder.c_str()));
    QCOMPARE(QByteArray(buffer), QByteArray("deutsch"));
    QVERIFY(LoadLanguageString(buffer, sizeof buffer, 704, 12345, folder.c_str()));
    QCOMPARE(QByteArray(buffer), QByteArray("deutsch"));
}

// Only \n and \r are turned into control characters; other escapes and a trailing backslash stay
// as written. In "a\\\\n" the first backslash is kept, and the second pairs with n to give a line
// feed. Capacity includes the terminator: capacity 5 keeps "abcd". Each escape takes one output
// byte, so five escapes in capacity 4 give three line feeds. A two-byte character that would need
// the fourth and fifth bytes of a capacity-5 buffer is dropped whole, leaving "abc".
void TestEditions::escapes_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("line feed") << QByteArray("Zeile1\\nZeile2") << 256 << QByteArray("Zeile1\nZeile2");
    QTest::newRow("carriage return") << QByteArray("a\\rb") << 256 << QByteArray("a\rb");
    QTest::newRow("other escape stays") << QByteArray("a\\tb") << 256 << QByteArray("a\\tb");
    QTest::newRow("trailing backslash") << QByteArray("ab\\") << 256 << QByteArray("ab\\");
    QTest::newRow("double backslash") << QByteArray("a\\\\n") << 256 << QByteArray("a\\\n");
    QTest::newRow("capacity 5") << QByteArray("abcdefg") << 5 << QByteArray("abcd");
    QTest::newRow("escape counts once") << QByteArray("\\n\\n\\n\\n\\n") << 4 << QByteArray("\n\n\n");
    QTest::newRow("no split character") << QByteArray("abc\xC3\xA4") << 5 << QByteArray("abc");
}

void TestEditions::escapes()
{
    QFETCH(QByteArray, value);
    QFETCH(int, capacity);
    QFETCH(QByteArray, expected);
    PluginWorld w;
    w.registerEdition(Edition::Base);
    w.setText(Edition::Base, 1000, 1702, value.toStdString());
    // Pre-filling with 'x' makes a missing terminator show up as extra characters in the
    // comparison.
    std::vector<char> buffer(static_cast<std::size_t>(capacity), 'x');
    const std::string folder = w.installFolder(Edition::Base) + "/";
    // Language 200 reads file 1000, so the value stored under key 1702 is found for id 702.
    QVERIFY(LoadLanguageString(buffer.data(), buffer.size(), 702, 200, folder.c_str()));
    QCOMPARE(QByteArray(buffer.data()), expected);
}

void TestEditions::notFoundLeavesEmptyString()
{
    PluginWorld w;
    w.registerEdition(Edition::Base);
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    const std::string folder = w.installFolder(Edition::Base) + "/";
    // With no text in any file the call returns false, but it still writes an empty string over
    // the 'x' bytes.
    QVERIFY(!LoadLanguageString(buffer, sizeof buffer, 702, 0, folder.c_str()));
    QCOMPARE(buffer[0], '\0');
}

// The Wow6432Node key is used only when the main key is absent: a main key without InstallPath
// gives "" even though Wow6432Node has a value. A trailing separator is not doubled. A
// 1998-character path fits with its added "/", while 1999 characters give "".
void TestEditions::installFolder_data()
{
    QTest::addColumn<bool>("mainKey");
    QTest::addColumn<QString>("mainValue"); // "<none>": no value
    QTest::addColumn<QString>("wowValue");  // "<none>": no key
    QTest::addColumn<QString>("expected");
    QTest::newRow("main key") << true << "/opt/z" << "<none>" << "/opt/z/";
    QTest::newRow("trailing separator") << true << "/opt/z/" << "<none>" << "/opt/z/";
    QTest::newRow("main key without value") << true << "<none>" << "/opt/w" << "";
    QTest::newRow("only the Wow6432Node key") << false << "" << "/opt/w" << "/opt/w/";
    QTest::newRow("no key") << false << "" << "<none>" << "";
    QTest::newRow("1998 bytes fit") << true << QString(1998, 'a') << "<none>" << QString(1998, 'a') + "/";
    QTest::newRow("1999 bytes do not fit") << true << QString(1999, 'a') << "<none>" << "";
}

void TestEditions::installFolder()
{
    QFETCH(bool, mainKey);
    QFETCH(QString, mainValue);
    QFETCH(QString, wowValue);
    QFETCH(QString, expected);
    PluginWorld w;
    // addRegistryKey creates the key without a value, which separates "main key without value"
    // from "no key".
    if (mainKey) {
        w.os.addRegistryKey("HKEY_LOCAL_MACHINE\\Software\\Zolvane-Quendra");
        if (mainValue != "<none>")
            w.os.setRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Zolvane-Quendra", "InstallPath",
                                  mainValue.toStdString());
    }
    if (wowValue != "<none>")
        w.os.setRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Zolvane-Quendra", "InstallPath",
                              wowValue.toStdString());
    QCOMPARE(QString::fromStdString(InstallFolder(Edition::Quendra)), expected);
}

// Beyond the texts, this checks the layout. The root item goes into "Export Document" without
// auto-update, and one submenu group, "SDK Group", is titled with the root text. Every later item
// sits in that group with auto-update and the same seven update values. A liveStrings count of 0
// means every string made during startup was freed.
void TestEditions::fullMenu()
{
    PluginWorld w;
    installAll(w);
    QCOMPARE(w.startup(), kNoErr);
    QCOMPARE(itemTexts(w.host), (QStringList{"en Zolvane", "en 702", "en 703", "en 704", "en 705", "en 706",
                                             "en 707", "en 708"}));
    QCOMPARE(w.host.menuItems[0]->group, std::string("Export Document"));
    QVERIFY(!w.host.menuItems[0]->autoUpdate);
    QCOMPARE(w.host.subMenuGroups.size(), std::size_t(1));
    QCOMPARE(w.host.subMenuGroups[0].first, std::string("SDK Group"));
    QCOMPARE(w.host.subMenuGroups[0].second, std::string("en Zolvane"));
    const std::array<ASInt32, 7> update{1, 0x113, 0x1000400, 0, 0, 0, 0};
    for (std::size_t i = 1; i < w.host.menuItems.size(); ++i) {
        QCOMPARE(w.host.menuItems[i]->group, std::string("SDK Group"));
        QVERIFY(w.host.menuItems[i]->autoUpdate);
        QVERIFY(w.host.menuItems[i]->update == update);
    }
    QCOMPARE(w.host.liveStrings(), 0);
}

void TestEditions::menuOfOneEditionFlag()
{
    PluginWorld w;
    w.installEdition(Edition::Base, "InstallLaserCutter");
    // With the grid-plotter flag explicitly 0, only the laser cutter's 704 follows the root.
    w.setIni(Edition::Base, "State", "InstallGridPlotter", "0");
    QCOMPARE(w.startup(), kNoErr);
    QCOMPARE(itemTexts(w.host), (QStringList{"en Zolvane", "en 704"}));
}

// When both editions have text 2701, Base's "B" replaces Corvanel's "A". The first world is shut
// down before the second starts because the suite pointers are process-wide.
void TestEditions::rootTextFromLastEditionWithText()
{
    PluginWorld w;
    w.installEdition(Edition::Base, "InstallGridPlotter");
    w.installEdition(Edition::Corvanel, "InstallCorvanelPlotter");
    w.setText(Edition::Corvanel, 2000, 2701, "A");
    w.setText(Edition::Base, 2000, 2701, "B");
    QCOMPARE(w.startup(), kNoErr);
    QCOMPARE(w.host.menuItems.at(0)->text, std::string("B"));
    w.host.shutdown(&MenuPlayPluginMain);

    // Base edition without text 701 anywhere: Corvanel's text stays.
    PluginWorld v;
    v.installEdition(Edition::Base, "InstallGridPlotter");
    v.installEdition(Edition::Corvanel, "InstallCorvanelPlotter");
    v.setText(Edition::Corvanel, 2000, 2701, "A");
    // An empty Base text counts as missing, so Corvanel's "A" is kept.
    v.setText(Edition::Base, 2000, 2701, "");
    QCOMPARE(v.startup(), kNoErr);
    QCOMPARE(v.host.menuItems.at(0)->text, std::string("A"));
}

// Without a root text, startup still succeeds and keeps its globals, but adds neither items nor
// the submenu group.
void TestEditions::noRootTextNoMenu()
{
    PluginWorld w;
    w.installEdition(Edition::Base, "InstallGridPlotter");
    w.setText(Edition::Base, 2000, 2701, "");
    QCOMPARE(w.startup(), kNoErr);
    QVERIFY(w.host.globals != nullptr);
    QVERIFY(w.host.menuItems.empty());
    QVERIFY(w.host.subMenuGroups.empty());
}

// The registry entry, folder and texts are not enough: without Myrtane's INI file its item 707
// does not appear.
void TestEditions::missingIniMeansNotInstalled()
{
    PluginWorld w;
    w.installEdition(Edition::Base, "InstallGridPlotter");
    w.registerEdition(Edition::Myrtane);
    w.setStandardTexts(Edition::Myrtane); // folder and texts, but no INI file
    QCOMPARE(w.startup(), kNoErr);
    QCOMPARE(itemTexts(w.host), (QStringList{"en Zolvane", "en 702", "en 703"}));
}

// The empty 705 is left out while 706 of the same edition is still added.
void TestEditions::emptyItemTextIsSkipped()
{
    PluginWorld w;
    w.installEdition(Edition::Corvanel, "InstallCorvanelPlotter");
    w.setText(Edition::Corvanel, 2000, 2705, "");
    QCOMPARE(w.startup(), kNoErr);
    QCOMPARE(itemTexts(w.host), (QStringList{"en Zolvane", "en 706"}));
}

// The fifth addMenuItem call fails. Startup returns that code and keeps the four items already
// added, clears its globals, releases every acquired suite and raises one alert with the code.
void TestEditions::errorAddingItemEndsStartup()
{
    PluginWorld w;
    installAll(w);
    const AIErr code = AIFourCC('M', 'E', 'N', 'U');
    w.host.failCall("addMenuItem", 5, code); // root, 702, 703, 704, then 705
    QCOMPARE(w.startup(), code);
    QCOMPARE(itemTexts(w.host), (QStringList{"en Zolvane", "en 702", "en 703", "en 704"}));
    QVERIFY(w.host.globals == nullptr);
    QCOMPARE(w.host.acquired, w.host.released);
    QCOMPARE(w.host.alerts, std::vector<AIErr>{code});
}

void TestEditions::submenuErrorIsIgnored()
{
    PluginWorld w;
    w.installEdition(Edition::Base, "InstallGridPlotter");
    // A failing addMenuGroupAsSubMenu neither stops the items nor raises an alert.
    w.host.failCall("addMenuGroupAsSubMenu", 0, AIFourCC('G', 'R', 'P', '!'));
    QCOMPARE(w.startup(), kNoErr);
    QCOMPARE(itemTexts(w.host), (QStringList{"en Zolvane", "en 702", "en 703"}));
    QVERIFY(w.host.alerts.empty());
}

void TestEditions::longItemTextIsCutOnCharacterBoundary()
{
    // 254 ASCII bytes and a two-byte character: the menu text keeps the 254 bytes, and the
    // command identifies the item by the same cut.
    PluginWorld w;
    w.installEdition(Edition::Base, "InstallGridPlotter");
    // Cutting after the 254 bytes would split the two-byte character, so the character and
    // everything after it are dropped rather than split.
    const std::string text = std::string(254, 'x') + "\xC3\xA4" + std::string(44, 'y');
    w.setText(Edition::Base, 2000, 2702, text);
    QCOMPARE(w.startup(), kNoErr);
    QCOMPARE(w.host.menuItems.at(1)->text, std::string(254, 'x'));
}

QTEST_GUILESS_MAIN(TestEditions)
#include "tst_editions.moc"
