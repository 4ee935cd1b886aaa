// The plug-in object and its answers to host messages.

#include "pluginworld.h"
#include "plugin/propertylist.h"

// Start-up, dispatch, error answers and shutdown of MenuPlayPluginMain, each test on a fresh
// PluginWorld.
class TestPluginMain : public QObject
{
    Q_OBJECT

private slots:
    void goodStartupNamesPluginAndAddsNotifier();
    void unhandledMessagesAnswerZeroSilently();
    void hostErrorInMenuCommandIsReportedOnce();
    void exceptionInMenuCommandAnswersCant();
    void missingSuiteFailsStartupAndNullsGlobals();
    void failedAllocationAnswersOutOfMemory();
    void reloadKeepsDataAndDispatch();
    void shutdownReleasesEverySuiteOnce();
    void propertyListBytes();
};

void TestPluginMain::goodStartupNamesPluginAndAddsNotifier()
{
    PluginWorld w;
    // Good start-up: globals set, name MenuPlay, one notifier under its own name for the
    // application-started notification, each suite acquired once, no alert.
    QCOMPARE(w.startup(), kNoErr);
    QVERIFY(w.host.globals != nullptr);
    QCOMPARE(w.host.pluginName, std::string("MenuPlay"));
    QCOMPARE(w.host.notifiers.size(), std::size_t(1));
    QCOMPARE(w.host.notifiers[0].first, std::string("MenuPlay App Started Notifier"));
    QCOMPARE(w.host.notifiers[0].second, std::string("AI Application Started Notifier"));
    // Counts of exactly 1 show no suite is acquired twice.
    for (std::size_t i = 0; i < kMenuPlaySuiteCount; ++i)
        QCOMPARE(w.host.acquired[kMenuPlaySuites[i].name], 1);
    QVERIFY(w.host.alerts.empty());
}

void TestPluginMain::unhandledMessagesAnswerZeroSilently()
{
    PluginWorld w;
    QCOMPARE(w.startup(), kNoErr);
    // A notification, an unknown caller and selector, and the menu caller with an unknown selector
    // all answer kNoErr with no alert and leave the globals in place.
    QCOMPARE(w.host.notify(&MenuPlayPluginMain), kNoErr);
    QCOMPARE(w.host.send(&MenuPlayPluginMain, "Some Caller", "Some Selector"), kNoErr);
    QCOMPARE(w.host.send(&MenuPlayPluginMain, kCallerAIMenu, "Other"), kNoErr);
    QVERIFY(w.host.alerts.empty());
    QVERIFY(w.host.globals != nullptr);
}

void TestPluginMain::hostErrorInMenuCommandIsReportedOnce()
{
    PluginWorld w;
    QCOMPARE(w.startup(), kNoErr);
    // A four-char code the plug-in has no meaning for; getItemText fails with it on its first
    // call.
    const AIErr bad = AIFourCC('B', 'A', 'D', '!');
    w.host.failCall("getItemText", 1, bad);
    // The host's error comes back as the answer and is alerted exactly once.
    QCOMPARE(w.choose("anything"), bad);
    QCOMPARE(w.host.alerts, std::vector<AIErr>{bad});
    // No host string stays allocated after the failure.
    QCOMPARE(w.host.liveStrings(), 0);
    QVERIFY(w.host.globals != nullptr);
}

void TestPluginMain::exceptionInMenuCommandAnswersCant()
{
    PluginWorld w;
    QCOMPARE(w.startup(), kNoErr);
    // getItemText throws on its first call; the answer is an error code, and the alert is
    // kCantHappenErr.
    w.host.throwOnCall("getItemText", 1);
    QCOMPARE(w.choose("anything"), AIErr(0x43414E54));
    QCOMPARE(w.host.alerts, std::vector<AIErr>{kCantHappenErr});
    // The object survives and answers the next command.
    QCOMPARE(w.choose("anything"), kNoErr);
    // Still one alert: the second command succeeded without a new one.
    QCOMPARE(w.host.alerts.size(), std::size_t(1));
}

void TestPluginMain::missingSuiteFailsStartupAndNullsGlobals()
{
    PluginWorld w;
    w.installEdition(Edition::Base, "InstallGridPlotter");
    // Removing the custom colour suite makes start-up fail with the fake's not-found error.
    w.host.removeSuite("AI Custom Color Suite");
    QCOMPARE(w.startup(), kFakeSuiteNotFound);
    QCOMPARE(w.host.alerts, std::vector<AIErr>{kFakeSuiteNotFound});
    // Failure leaves no globals and no menu items, and every suite acquired before it was
    // released.
    QVERIFY(w.host.globals == nullptr);
    QVERIFY(w.host.menuItems.empty());
    QCOMPARE(w.host.acquired, w.host.released);
    // Some suites were acquired, so the balance above is not trivially empty.
    QVERIFY(!w.host.acquired.empty());

    // Nothing is dispatched any more, and nothing is deleted twice.
    const auto calls = w.host.callCounts;
    QCOMPARE(w.choose("de 702"), kNoErr);
    QCOMPARE(w.host.shutdown(&MenuPlayPluginMain), kNoErr);
    QCOMPARE(w.host.alerts.size(), std::size_t(1));
    QCOMPARE(w.host.callCounts, calls);
    QVERIFY(w.host.notifiers.empty());
}

