#pragma once

// FakeHost: the host application as the plug-in sees it, for tests and benchmarks. No Qt.
//
// Rules the tests rest on:
// - Suite functions are static and reach the one current FakeHost (the last constructed one
//   that is still alive), so the same fake serves statically linked code and a dlopen'ed
//   module.
// - Numbers are held as floats (AIReal), as the host does.
// - Layers are listed top to bottom. Each layer has a group (possibly empty) unless
//   noFirstArt is set, which makes "first art of layer" answer null.
// - Children are in paint order (first child in front).
// - Duplicate (paint order 2, prep art) inserts the copy as the next sibling of prep; create
//   outline inserts a real group built from the frame's recipe (a glyph of one contour is a
//   path, of several a compound path) as the next sibling of the frame. Both are temporaries
//   until disposed; dispose unlinks and frees.
// - New rectangle: closed path with corners (left, top), (right, top), (right, bottom),
//   (left, bottom), handles on the anchors, inserted at the front of the current layer's
//   group, with the default style; recorded in rectangles (the record follows later style
//   changes).
// - Insert layer (null, 6) appends a visible, editable layer at the bottom and makes it
//   current. Delete removes a layer even when it is locked.
// - Bounds: a path's box is min/max over anchors and both handles for every option value,
//   unless boundsOverride holds one for the option; a text frame gives its frame box; groups
//   and compound paths the union of their children, an empty one (0, 0, 0, 0).
// - "Has length" is false when all points of a path coincide.
// - Swatch lookup compares kind and components exactly; spot colours by custom colour only.
// - Fault injection: failCall makes the n-th call (1-based; 0 = every call) of a named suite
//   function return a code; throwOnCall makes it throw std::runtime_error; removeSuite makes
//   acquisition of a suite fail with kFakeSuiteNotFound. Names are the suite struct fields.
// - snapshot() is a deep copy of layers, trees, flags and the current layer.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/aisdk/aisuites.h"

inline constexpr AIErr kFakeSuiteNotFound = AIFourCC('S', '!', 'F', 'D');
inline constexpr AIErr kFakeBadArgument = AIFourCC('P', 'A', 'R', 'M');

struct FakeArt
{
    FakeArt();
    ~FakeArt();
    FakeArt(const FakeArt&) = delete;
    FakeArt& operator=(const FakeArt&) = delete;

    ASInt16 type = kPathArt;
    std::vector<AIPathSegment> segments;
    bool closed = false;
    bool selected = false;
    AIPathStyle style{};
    std::map<ASInt32, AIRealRect> boundsOverride;
    // Text frames: the frame's box and per glyph its contours.
    AIRealRect frameBox{0, 0, 0, 0};
    std::vector<std::vector<std::vector<AIPathSegment>>> outlineRecipe;

    std::vector<std::unique_ptr<FakeArt>> children;
    FakeArt* parent = nullptr;
    bool temporary = false;
    int rectangleRecord = -1;

    FakeArt* add(std::unique_ptr<FakeArt> child);
    std::unique_ptr<FakeArt> clone() const;
    bool sameAs(const FakeArt& other) const;
    AIArtHandle handle() { return reinterpret_cast<AIArtHandle>(this); }
};

struct FakeLayer
{
    std::string title;
    bool visible = true;
    bool editable = true;
    bool noFirstArt = false;
    std::unique_ptr<FakeArt> group;

    AILayerHandle handle() { return reinterpret_cast<AILayerHandle>(this); }
};

class FakeHost
{
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    static FakeHost* current();
    SPBasicSuite* basicSuite();

    // Document.
    ASInt16 colorModel = kDocRGBColorModel;
    AIRealRect pageRect{0, 841.89f, 595.28f, 0};
    AIPathStyle defaultStyle{};
    ASInt32 majorVersion = 16;
    ASInt32 minorVersion = 0;
    std::vector<std::unique_ptr<FakeLayer>> layers;
    FakeLayer* currentLayer = nullptr;

    struct Swatch
    {
        AIColor color;
        std::string name;
    };
    std::vector<Swatch> swatches;
    struct CustomColor
    {
        std::string name;
        AICustomColorDefinition definition;
    };
    std::vector<std::unique_ptr<CustomColor>> customColors;

