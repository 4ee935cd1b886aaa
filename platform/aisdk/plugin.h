#pragma once

// Plug-in skeleton: the base class that acquires the host suites and turns host messages into
// virtual calls, and the entry dispatcher that a module's PluginMain forwards to.

#include <cstddef>

#include "platform/aisdk/aisuites.h"

namespace ai {

// Thrown by the helpers when a host call fails; carries the host's code.
struct Error
{
    AIErr code;
};

} // namespace ai

// One suite the plug-in asks for at start-up: filled in on success.
struct PluginSuiteEntry
{
    const char* name;
    ASInt32 version;
    const void** pointer;
};

// The object's data: a plain block, so that a reload can rebuild the object around it.
struct PluginData
{
    SPPluginRef pluginRef;
    char name[256];
    AIBoolean suitesAcquired;
    AINotifierHandle notifier;
};

class Plugin
{
public:
    Plugin(SPPluginRef pluginRef, const PluginSuiteEntry* suites, std::size_t suiteCount);
    virtual ~Plugin();

    // Start-up: acquires every suite of the table in order (all or nothing), sets the plug-in
    // name and adds the notifier "<name> App Started Notifier".
    virtual AIErr HandleStartup(SPInterfaceMessage* message);
    // Shut-down: releases the suites.
    virtual AIErr HandleShutdown(SPInterfaceMessage* message);
    // Dispatcher: the menu-go handler for "AI Menu"/"AI Go", "!MSG" for everything else.
    virtual AIErr HandleMessage(const char* caller, const char* selector, void* message);
    virtual AIErr HandleMenuCommand(AIMenuMessage* message);
    // Shows the host's alert for the code.
    virtual void ReportError(AIErr error, const char* caller, const char* selector, void* message);

    PluginData& data() { return fData; }
    const PluginData& data() const { return fData; }

    // Releases the suites taken at start-up (when any were).
    void ReleaseSuites(SPBasicSuite* basic);

protected:
    void SetName(const char* name);

    PluginData fData;

private:
    const PluginSuiteEntry* fSuites;
    std::size_t fSuiteCount;
};

// How the entry dispatcher makes and restores the plug-in's object.
struct PluginFactory
{
    Plugin* (*create)(SPPluginRef pluginRef); // null when allocation fails
    void (*reload)(Plugin* plugin);
};

// The entry behind PluginMain.
// - "SP Interface"/"Startup": creates the object, keeps it in the message's globals and runs
//   its start-up; on failure the suites are released, the object deleted and the globals set
//   to null. Allocation failure answers "!MEM".
// - While the globals are null nothing is dispatched: every message answers 0.
// - "SP Interface"/"Shutdown": shut-down, then delete and null.
// - "SP Access"/"Reload": factory.reload before the message goes to the handler.
// - Everything else goes to HandleMessage, which reports its own errors.
// - "!MSG" becomes 0. Start-up and shut-down errors go to the default error report.
// - No exception leaves: ai::Error gives its code, anything else "CANT".
AIErr PluginEntry(const char* caller, const char* selector, void* message, const PluginFactory& factory);

// The host's alert for the code, without a plug-in object.
void DefaultErrorReport(SPBasicSuite* basic, AIErr error);
