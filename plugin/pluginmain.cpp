// The module's one export.
#include "plugin/menuplayplugin.h"

// Exported with C linkage and default visibility so that the host can find the entry point by
// name.
extern "C" __attribute__((visibility("default"))) AIErr PluginMain(const char* caller, const char* selector,
                                                                   void* message)
{
    return MenuPlayPluginMain(caller, selector, message);
}
