/*
 * Implements the plug-in base class and the entry dispatcher that routes host messages to it.
 * PluginEntry keeps the Plugin object in the message's globals between calls. A start-up message
 * creates the object and runs HandleStartup, which acquires the whole suite table or none of it,
 * then sets the name and adds the notifier. A shut-down message releases the suites and deletes
 * the object; every other message goes through HandleMessage. withSuite brackets one suite
 * acquisition around a single call, and guarded turns exceptions into codes so none reaches the
 * host.
 */
#include "platform/aisdk/plugin.h"

#include <cstdio>
#include <cstring>

namespace {

bool equal(const char* a, const char* b)
{
    // A null caller or selector never matches, so such a message falls through to "!MSG" or the
    // default branch.
    return a && b && std::strcmp(a, b) == 0;
}

SPMessageData* messageData(void* message)
{
    return static_cast<SPMessageData*>(message);
}

// Acquires one suite, calls use(suite) and releases it again.
template <typename Suite, typename Use>
AIErr withSuite(SPBasicSuite* basic, const char* name, ASInt32 version, Use use)
{
    if (!basic)
        return kCantHappenErr;
    const void* suite = nullptr;
    AIErr error = basic->acquireSuite(name, version, &suite);
    if (error)
        return error;
    // A success that hands back no table still holds the suite, so it is released before failing.
    if (!suite) {
        basic->releaseSuite(name, version);
        return kCantHappenErr;
    }
    error = use(static_cast<const Suite*>(suite));
    basic->releaseSuite(name, version);
    return error;
}

template <typename Call>
AIErr guarded(Call call)
{
    // An ai::Error thrown by a helper keeps the host's code; any other exception becomes "CANT".
    try {
        return call();
    } catch (const ai::Error& e) {
        return e.code;
    } catch (...) {
        return kCantHappenErr;
    }
}

} // namespace

Plugin::Plugin(SPPluginRef pluginRef, const PluginSuiteEntry* suites, std::size_t suiteCount)
    : fSuites(suites)
    , fSuiteCount(suiteCount)
{
    // Clears the name, the suitesAcquired flag and the notifier before anything reads them.
    std::memset(&fData, 0, sizeof fData);
    fData.pluginRef = pluginRef;
}

Plugin::~Plugin() = default;

void Plugin::SetName(const char* name)
{
    // snprintf cuts a longer name to 255 bytes and always terminates it; a null name becomes "".
    std::snprintf(fData.name, sizeof fData.name, "%s", name ? name : "");
}

AIErr Plugin::HandleStartup(SPInterfaceMessage* message)
{
    SPBasicSuite* basic = message->d.basic;
    if (!basic)
        return kCantHappenErr;
    for (std::size_t i = 0; i < fSuiteCount; ++i) {
        const void* suite = nullptr;
        AIErr error = basic->acquireSuite(fSuites[i].name, fSuites[i].version, &suite);
        // Treated as a failure like an error code, after the release that the acquire calls for.
        if (!error && !suite) {
            basic->releaseSuite(fSuites[i].name, fSuites[i].version);
            error = kCantHappenErr;
        }
        if (error) {
            // Counts j from i - 1 down to 0 without unsigned wrap-around; suite i itself is not
            // held at this point. For i = 0 nothing runs.
            for (std::size_t j = i; j-- > 0;) {
                basic->releaseSuite(fSuites[j].name, fSuites[j].version);
                *fSuites[j].pointer = nullptr;
            }
            return error;
        }
        *fSuites[i].pointer = suite;
    }
    // From here on ReleaseSuites releases the whole table.
    fData.suitesAcquired = 1;

    AIErr error = withSuite<SPPluginsSuite>(basic, kSPPluginsSuite, kSPPluginsSuiteVersion,
                                            [this](const SPPluginsSuite* s) {
                                                return s->setPluginName(fData.pluginRef, fData.name);
                                            });
    if (!error) {
        char notifierName[300];
        // 300 bytes hold a 255-byte name plus the 21-byte suffix and the NUL.
        std::snprintf(notifierName, sizeof notifierName, "%s App Started Notifier", fData.name);
        error = withSuite<AINotifierSuite>(basic, kAINotifierSuite, kAINotifierSuiteVersion,
                                           [&](const AINotifierSuite* s) {
                                               return s->addNotifier(fData.pluginRef, notifierName,
                                                                     kAIApplicationStartedNotifier,
                                                                     &fData.notifier);
                                           });
    }
    // A failed name or notifier step undoes the acquisitions. PluginEntry's own ReleaseSuites
    // afterwards does nothing, because the flag is now 0.
    if (error)
        ReleaseSuites(basic);
    return error;
}

