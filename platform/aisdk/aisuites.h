/*
 * Declares the name strings, version numbers and function-pointer layouts of the host suites the
 * plug-in calls. A suite is acquired by passing its name macro and version constant together to
 * SPBasicSuite::acquireSuite. The const void* handed back is read as the matching struct, so each
 * struct's member order and types decide which host function every call reaches. The plug-in's own
 * suites come from a PluginSuiteEntry table at start-up; the plug-ins, notifier and alert suites
 * at the end are acquired around single calls by the base class.
 */
#pragma once

// Host suites: C structs of function pointers, one entry per service the plug-in uses.
// Every function answers an AIErr (0 = success) unless stated otherwise.

#include "platform/aisdk/aitypes.h"

// Comes with every message in SPMessageData. In plugin.cpp each successful acquire is paired with
// a releaseSuite of the same name and version, including a success that handed back a null suite.
struct SPBasicSuite
{
    AIErr (*acquireSuite)(const char* name, ASInt32 version, const void** suite);
    AIErr (*releaseSuite)(const char* name, ASInt32 version);
};

#define kSPBlocksSuite "SP Blocks Suite"
constexpr ASInt32 kSPBlocksSuiteVersion = 2;
struct SPBlocksSuite
{
    void* reserved; // acquired only
};

#define kAIMenuSuite "AI Menu Suite"
constexpr ASInt32 kAIMenuSuiteVersion = 10;
struct AIAddMenuItemData
{
    const char* groupName;
    // A host string handle, so it is made through the Unicode string suite first, for example with
    // ai::UnicodeString::get().
    AIUnicodeStringRef text;
};
struct AIMenuSuite
{
    AIErr (*addMenuItem)(SPPluginRef self, const char* keyName, const AIAddMenuItemData* data,
                         ASInt32 options, AIMenuItemHandle* item);
    AIErr (*addMenuGroupAsSubMenu)(const char* groupName, ASInt32 options, AIMenuItemHandle item,
                                   AIMenuGroup* group);
    AIErr (*updateMenuItemAutomatically)(AIMenuItemHandle item, ASInt32 action, ASInt32 ifTrue1,
                                         ASInt32 ifTrue2, ASInt32 ifFalse1, ASInt32 ifFalse2,
                                         ASInt32 extra1, ASInt32 extra2);
    // A new string that the caller disposes.
    AIErr (*getItemText)(AIMenuItemHandle item, AIUnicodeStringRef* text);
};

#define kAIUnicodeStringSuite "AI Unicode String Suite"
constexpr ASInt32 kAIUnicodeStringSuiteVersion = 7;
struct AIUnicodeStringSuite
{
    // ai::UnicodeString passes "" for null text; the new string written to *out is later disposed
    // by that object.
    AIErr (*fromPlatform)(const char* text, AIUnicodeStringRef* out);
    // Converts to platform text (UTF-8 here): at most size - 1 bytes, cut on a character
    // boundary, always NUL-terminated when size > 0.
    AIErr (*toPlatform)(AIUnicodeStringRef s, char* buffer, ASInt32 size);
    // ai::UnicodeString::empty starts its flag at 1, so a success that leaves *empty unwritten
    // reads as empty.
    AIErr (*isEmpty)(AIUnicodeStringRef s, AIBoolean* empty);
    // Each string from fromPlatform or a "new string" getter ends here once, through
    // UnicodeString's destructor or out().
    AIErr (*dispose)(AIUnicodeStringRef s);
};

#define kAIRuntimeSuite "AI Runtime Suite"
constexpr ASInt32 kAIRuntimeSuiteVersion = 11;
struct AIRuntimeSuite
{
    // Major and minor come from two separate calls.
    AIErr (*getMajorVersion)(ASInt32* major);
    AIErr (*getMinorVersion)(ASInt32* minor);
};

#define kAITextFrameSuite "AI Text Frame Suite"
constexpr ASInt32 kAITextFrameSuiteVersion = 3;
struct AITextFrameSuite
{
    AIErr (*createOutline)(AIArtHandle frame, AIArtHandle* outlineGroup);
};

#define kAISwatchListSuite "AI Swatch List Suite"
constexpr ASInt32 kAISwatchListSuiteVersion = 6;
struct AISwatchListSuite
{
    AIErr (*getSwatchList)(void* document, AISwatchListRef* list);
    // Null swatch when none carries the colour.
    AIErr (*getSwatchWithColor)(AISwatchListRef list, const AIColor* color, AISwatchRef* swatch);
    // A new string that the caller disposes.
    AIErr (*getSwatchName)(AISwatchRef swatch, AIUnicodeStringRef* name);
};

#define kAIShapeConstructionSuite "AI Shape Construction Suite"
constexpr ASInt32 kAIShapeConstructionSuiteVersion = 5;
struct AIShapeConstructionSuite
{
    // The argument order top, left, bottom, right differs from AIRealRect's field order left, top,
    // right, bottom, so a rect's fields must be reordered. With y upwards, top > bottom.
    AIErr (*newRect)(AIReal top, AIReal left, AIReal bottom, AIReal right, AIBoolean reversed,
                     AIArtHandle* art);
};

#define kAIPathStyleSuite "AI Path Style Suite"
constexpr ASInt32 kAIPathStyleSuiteVersion = 12;
struct AIPathStyleSuite
{
    AIErr (*getPathStyle)(AIArtHandle art, AIPathStyle* style);
    // Takes a whole AIPathStyle, so changing one field means reading the style with getPathStyle
    // first.
    AIErr (*setPathStyle)(AIArtHandle art, const AIPathStyle* style);
};