void TestPluginMain::failedAllocationAnswersOutOfMemory()
{
    PluginWorld w;
    // The flag is switched off right after start-up so no later code inherits failing allocations.
    SetMenuPlayAllocationFailsForTesting(true);
    const AIErr error = w.startup();
    SetMenuPlayAllocationFailsForTesting(false);
    QCOMPARE(error, AIErr(0x214D454D));
    QVERIFY(w.host.globals == nullptr);
    // The menu suite is never acquired; whatever was acquired is released, and the alert carries
    // kOutOfMemoryErr.
    QCOMPARE(w.host.acquired.count("AI Menu Suite"), std::size_t(0));
    QCOMPARE(w.host.acquired, w.host.released);
    QCOMPARE(w.host.alerts, std::vector<AIErr>{kOutOfMemoryErr});
}

void TestPluginMain::reloadKeepsDataAndDispatch()
{
    PluginWorld w;
    QCOMPARE(w.startup(), kNoErr);
    // The plug-in object and a copy of its data before the reload.
    Plugin* before = static_cast<Plugin*>(w.host.globals);
    const PluginData data = before->data();
    QCOMPARE(w.host.reload(&MenuPlayPluginMain), kNoErr);
    Plugin* after = static_cast<Plugin*>(w.host.globals);
    // Reload keeps the same object, its name, plug-in reference, notifier and suite count.
    QCOMPARE(after, before);
    QCOMPARE(std::string(after->data().name), std::string("MenuPlay"));
    QCOMPARE(after->data().pluginRef, data.pluginRef);
    QCOMPARE(after->data().notifier, data.notifier);
    QCOMPARE(after->data().suitesAcquired, data.suitesAcquired);
    QCOMPARE(w.choose("anything"), kNoErr);
    // getItemText ran once, in this command: dispatch still reaches the menu code after the
    // reload.
    QCOMPARE(w.host.callCounts["getItemText"], 1);
}

void TestPluginMain::shutdownReleasesEverySuiteOnce()
{
    PluginWorld w;
    QCOMPARE(w.startup(), kNoErr);
    // Shutdown clears the globals and the menu suite pointer and releases each acquired suite; a
    // second shutdown answers kNoErr and leaves the balance as it was.
    QCOMPARE(w.host.shutdown(&MenuPlayPluginMain), kNoErr);
    QVERIFY(w.host.globals == nullptr);
    QCOMPARE(w.host.acquired, w.host.released);
    QVERIFY(sAIMenu == nullptr);
    QCOMPARE(w.host.shutdown(&MenuPlayPluginMain), kNoErr);
    QCOMPARE(w.host.acquired, w.host.released);
}

void TestPluginMain::propertyListBytes()
{
    const auto& bytes = PluginPropertyList();
    // 10 header bytes, then four properties of a 16-byte header plus data: 10 + 4 x 16 + 4 + 4 +
    // 12 + 12 = 106.
    QCOMPARE(bytes.size(), std::size_t(106));
    // Reads a little-endian 32-bit value at a byte offset.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16
             | std::uint32_t(bytes[at + 3]) << 24;
    };
    // Packs four characters as AIFourCC does, to compare with the stored codes.
    auto code = [](const char* c) { return static_cast<std::uint32_t>(AIFourCC(c[0], c[1], c[2], c[3])); };
    // Header: 16-bit 1 at 0, 32-bit 0 at 2, property count 4 at 6.
    QCOMPARE(int(bytes[0] | bytes[1] << 8), 1);
    QCOMPARE(u32(2), 0u);
    QCOMPARE(u32(6), 4u);
    struct Property
    {
        const char* key;
        std::uint32_t length;
    };
    // Keys and data lengths in the order they must appear.
    const Property properties[] = {{"kind", 4}, {"ivrs", 4}, {"wx86", 12}, {"pinm", 12}};
    std::size_t at = 10;
    std::vector<std::size_t> data;
    for (const Property& p : properties) {
        // Each header: vendor code ADBE, key, 0, data length; the data follows 16 bytes on.
        QCOMPARE(u32(at), code("ADBE"));
        QCOMPARE(u32(at + 4), code(p.key));
        QCOMPARE(u32(at + 8), 0u);
        QCOMPARE(u32(at + 12), p.length);
        data.push_back(at + 16);
        at += 16 + p.length;
    }
    QCOMPARE(at, std::size_t(106));
    // kind data is SPEA, ivrs is 2, and the two 12-byte names are zero-padded.
    QCOMPARE(u32(data[0]), code("SPEA"));
    QCOMPARE(u32(data[1]), 2u);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&bytes[data[2]]), 12), QByteArray("PluginMain\0\0", 12));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&bytes[data[3]]), 12), QByteArray("MenuPlay\0\0\0\0", 12));
}

QTEST_GUILESS_MAIN(TestPluginMain)
#include "tst_pluginmain.moc"
