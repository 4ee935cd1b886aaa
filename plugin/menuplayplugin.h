#pragma once

// The plug-in object: menus per installed edition at start-up, the menu command afterwards.

#include "platform/aisdk/plugin.h"

class MenuPlayPlugin : public Plugin
{
public:
    explicit MenuPlayPlugin(SPPluginRef pluginRef);
    ~MenuPlayPlugin() override;

    AIErr HandleStartup(SPInterfaceMessage* message) override;
    // The base dispatcher with every exception turned into a code; "!MSG" answers 0, any
    // other error is reported (host alert) and returned.
    AIErr HandleMessage(const char* caller, const char* selector, void* message) override;
    AIErr HandleMenuCommand(AIMenuMessage* message) override;

    AIErr AddPluginMenus(SPInterfaceMessage* message);
};

Plugin* NewMenuPlayPlugin(SPPluginRef pluginRef);
// Rebuilds the object in place around its data (restores the virtual table after a reload).
void ReloadMenuPlayPlugin(Plugin* plugin);

// What the module's PluginMain forwards to.
AIErr MenuPlayPluginMain(const char* caller, const char* selector, void* message);

// Test hook: makes the next allocations of the plug-in object fail while set.
void SetMenuPlayAllocationFailsForTesting(bool fail);