    FakeLayer& addLayer(const std::string& title, bool visible = true, bool editable = true);
    AICustomColorHandle addCustomColor(const std::string& name, const AICustomColorDefinition& definition);
    // Default fill of new art of the given kind (spot uses the first custom colour).
    void setDefaultFillKind(ASInt16 kind);

    // Builders.
    static std::vector<AIPathSegment> corners(const std::vector<AIRealPoint>& points);
    static FakeArt* addPath(FakeArt* parent, std::vector<AIPathSegment> segments, bool closed,
                            const AIPathStyle& style);
    static FakeArt* addGroup(FakeArt* parent, ASInt16 type = kGroupArt);
    static FakeArt* addTextFrame(FakeArt* parent, const AIRealRect& frame,
                                 std::vector<std::vector<std::vector<AIPathSegment>>> glyphs,
                                 const AIPathStyle& style);
    static AIPathStyle rgbFill(AIReal r, AIReal g, AIReal b);
    static AIPathStyle cmykFill(AIReal c, AIReal m, AIReal y, AIReal k);
    static AIPathStyle grayFill(AIReal gray);
    static AIPathStyle noFill();

    // Records.
    struct MenuItem
    {
        std::string group;
        std::string text;
        bool autoUpdate = false;
        std::array<ASInt32, 7> update{};
        AIMenuItemHandle handle() { return reinterpret_cast<AIMenuItemHandle>(this); }
    };
    std::vector<std::unique_ptr<MenuItem>> menuItems;
    std::vector<std::pair<std::string, std::string>> subMenuGroups; // group name, item text
    std::vector<AIErr> alerts;
    std::vector<std::pair<std::string, std::string>> notifiers; // name, type
    std::string pluginName;
    std::map<std::string, int> acquired;
    std::map<std::string, int> released;
    struct Rectangle
    {
        AIRealRect rect;
        AIPathStyle style;
    };
    std::vector<Rectangle> rectangles;
    std::map<std::string, int> callCounts;

    int liveTemporaries() const;
    int liveStrings() const { return static_cast<int>(m_strings.size()); }
    MenuItem* menuItemWithText(const std::string& text);

    // Fault injection.
    void failCall(const std::string& function, int nth, AIErr code);
    void throwOnCall(const std::string& function, int nth);
    void removeSuite(const std::string& name);

    // Messages to a plug-in entry.
    void* globals = nullptr;
    SPPluginRef pluginRef = reinterpret_cast<SPPluginRef>(0x5A01);
    AIErr send(PluginMainFunc entry, const char* caller, const char* selector);
    AIErr startup(PluginMainFunc entry);
    AIErr shutdown(PluginMainFunc entry);
    AIErr reload(PluginMainFunc entry);
    AIErr notify(PluginMainFunc entry);
    AIErr menuGo(PluginMainFunc entry, AIMenuItemHandle item);

    struct Snapshot
    {
        struct Layer
        {
            std::string title;
            bool visible;
            bool editable;
            bool noFirstArt;
            std::unique_ptr<FakeArt> group;
        };
        std::vector<Layer> layers;
        int currentLayer = -1;
        bool operator==(const Snapshot& other) const;
    };
    Snapshot snapshot() const;
    int currentLayerIndex() const;

    // Internals used by the suite functions.
    AIErr enter(const char* function);
    bool isLive(const FakeArt* art) const;
    bool isLayer(const FakeLayer* layer) const;
    AIUnicodeStringRef newString(const std::string& text);
    const std::string* stringOf(AIUnicodeStringRef s) const;
    bool disposeString(AIUnicodeStringRef s);
    std::map<std::string, ASInt32> suiteVersions;
    std::set<std::string> removedSuites;

private:
    struct Injection
    {
        int nth;
        AIErr code;
        bool raise;
    };
    std::map<std::string, std::vector<Injection>> m_injections;
    std::set<std::string*> m_strings;
    SPBasicSuite m_basic{};
    FakeHost* m_previous = nullptr;
};
