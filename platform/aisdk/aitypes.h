#pragma once

// Host plug-in interface: basic types, error codes and messages. Our own small declaration of
// what the plug-in uses; the host (or a test's fake host) provides the implementation.

#include <cstdint>

using AIErr = std::int32_t;
using AIReal = float;
using AIBoolean = std::uint8_t;
using ASInt16 = std::int16_t;
using ASInt32 = std::int32_t;

// Four-character code, first character in the highest byte.
constexpr AIErr AIFourCC(char a, char b, char c, char d)
{
    return static_cast<AIErr>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24)
                              | (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16)
                              | (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8)
                              | static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

constexpr AIErr kNoErr = 0;
constexpr AIErr kUnhandledMsgErr = AIFourCC('!', 'M', 'S', 'G'); // 0x214D5347
constexpr AIErr kCantHappenErr = AIFourCC('C', 'A', 'N', 'T');   // 0x43414E54
constexpr AIErr kOutOfMemoryErr = AIFourCC('!', 'M', 'E', 'M');  // 0x214D454D

struct AIRealPoint
{
    AIReal h;
    AIReal v;
};

// Page coordinates in points, y grows upwards (top > bottom).
struct AIRealRect
{
    AIReal left;
    AIReal top;
    AIReal right;
    AIReal bottom;
};

struct AIPathSegment
{
    AIRealPoint p;   // anchor
    AIRealPoint in;  // handle of the curve arriving at the anchor
    AIRealPoint out; // handle of the curve leaving the anchor
    AIBoolean corner;
};

// Colour kinds.
enum AIColorKind : ASInt16 {
    kAIGrayColor = 0,
    kAIFourColor = 1, // process CMYK
    kAIPatternColor = 2,
    kAICustomColor = 3, // spot colour, refers to a custom colour
    kAIGradientColor = 4,
    kAIThreeColor = 5, // RGB
};

struct AIGrayColorStyle
{
    AIReal gray;
};
struct AIFourColorStyle
{
    AIReal cyan, magenta, yellow, black;
};
struct AIThreeColorStyle
{
    AIReal red, green, blue;
};
struct _AICustomColor;
using AICustomColorHandle = _AICustomColor*;
struct AICustomColorStyle
{
    AICustomColorHandle color;
    AIReal tint;
};

struct AIColor
{
    ASInt16 kind;
    union {
        AIGrayColorStyle g;
        AIFourColorStyle f;
        AIThreeColorStyle rgb;
        AICustomColorStyle c;
    } c;
};

// Definition of a custom (spot) colour.
enum AICustomColorKind : ASInt16 { kCustomFourColor = 0, kCustomThreeColor = 1, kCustomOther = 2 };
struct AICustomColorDefinition
{
    ASInt16 kind;
    union {
        AIFourColorStyle f;
        AIThreeColorStyle rgb;
    } c;
};

struct AIPathStyle
{
    AIBoolean fillPaint;
    AIColor fillColor;
    AIBoolean strokePaint;
};

// Art kinds.
enum AIArtType : ASInt16 {
    kGroupArt = 1,
    kPathArt = 2,
    kCompoundPathArt = 3,
    kTextFrameArt = 12,
};

// Paint orders.
constexpr ASInt16 kPlaceBelow = 2;
constexpr ASInt16 kPlaceBelowAll = 6;

// Bounds options.
constexpr ASInt32 kBoundsVisible = 0x06;
constexpr ASInt32 kBoundsVisibleWithStroke = 0x26;

// Document colour models.
enum AIDocumentColorModel : ASInt16 { kDocGrayColorModel = 0, kDocRGBColorModel = 1, kDocCMYKColorModel = 2 };

// Opaque handles.
struct _SPPlugin;
using SPPluginRef = _SPPlugin*;
struct _AIArt;
using AIArtHandle = _AIArt*;
struct _AILayer;
using AILayerHandle = _AILayer*;
struct _AIMenuItem;
using AIMenuItemHandle = _AIMenuItem*;
struct _AIMenuGroup;
using AIMenuGroup = _AIMenuGroup*;
struct _AINotifier;
using AINotifierHandle = _AINotifier*;
struct _AISwatch;
using AISwatchRef = _AISwatch*;
struct _AISwatchList;
using AISwatchListRef = _AISwatchList*;
struct _AIUnicodeString;
using AIUnicodeStringRef = _AIUnicodeString*;

struct SPBasicSuite;

// Every message starts with this block.
struct SPMessageData
{
    SPPluginRef self;
    void* globals; // the plug-in object between messages; the host keeps it
    SPBasicSuite* basic;
};

// Caller "SP Interface" (selectors "Startup", "Shutdown") and "SP Access" ("Reload").
struct SPInterfaceMessage
{
    SPMessageData d;
};

// Caller "AI Menu", selector "AI Go".
struct AIMenuMessage
{
    SPMessageData d;
    AIMenuItemHandle menuItem;
};

// Caller "AI Notifier", selector "Notify".
struct AINotifierMessage
{
    SPMessageData d;
    AINotifierHandle notifier;
    const char* type;
};

inline constexpr const char* kSPInterfaceCaller = "SP Interface";
inline constexpr const char* kSPStartupSelector = "Startup";
inline constexpr const char* kSPShutdownSelector = "Shutdown";
inline constexpr const char* kSPAccessCaller = "SP Access";
inline constexpr const char* kSPReloadSelector = "Reload";
inline constexpr const char* kCallerAIMenu = "AI Menu";
inline constexpr const char* kSelectorAIGoMenuItem = "AI Go";
inline constexpr const char* kCallerAINotify = "AI Notifier";
inline constexpr const char* kSelectorAINotify = "Notify";

inline constexpr const char* kAIApplicationStartedNotifier = "AI Application Started Notifier";

using PluginMainFunc = AIErr (*)(const char* caller, const char* selector, void* message);