AIErr Plugin::HandleShutdown(SPInterfaceMessage* message)
{
    ReleaseSuites(message->d.basic);
    return kNoErr;
}

void Plugin::ReleaseSuites(SPBasicSuite* basic)
{
    // The flag makes a second call a no-op, so shut-down after a failed start-up releases nothing
    // twice.
    if (!fData.suitesAcquired || !basic)
        return;
    // Releases in reverse order of acquisition.
    for (std::size_t j = fSuiteCount; j-- > 0;) {
        basic->releaseSuite(fSuites[j].name, fSuites[j].version);
        *fSuites[j].pointer = nullptr;
    }
    fData.suitesAcquired = 0;
}

AIErr Plugin::HandleMessage(const char* caller, const char* selector, void* message)
{
    if (equal(caller, kCallerAIMenu) && equal(selector, kSelectorAIGoMenuItem))
        return HandleMenuCommand(static_cast<AIMenuMessage*>(message));
    // PluginEntry turns "!MSG" into 0, so unhandled messages are not errors to the host.
    return kUnhandledMsgErr;
}

AIErr Plugin::HandleMenuCommand(AIMenuMessage*)
{
    return kUnhandledMsgErr;
}

void Plugin::ReportError(AIErr error, const char*, const char*, void* message)
{
    DefaultErrorReport(message ? messageData(message)->basic : nullptr, error);
}

void DefaultErrorReport(SPBasicSuite* basic, AIErr error)
{
    // The result is dropped. With no basic suite, withSuite answers "CANT" and no alert is shown.
    withSuite<AIUserAlertSuite>(basic, kAIUserAlertSuite, kAIUserAlertSuiteVersion,
                                [error](const AIUserAlertSuite* s) {
                                    s->errorAlert(error);
                                    return kNoErr;
                                });
}

AIErr PluginEntry(const char* caller, const char* selector, void* message, const PluginFactory& factory)
{
    // Without a message there are no globals to read, so the call answers 0.
    if (!message)
        return kNoErr;
    SPMessageData* d = messageData(message);
    SPBasicSuite* basic = d->basic;
    AIErr error = kNoErr;
    try {
        Plugin* plugin = static_cast<Plugin*>(d->globals);
        if (equal(caller, kSPInterfaceCaller) && equal(selector, kSPStartupSelector)) {
            if (plugin)
                return kNoErr; // already running
            // factory.create is expected to answer null on allocation failure, which becomes
            // "!MEM" below.
            plugin = factory.create(d->self);
            if (!plugin) {
                error = kOutOfMemoryErr;
            } else {
                d->globals = plugin;
                error = guarded([&] { return plugin->HandleStartup(static_cast<SPInterfaceMessage*>(message)); });
                if (error) {
                    // The globals are cleared before the delete, so no later message reaches a
                    // freed object.
                    guarded([&] { plugin->ReleaseSuites(basic); return kNoErr; });
                    d->globals = nullptr;
                    guarded([&] { delete plugin; return kNoErr; });
                }
            }
        } else if (!plugin) {
            return kNoErr; // nothing to dispatch to
        } else if (equal(caller, kSPInterfaceCaller) && equal(selector, kSPShutdownSelector)) {
            error = guarded([&] { return plugin->HandleShutdown(static_cast<SPInterfaceMessage*>(message)); });
            // The object is deleted even when shut-down fails, and the error is then reported
            // below.
            d->globals = nullptr;
            guarded([&] { delete plugin; return kNoErr; });
        } else {
            if (equal(caller, kSPAccessCaller) && equal(selector, kSPReloadSelector)) {
                error = guarded([&] { factory.reload(plugin); return kNoErr; });
                if (error)
                    return error == kUnhandledMsgErr ? kNoErr : error;
            }
            error = guarded([&] { return plugin->HandleMessage(caller, selector, message); });
            // Returns without DefaultErrorReport: handlers report their own errors.
            return error == kUnhandledMsgErr ? kNoErr : error;
        }
        if (error == kUnhandledMsgErr)
            error = kNoErr;
        if (error)
            guarded([&] { DefaultErrorReport(basic, error); return kNoErr; });
    } catch (...) {
        return kCantHappenErr;
    }
    return error;
}