#define kAIPathSuite "AI Path Suite"
constexpr ASInt32 kAIPathSuiteVersion = 10;
struct AIPathSuite
{
    AIErr (*hasLength)(AIArtHandle path, AIBoolean* hasLength);
    AIErr (*getPathSelected)(AIArtHandle path, AIBoolean* selected);
    AIErr (*getPathClosed)(AIArtHandle path, AIBoolean* closed);
    // The count is an ASInt16, so at most 32767 segments can be reported.
    AIErr (*getPathSegmentCount)(AIArtHandle path, ASInt16* count);
    // Reads count segments starting at index into segments, which must have room for count
    // entries.
    AIErr (*getPathSegments)(AIArtHandle path, ASInt16 index, ASInt16 count, AIPathSegment* segments);
};

#define kAILayerSuite "AI Layer Suite"
constexpr ASInt32 kAILayerSuiteVersion = 12;
struct AILayerSuite
{
    AIErr (*getFirstLayer)(AILayerHandle* layer);
    // Layers are walked by starting at getFirstLayer and asking getNextLayer from each one.
    AIErr (*getNextLayer)(AILayerHandle layer, AILayerHandle* next);
    AIErr (*getLayerVisible)(AILayerHandle layer, AIBoolean* visible);
    AIErr (*getLayerEditable)(AILayerHandle layer, AIBoolean* editable);
    AIErr (*setLayerEditable)(AILayerHandle layer, AIBoolean editable);
    AIErr (*setCurrentLayer)(AILayerHandle layer);
    // A new string that the caller disposes.
    AIErr (*getLayerTitle)(AILayerHandle layer, AIUnicodeStringRef* title);
    AIErr (*setLayerTitle)(AILayerHandle layer, AIUnicodeStringRef title);
    // paintOrder takes the paint-order constants from aitypes.h, such as kPlaceBelow, relative to
    // reference.
    AIErr (*insertLayer)(AILayerHandle reference, ASInt16 paintOrder, AILayerHandle* layer);
    AIErr (*deleteLayer)(AILayerHandle layer);
};

#define kAIDocumentViewSuite "AI Document View Suite"
constexpr ASInt32 kAIDocumentViewSuiteVersion = 11;
struct AIDocumentViewSuite
{
    // The rect is in page points with y growing upwards.
    AIErr (*getPageRect)(AIRealRect* page);
};

#define kAIDocumentSuite "AI Document Suite"
constexpr ASInt32 kAIDocumentSuiteVersion = 13;
struct AIDocumentSuite
{
    // The model is compared against AIDocumentColorModel values.
    AIErr (*getDocumentColorModel)(ASInt16* model);
};

#define kAIArtSuite "AI Art Suite"
constexpr ASInt32 kAIArtSuiteVersion = 16;
struct AIArtSuite
{
    AIErr (*getFirstArtOfLayer)(AILayerHandle layer, AIArtHandle* group);
    AIErr (*getArtFirstChild)(AIArtHandle art, AIArtHandle* child);
    AIErr (*getArtSibling)(AIArtHandle art, AIArtHandle* sibling);
    AIErr (*getArtType)(AIArtHandle art, ASInt16* type);
    // Same paint-order constants as insertLayer, relative to prep.
    AIErr (*duplicateArt)(AIArtHandle art, ASInt16 paintOrder, AIArtHandle prep, AIArtHandle* copy);
    AIErr (*disposeArt)(AIArtHandle art);
    // Answers the boolean directly, so no error code reaches the caller.
    AIBoolean (*artHasFill)(AIArtHandle art);
    AIBoolean (*artHasStroke)(AIArtHandle art);
    // options takes kBoundsVisible or kBoundsVisibleWithStroke from aitypes.h.
    AIErr (*getArtBounds)(AIArtHandle art, const void* matrix, ASInt32 options, AIRealRect* bounds);
    AIErr (*getArtSelected)(AIArtHandle art, AIBoolean* selected);
};

#define kAICustomColorSuite "AI Custom Color Suite"
constexpr ASInt32 kAICustomColorSuiteVersion = 7;
struct AICustomColorSuite
{
    AIErr (*getCustomColorByName)(AIUnicodeStringRef name, AICustomColorHandle* color);
    AIErr (*getCustomColorDefinition)(AICustomColorHandle color, AICustomColorDefinition* definition);
};

// Services the base class uses for itself.
#define kSPPluginsSuite "SP Plugins Suite"
constexpr ASInt32 kSPPluginsSuiteVersion = 1;
struct SPPluginsSuite
{
    // HandleStartup passes PluginData::name, which SetName cuts to 255 bytes.
    AIErr (*setPluginName)(SPPluginRef self, const char* name);
};

#define kAINotifierSuite "AI Notifier Suite"
constexpr ASInt32 kAINotifierSuiteVersion = 1;
struct AINotifierSuite
{
    // HandleStartup registers "<name> App Started Notifier" for kAIApplicationStartedNotifier and
    // keeps the handle in PluginData::notifier.
    AIErr (*addNotifier)(SPPluginRef self, const char* name, const char* type, AINotifierHandle* notifier);
};

#define kAIUserAlertSuite "AI User Alert Suite"
constexpr ASInt32 kAIUserAlertSuiteVersion = 1;
struct AIUserAlertSuite
{
    // Returns nothing, so DefaultErrorReport cannot learn whether the alert was shown.
    void (*errorAlert)(AIErr error);
};
