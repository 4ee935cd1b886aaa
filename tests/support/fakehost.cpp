/*
 * Emulates the plugin host in memory: the basic suite it hands a plugin has an acquireSuite that
 * returns tables of fake functions, and those functions read and change the FakeLayer and FakeArt
 * trees of the current FakeHost. Handles given to the plugin are raw addresses of art, layers,
 * menu records and strings. Most calls check them against a registry (live art, the layer list,
 * the string set), so a stale or foreign handle fails with kFakeBadArgument. Each suite function
 * starts with enter(), which counts the call and can return an injected error or throw. Tests
 * drive the plugin through the message senders and compare the document state with snapshot().
 */
#include "support/fakehost.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The host every suite function works on; FakeHost's constructor and destructor set and restore
// it, and host() throws when none exists.
FakeHost* g_current = nullptr;

// Every FakeArt in existence, across all hosts; FakeArt's constructor registers it and its
// destructor drops it. Being a function-local static, it exists before any art is built.
std::set<const FakeArt*>& liveArts()
{
    static std::set<const FakeArt*> arts;
    return arts;
}

FakeHost& host()
{
    if (!g_current)
        throw std::logic_error("no FakeHost");
    return *g_current;
}

// Art handles are FakeArt addresses; a handle whose art has been destroyed is not in the registry
// and yields null.
FakeArt* art(AIArtHandle handle)
{
    FakeArt* a = reinterpret_cast<FakeArt*>(handle);
    return a && host().isLive(a) ? a : nullptr;
}

// A layer handle is accepted only while the layer is still in the current host's list, so a
// deleted layer's handle is rejected.
FakeLayer* layerOf(AILayerHandle handle)
{
    FakeLayer* l = reinterpret_cast<FakeLayer*>(handle);
    return l && host().isLayer(l) ? l : nullptr;
}

// Counts the call and, when enter() reports an injected error, returns it from the enclosing suite
// function before it does anything else.
#define ENTER(name)                               \
    do {                                          \
        const AIErr injected = host().enter(name); \
        if (injected)                             \
            return injected;                      \
    } while (0)

bool sameSegment(const AIPathSegment& a, const AIPathSegment& b)
{
    // Compares the anchor and both handles exactly and treats corner as a boolean.
    return a.p.h == b.p.h && a.p.v == b.p.v && a.in.h == b.in.h && a.in.v == b.in.v
        && a.out.h == b.out.h && a.out.v == b.out.v && (a.corner != 0) == (b.corner != 0);
}

bool sameColor(const AIColor& a, const AIColor& b)
{
    // Colours of different kinds never match; kinds not listed match on kind alone.
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case kAIGrayColor:
        return a.c.g.gray == b.c.g.gray;
    case kAIFourColor:
        return a.c.f.cyan == b.c.f.cyan && a.c.f.magenta == b.c.f.magenta && a.c.f.yellow == b.c.f.yellow
            && a.c.f.black == b.c.f.black;
    case kAIThreeColor:
        return a.c.rgb.red == b.c.rgb.red && a.c.rgb.green == b.c.rgb.green && a.c.rgb.blue == b.c.rgb.blue;
    case kAICustomColor:
        return a.c.c.color == b.c.c.color;
    default:
        return true;
    }
}

bool sameStyle(const AIPathStyle& a, const AIPathStyle& b)
{
    // Fill and stroke are compared only by whether they are painted, and the fill colour only when
    // the fill is painted; stroke colour and the other style fields are not compared.
    return (a.fillPaint != 0) == (b.fillPaint != 0) && (a.strokePaint != 0) == (b.strokePaint != 0)
        && (!a.fillPaint || sameColor(a.fillColor, b.fillColor));
}

bool sameRect(const AIRealRect& a, const AIRealRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Inserts child into parent at index.
FakeArt* insertAt(FakeArt* parent, std::size_t index, std::unique_ptr<FakeArt> child)
{
    child->parent = parent;
    // The raw pointer is taken before the move, which leaves child empty.
    FakeArt* raw = child.get();
    parent->children.insert(parent->children.begin() + static_cast<long>(index), std::move(child));
    return raw;
}

std::size_t indexInParent(const FakeArt* a)
{
    // a must have a parent; siblings.size() comes back when a is not among its children.
    const auto& siblings = a->parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == a)
            return i;
    }
    return siblings.size();
}

bool boundsOf(const FakeArt* a, ASInt32 options, AIRealRect& out)
{
    // Resolution order: an override for these options, then the text frame box, then the path
    // extent, else the union of the children. Bounds are y-up, so top is the largest v and bottom
    // the smallest.
    const auto o = a->boundsOverride.find(options);
    if (o != a->boundsOverride.end()) {
        out = o->second;
        return true;
    }
    if (a->type == kTextFrameArt) {
        out = a->frameBox;
        return true;
    }
    if (a->type == kPathArt) {
        if (a->segments.empty()) {
            out = AIRealRect{0, 0, 0, 0};
            return true;
        }
        // Anchors and both handles count: anchors (0,0) and (10,5) with an out handle at (12,5)
        // give left 0, top 5, right 12, bottom 0.
        AIReal l = a->segments[0].p.h, r = l, t = a->segments[0].p.v, b = t;
        for (const AIPathSegment& s : a->segments) {
            for (const AIRealPoint& p : {s.p, s.in, s.out}) {
                l = std::min(l, p.h);
                r = std::max(r, p.h);
                t = std::max(t, p.v);
                b = std::min(b, p.v);
            }
        }
        out = AIRealRect{l, t, r, b};
        return true;
    }
    // For groups and other containers the children's bounds are merged; with no children the
    // result stays the zero rectangle, and either way the bounds count as found.
    bool any = false;
    out = AIRealRect{0, 0, 0, 0};
    for (const auto& child : a->children) {
        AIRealRect c;
        boundsOf(child.get(), options, c);
        if (!any) {
            out = c;
            any = true;
        } else {
            out.left = std::min(out.left, c.left);
            out.right = std::max(out.right, c.right);
            out.top = std::max(out.top, c.top);
            out.bottom = std::min(out.bottom, c.bottom);
        }
    }
    return true;
}

// ---- suite functions ----

AIErr acquireSuite(const char* name, ASInt32 version, const void** suite);
AIErr releaseSuite(const char* name, ASInt32 version);

AIErr addMenuItem(SPPluginRef, const char*, const AIAddMenuItemData* data, ASInt32, AIMenuItemHandle* item)
{
    ENTER("addMenuItem");
    // The text must be a string this host made; a null group name is stored as empty.
    if (!data || !item)
        return kFakeBadArgument;
    const std::string* text = host().stringOf(data->text);
    if (!text)
        return kFakeBadArgument;
    auto record = std::make_unique<FakeHost::MenuItem>();
    record->group = data->groupName ? data->groupName : "";
    record->text = *text;
    *item = record->handle();
    host().menuItems.push_back(std::move(record));
    return kNoErr;
}

AIErr addMenuGroupAsSubMenu(const char* groupName, ASInt32, AIMenuItemHandle item, AIMenuGroup* group)
{
    ENTER("addMenuGroupAsSubMenu");
    auto* record = reinterpret_cast<FakeHost::MenuItem*>(item);
    // The item pointer is not looked up in menuItems; a null item records an empty parent text.
    host().subMenuGroups.emplace_back(groupName ? groupName : "", record ? record->text : "");
    if (group)
        *group = reinterpret_cast<AIMenuGroup>(host().subMenuGroups.size());
    return kNoErr;
}

AIErr updateMenuItemAutomatically(AIMenuItemHandle item, ASInt32 action, ASInt32 a, ASInt32 b,
                                  ASInt32 c, ASInt32 d, ASInt32 e, ASInt32 f)
{
    ENTER("updateMenuItemAutomatically");
    auto* record = reinterpret_cast<FakeHost::MenuItem*>(item);
    if (!record)
        return kFakeBadArgument;
    record->autoUpdate = true;
    // The action and its six parameters are stored as given so tests can inspect them.
    record->update = {action, a, b, c, d, e, f};
    return kNoErr;
}

AIErr getItemText(AIMenuItemHandle item, AIUnicodeStringRef* text)
{
    ENTER("getItemText");
    auto* record = reinterpret_cast<FakeHost::MenuItem*>(item);
    if (!record || !text)
        return kFakeBadArgument;
    *text = host().newString(record->text);
    return kNoErr;
}

AIErr fromPlatform(const char* text, AIUnicodeStringRef* out)
{
    ENTER("fromPlatform");
    if (!out)
        return kFakeBadArgument;
    *out = host().newString(text ? text : "");
    return kNoErr;
}

AIErr toPlatform(AIUnicodeStringRef s, char* buffer, ASInt32 size)
{
    ENTER("toPlatform");
    const std::string* text = host().stringOf(s);
    if (!text || !buffer || size <= 0)
        return kFakeBadArgument;
    // Truncation leaves room for the terminator, then backs up over UTF-8 continuation bytes so no
    // character is cut: with size 3 and a text of one ASCII letter followed by a two-byte
    // character, n goes from 2 to 1 and only the letter is copied.
    std::size_t n = std::min(text->size(), static_cast<std::size_t>(size - 1));
    if (n < text->size()) {
        while (n > 0 && (static_cast<unsigned char>((*text)[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buffer, text->data(), n);
    buffer[n] = '\0';
    return kNoErr;
}

AIErr isEmpty(AIUnicodeStringRef s, AIBoolean* empty)
{
    ENTER("isEmpty");
    const std::string* text = host().stringOf(s);
    if (!text || !empty)
        return kFakeBadArgument;
    *empty = text->empty();
    return kNoErr;
}

AIErr disposeString(AIUnicodeStringRef s)
{
    ENTER("dispose");
    // Disposing an unknown or already disposed string returns kFakeBadArgument instead of deleting
    // it twice.
    return host().disposeString(s) ? kNoErr : kFakeBadArgument;
}

AIErr getMajorVersion(ASInt32* major)
{
    ENTER("getMajorVersion");
    *major = host().majorVersion;
    return kNoErr;
}

AIErr getMinorVersion(ASInt32* minor)
{
    ENTER("getMinorVersion");
    *minor = host().minorVersion;
    return kNoErr;
}

AIErr createOutline(AIArtHandle frameHandle, AIArtHandle* outlineGroup)
{
    ENTER("createOutline");
    FakeArt* frame = art(frameHandle);
    // Only a text frame that has a parent can be outlined, since the outline is inserted beside
    // it.
    if (!frame || frame->type != kTextFrameArt || !frame->parent || !outlineGroup)
        return kFakeBadArgument;
    auto group = std::make_unique<FakeArt>();
    group->type = kGroupArt;
    // Only the group is flagged temporary; liveTemporaries counts it until it is disposed.
    group->temporary = true;
    // Each glyph in the recipe is a list of contours: one contour becomes a closed path, several
    // become a compound path of closed paths, all in the frame's style.
    for (const auto& glyph : frame->outlineRecipe) {
        if (glyph.size() == 1) {
            auto path = std::make_unique<FakeArt>();
            path->segments = glyph[0];
            path->closed = true;
            path->style = frame->style;
            group->add(std::move(path));
        } else {
            auto compound = std::make_unique<FakeArt>();
            compound->type = kCompoundPathArt;
            compound->style = frame->style;
            for (const auto& contour : glyph) {
                auto path = std::make_unique<FakeArt>();
                path->segments = contour;
                path->closed = true;
                path->style = frame->style;
                compound->add(std::move(path));
            }
            group->add(std::move(compound));
        }
    }
    *outlineGroup = insertAt(frame->parent, indexInParent(frame) + 1, std::move(group))->handle();
    return kNoErr;
}

AIErr getSwatchList(void*, AISwatchListRef* list)
{
    ENTER("getSwatchList");
    *list = reinterpret_cast<AISwatchListRef>(1);
    return kNoErr;
}

AIErr getSwatchWithColor(AISwatchListRef, const AIColor* color, AISwatchRef* swatch)
{
    ENTER("getSwatchWithColor");
    *swatch = nullptr;
    const auto& swatches = host().swatches;
    // The first swatch with an equal colour wins. Refs are 1-based indices, so a null ref means no
    // match, which still returns kNoErr.
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        if (sameColor(swatches[i].color, *color)) {
            *swatch = reinterpret_cast<AISwatchRef>(i + 1);
            break;
        }
    }
    return kNoErr;
}

AIErr getSwatchName(AISwatchRef swatch, AIUnicodeStringRef* name)
{
    ENTER("getSwatchName");
    // Turns the ref back into its 1-based index and rejects 0 and anything past the end of the
    // list.
    const std::size_t index = reinterpret_cast<std::size_t>(swatch);
    if (index == 0 || index > host().swatches.size())
        return kFakeBadArgument;
    *name = host().newString(host().swatches[index - 1].name);
    return kNoErr;
}

AIErr newRect(AIReal top, AIReal left, AIReal bottom, AIReal right, AIBoolean, AIArtHandle* out)
{
    ENTER("newRect");
    // Needs a current layer; a layer without a group gets one here.
    FakeLayer* layer = host().currentLayer;
    if (!layer || !out)
        return kFakeBadArgument;
    if (!layer->group) {
        layer->group = std::make_unique<FakeArt>();
        layer->group->type = kGroupArt;
    }
    auto rect = std::make_unique<FakeArt>();
    // The corners run top-left, top-right, bottom-right, bottom-left, and the rectangle takes the
    // host's default style.
    rect->segments = FakeHost::corners({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    rect->closed = true;
    rect->style = host().defaultStyle;
    // rectangleRecord links the art to its entry in rectangles, so setPathStyle keeps that entry's
    // style up to date when the art's style changes.
    rect->rectangleRecord = static_cast<int>(host().rectangles.size());
    host().rectangles.push_back({AIRealRect{left, top, right, bottom}, rect->style});
    *out = insertAt(layer->group.get(), 0, std::move(rect))->handle();
    return kNoErr;
}

AIErr getPathStyle(AIArtHandle handle, AIPathStyle* style)
{
    ENTER("getPathStyle");
    FakeArt* a = art(handle);
    if (!a || !style)
        return kFakeBadArgument;
    *style = a->style;
    return kNoErr;
}

AIErr setPathStyle(AIArtHandle handle, const AIPathStyle* style)
{
    ENTER("setPathStyle");
    FakeArt* a = art(handle);
    if (!a || !style)
        return kFakeBadArgument;
    a->style = *style;
    if (a->rectangleRecord >= 0)
        host().rectangles[static_cast<std::size_t>(a->rectangleRecord)].style = *style;
    return kNoErr;
}

FakeArt* pathArt(AIArtHandle handle)
{
    FakeArt* a = art(handle);
    // The path functions accept only path art; any other type gives kFakeBadArgument.
    return a && a->type == kPathArt ? a : nullptr;
}

AIErr hasLength(AIArtHandle handle, AIBoolean* result)
{
    ENTER("hasLength");
    FakeArt* a = pathArt(handle);
    if (!a)
        return kFakeBadArgument;
    bool length = false;
    // A path has length when any anchor or handle differs from the first anchor; an empty path, or
    // one whose points all coincide, has none.
    if (!a->segments.empty()) {
        const AIRealPoint first = a->segments[0].p;
        for (const AIPathSegment& s : a->segments) {
            for (const AIRealPoint& p : {s.p, s.in, s.out}) {
                if (p.h != first.h || p.v != first.v)
                    length = true;
            }
        }
    }
    *result = length;
    return kNoErr;
}

AIErr getPathSelected(AIArtHandle handle, AIBoolean* selected)
{
    ENTER("getPathSelected");
    FakeArt* a = pathArt(handle);
    if (!a)
        return kFakeBadArgument;
    *selected = a->selected;
    return kNoErr;
}

AIErr getPathClosed(AIArtHandle handle, AIBoolean* closed)
{
    ENTER("getPathClosed");
    FakeArt* a = pathArt(handle);
    if (!a)
        return kFakeBadArgument;
    *closed = a->closed;
    return kNoErr;
}

AIErr getPathSegmentCount(AIArtHandle handle, ASInt16* count)
{
    ENTER("getPathSegmentCount");
    FakeArt* a = pathArt(handle);
    if (!a)
        return kFakeBadArgument;
    *count = static_cast<ASInt16>(a->segments.size());
    return kNoErr;
}

AIErr getPathSegments(AIArtHandle handle, ASInt16 index, ASInt16 count, AIPathSegment* segments)
{
    ENTER("getPathSegments");
    FakeArt* a = pathArt(handle);
    // Negatives are ruled out first and the sum is taken in size_t, so index plus count cannot
    // wrap; segments must hold count entries.
    if (!a || index < 0 || count < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > a->segments.size())
        return kFakeBadArgument;
    for (ASInt16 i = 0; i < count; ++i)
        segments[i] = a->segments[static_cast<std::size_t>(index + i)];
    return kNoErr;
}

AIErr getFirstLayer(AILayerHandle* layer)
{
    ENTER("getFirstLayer");
    *layer = host().layers.empty() ? nullptr : host().layers.front()->handle();
    return kNoErr;
}

AIErr getNextLayer(AILayerHandle handle, AILayerHandle* next)
{
    ENTER("getNextLayer");
    FakeLayer* l = layerOf(handle);
    if (!l)
        return kFakeBadArgument;
    *next = nullptr;
    auto& layers = host().layers;
    // The last layer, or one found nowhere but at the end, gets a null next.
    for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
        if (layers[i].get() == l)
            *next = layers[i + 1]->handle();
    }
    return kNoErr;
}

AIErr getLayerVisible(AILayerHandle handle, AIBoolean* visible)
{
    ENTER("getLayerVisible");
    FakeLayer* l = layerOf(handle);
    if (!l)
        return kFakeBadArgument;
    *visible = l->visible;
    return kNoErr;
}

AIErr getLayerEditable(AILayerHandle handle, AIBoolean* editable)
{
    ENTER("getLayerEditable");
    FakeLayer* l = layerOf(handle);
    if (!l)
        return kFakeBadArgument;
    *editable = l->editable;
    return kNoErr;
}

AIErr setLayerEditable(AILayerHandle handle, AIBoolean editable)
{
    ENTER("setLayerEditable");
    FakeLayer* l = layerOf(handle);
    if (!l)
        return kFakeBadArgument;
    // Any non-zero value counts as editable.
    l->editable = editable != 0;
    return kNoErr;
}

AIErr setCurrentLayer(AILayerHandle handle)
{
    ENTER("setCurrentLayer");
    FakeLayer* l = layerOf(handle);
    if (!l)
        return kFakeBadArgument;
    host().currentLayer = l;
    return kNoErr;
}

AIErr getLayerTitle(AILayerHandle handle, AIUnicodeStringRef* title)
{
    ENTER("getLayerTitle");
    FakeLayer* l = layerOf(handle);
    if (!l)
        return kFakeBadArgument;
    *title = host().newString(l->title);
    return kNoErr;
}

AIErr setLayerTitle(AILayerHandle handle, AIUnicodeStringRef title)
{
    ENTER("setLayerTitle");
    FakeLayer* l = layerOf(handle);
    const std::string* text = host().stringOf(title);
    if (!l || !text)
        return kFakeBadArgument;
    l->title = *text;
    return kNoErr;
}

AIErr insertLayer(AILayerHandle reference, ASInt16 paintOrder, AILayerHandle* layer)
{
    ENTER("insertLayer");
    // Only a null reference with kPlaceBelowAll is supported; the new untitled layer is appended
    // at the end of the list and made current.
    if (reference || paintOrder != kPlaceBelowAll || !layer)
        return kFakeBadArgument;
    FakeLayer& added = host().addLayer("");
    host().currentLayer = &added;
    *layer = added.handle();
    return kNoErr;
}

AIErr deleteLayer(AILayerHandle handle)
{
    ENTER("deleteLayer");
    FakeLayer* l = layerOf(handle);
    if (!l)
        return kFakeBadArgument;
    auto& layers = host().layers;
    // The current layer is cleared first so it cannot point at the destroyed layer, then falls
    // back to the first remaining one; erasing the layer also destroys its art.
    if (host().currentLayer == l)
        host().currentLayer = nullptr;
    layers.erase(std::remove_if(layers.begin(), layers.end(), [l](const auto& p) { return p.get() == l; }),
                 layers.end());
    if (!host().currentLayer && !layers.empty())
        host().currentLayer = layers.front().get();
    return kNoErr;
}

AIErr getPageRect(AIRealRect* page)
{
    ENTER("getPageRect");
    *page = host().pageRect;
    return kNoErr;
}

AIErr getDocumentColorModel(ASInt16* model)
{
    ENTER("getDocumentColorModel");
    *model = host().colorModel;
    return kNoErr;
}

AIErr getFirstArtOfLayer(AILayerHandle handle, AIArtHandle* group)
{
    ENTER("getFirstArtOfLayer");
    FakeLayer* l = layerOf(handle);
    if (!l)
        return kFakeBadArgument;
    *group = l->noFirstArt || !l->group ? nullptr : l->group->handle();
    return kNoErr;
}

AIErr getArtFirstChild(AIArtHandle handle, AIArtHandle* child)
{
    ENTER("getArtFirstChild");
    FakeArt* a = art(handle);
    if (!a)
        return kFakeBadArgument;
    *child = a->children.empty() ? nullptr : a->children.front()->handle();
    return kNoErr;
}

AIErr getArtSibling(AIArtHandle handle, AIArtHandle* sibling)
{
    ENTER("getArtSibling");
    FakeArt* a = art(handle);
    if (!a)
        return kFakeBadArgument;
    *sibling = nullptr;
    // Art with no parent gets no sibling.
    if (a->parent) {
        const std::size_t i = indexInParent(a);
        if (i + 1 < a->parent->children.size())
            *sibling = a->parent->children[i + 1]->handle();
    }
    return kNoErr;
}

AIErr getArtType(AIArtHandle handle, ASInt16* type)
{
    ENTER("getArtType");
    FakeArt* a = art(handle);
    if (!a)
        return kFakeBadArgument;
    *type = a->type;
    return kNoErr;
}

AIErr duplicateArt(AIArtHandle handle, ASInt16 paintOrder, AIArtHandle prepHandle, AIArtHandle* copy)
{
    ENTER("duplicateArt");
    FakeArt* a = art(handle);
    FakeArt* prep = art(prepHandle);
    // Only kPlaceBelow relative to art that has a parent is supported; the deep copy goes right
    // after prep and is flagged temporary.
    if (!a || !prep || !prep->parent || paintOrder != kPlaceBelow || !copy)
        return kFakeBadArgument;
    std::unique_ptr<FakeArt> c = a->clone();
    c->temporary = true;
    *copy = insertAt(prep->parent, indexInParent(prep) + 1, std::move(c))->handle();
    return kNoErr;
}

AIErr disposeArt(AIArtHandle handle)
{
    ENTER("disposeArt");
    FakeArt* a = art(handle);
    // Art without a parent cannot be disposed. Erasing the unique_ptr destroys the whole subtree,
    // and its handles stop being live.
    if (!a || !a->parent)
        return kFakeBadArgument;
    auto& siblings = a->parent->children;
    siblings.erase(siblings.begin() + static_cast<long>(indexInParent(a)));
    return kNoErr;
}

AIBoolean artHasFill(AIArtHandle handle)
{
    // These return a boolean rather than an error, so an injected error shows as false.
    if (host().enter("artHasFill"))
        return 0;
    FakeArt* a = art(handle);
    return a && a->style.fillPaint;
}

AIBoolean artHasStroke(AIArtHandle handle)
{
    if (host().enter("artHasStroke"))
        return 0;
    FakeArt* a = art(handle);
    return a && a->style.strokePaint;
}

AIErr getArtBounds(AIArtHandle handle, const void*, ASInt32 options, AIRealRect* bounds)
{
    ENTER("getArtBounds");
    FakeArt* a = art(handle);
    if (!a || !bounds)
        return kFakeBadArgument;
    // boundsOf always reports found; the second argument is ignored.
    boundsOf(a, options, *bounds);
    return kNoErr;
}

AIErr getArtSelected(AIArtHandle handle, AIBoolean* selected)
{
    ENTER("getArtSelected");
    FakeArt* a = art(handle);
    if (!a)
        return kFakeBadArgument;
    *selected = a->selected;
    return kNoErr;
}

AIErr getCustomColorByName(AIUnicodeStringRef name, AICustomColorHandle* color)
{
    ENTER("getCustomColorByName");
    const std::string* text = host().stringOf(name);
    if (!text)
        return kFakeBadArgument;
    for (const auto& c : host().customColors) {
        // Names are matched exactly; an unknown name fails.
        if (c->name == *text) {
            *color = reinterpret_cast<AICustomColorHandle>(c.get());
            return kNoErr;
        }
    }
    return kFakeBadArgument;
}

AIErr getCustomColorDefinition(AICustomColorHandle color, AICustomColorDefinition* definition)
{
    ENTER("getCustomColorDefinition");
    // The handle is compared with the registered records instead of being dereferenced, so an
    // unknown handle fails.
    for (const auto& c : host().customColors) {
        if (reinterpret_cast<AICustomColorHandle>(c.get()) == color) {
            *definition = c->definition;
            return kNoErr;
        }
    }
    return kFakeBadArgument;
}

AIErr setPluginName(SPPluginRef, const char* name)
{
    ENTER("setPluginName");
    host().pluginName = name ? name : "";
    return kNoErr;
}

AIErr addNotifier(SPPluginRef, const char* name, const char* type, AINotifierHandle* notifier)
{
    ENTER("addNotifier");
    host().notifiers.emplace_back(name ? name : "", type ? type : "");
    // Notifier handles are the 1-based count of notifiers registered so far.
    if (notifier)
        *notifier = reinterpret_cast<AINotifierHandle>(host().notifiers.size());
    return kNoErr;
}

void errorAlert(AIErr error)
{
    // Alerts are only recorded, for tests to inspect.
    host().alerts.push_back(error);
}

// Each suite is a table of function pointers, in the order its struct declares them.
const SPBlocksSuite kBlocks{nullptr};
const AIMenuSuite kMenu{addMenuItem, addMenuGroupAsSubMenu, updateMenuItemAutomatically, getItemText};
const AIUnicodeStringSuite kUnicode{fromPlatform, toPlatform, isEmpty, disposeString};
const AIRuntimeSuite kRuntime{getMajorVersion, getMinorVersion};
const AITextFrameSuite kTextFrame{createOutline};
const AISwatchListSuite kSwatchList{getSwatchList, getSwatchWithColor, getSwatchName};
const AIShapeConstructionSuite kShape{newRect};
const AIPathStyleSuite kPathStyle{getPathStyle, setPathStyle};
const AIPathSuite kPath{hasLength, getPathSelected, getPathClosed, getPathSegmentCount, getPathSegments};
const AILayerSuite kLayer{getFirstLayer, getNextLayer, getLayerVisible, getLayerEditable,
                          setLayerEditable, setCurrentLayer, getLayerTitle, setLayerTitle,
                          insertLayer, deleteLayer};
const AIDocumentViewSuite kDocumentView{getPageRect};
const AIDocumentSuite kDocument{getDocumentColorModel};
const AIArtSuite kArt{getFirstArtOfLayer, getArtFirstChild, getArtSibling, getArtType, duplicateArt,
                      disposeArt, artHasFill, artHasStroke, getArtBounds, getArtSelected};
const AICustomColorSuite kCustomColor{getCustomColorByName, getCustomColorDefinition};
const SPPluginsSuite kPlugins{setPluginName};
const AINotifierSuite kNotifier{addNotifier};
const AIUserAlertSuite kAlert{errorAlert};

struct SuiteInfo
{
    const char* name;
    ASInt32 version;
    const void* suite;
};

// acquireSuite looks a suite up here by name and exact version.
const SuiteInfo kSuites[] = {
    {kSPBlocksSuite, kSPBlocksSuiteVersion, &kBlocks},
    {kAIMenuSuite, kAIMenuSuiteVersion, &kMenu},
    {kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion, &kUnicode},
    {kAIRuntimeSuite, kAIRuntimeSuiteVersion, &kRuntime},
    {kAITextFrameSuite, kAITextFrameSuiteVersion, &kTextFrame},
    {kAISwatchListSuite, kAISwatchListSuiteVersion, &kSwatchList},
    {kAIShapeConstructionSuite, kAIShapeConstructionSuiteVersion, &kShape},
    {kAIPathStyleSuite, kAIPathStyleSuiteVersion, &kPathStyle},
    {kAIPathSuite, kAIPathSuiteVersion, &kPath},
    {kAILayerSuite, kAILayerSuiteVersion, &kLayer},
    {kAIDocumentViewSuite, kAIDocumentViewSuiteVersion, &kDocumentView},
    {kAIDocumentSuite, kAIDocumentSuiteVersion, &kDocument},
    {kAIArtSuite, kAIArtSuiteVersion, &kArt},
    {kAICustomColorSuite, kAICustomColorSuiteVersion, &kCustomColor},
    {kSPPluginsSuite, kSPPluginsSuiteVersion, &kPlugins},
    {kAINotifierSuite, kAINotifierSuiteVersion, &kNotifier},
    {kAIUserAlertSuite, kAIUserAlertSuiteVersion, &kAlert},
};

AIErr acquireSuite(const char* name, ASInt32 version, const void** suite)
{
    ENTER("acquireSuite");
    *suite = nullptr;
    const std::string n = name ? name : "";
    // A suite removed by removeSuite is reported missing before the table is searched.
    if (host().removedSuites.count(n))
        return kFakeSuiteNotFound;
    for (const SuiteInfo& info : kSuites) {
        if (n == info.name && version == info.version) {
            *suite = info.suite;
            // Acquisitions are counted per name so tests can compare them with releases.
            ++host().acquired[n];
            return kNoErr;
        }
    }
    return kFakeSuiteNotFound;
}

AIErr releaseSuite(const char* name, ASInt32)
{
    // Releases are counted by name without going through enter, so no failure can be injected
    // here; the version is ignored.
    ++host().released[name ? name : ""];
    return kNoErr;
}

} // namespace

FakeArt::FakeArt()
{
    liveArts().insert(this);
}

FakeArt::~FakeArt()
{
    liveArts().erase(this);
}

FakeArt* FakeArt::add(std::unique_ptr<FakeArt> child)
{
    // Appends at the end and sets the child's parent.
    return insertAt(this, children.size(), std::move(child));
}

std::unique_ptr<FakeArt> FakeArt::clone() const
{
    // Deep copy of the subtree: the copied children get their parent through add, and
    // rectangleRecord is not copied.
    auto c = std::make_unique<FakeArt>();
    c->type = type;
    c->segments = segments;
    c->closed = closed;
    c->selected = selected;
    c->style = style;
    c->boundsOverride = boundsOverride;
    c->frameBox = frameBox;
    c->outlineRecipe = outlineRecipe;
    c->temporary = temporary;
    for (const auto& child : children)
        c->add(child->clone());
    return c;
}

bool FakeArt::sameAs(const FakeArt& o) const
{
    // Type, flags, style, frame box and segments must match exactly and the children recursively,
    // while the outline recipe is compared only by its number of glyphs; temporary and the bounds
    // overrides are not compared.
    if (type != o.type || closed != o.closed || selected != o.selected || !sameStyle(style, o.style)
        || !sameRect(frameBox, o.frameBox) || segments.size() != o.segments.size()
        || children.size() != o.children.size() || outlineRecipe.size() != o.outlineRecipe.size())
        return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!sameSegment(segments[i], o.segments[i]))
            return false;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->sameAs(*o.children[i]))
            return false;
    }
    return true;
}

FakeHost::FakeHost()
{
    // Hosts nest: the new one becomes current and the destructor restores the previous one, so
    // hosts must end in reverse order of creation.
    m_previous = g_current;
    g_current = this;
    m_basic.acquireSuite = acquireSuite;
    m_basic.releaseSuite = releaseSuite;
    // The default style for new rectangles is a black RGB fill with the stroke painted.
    defaultStyle = rgbFill(0, 0, 0);
    defaultStyle.strokePaint = 1;
}

FakeHost::~FakeHost()
{
    // Layers, and with them all their art, are destroyed while this host is still current; strings
    // the plugin never disposed are freed here.
    layers.clear();
    for (std::string* s : m_strings)
        delete s;
    g_current = m_previous;
}

FakeHost* FakeHost::current()
{
    return g_current;
}

SPBasicSuite* FakeHost::basicSuite()
{
    return &m_basic;
}

FakeLayer& FakeHost::addLayer(const std::string& title, bool visible, bool editable)
{
    auto layer = std::make_unique<FakeLayer>();
    layer->title = title;
    layer->visible = visible;
    layer->editable = editable;
    layer->group = std::make_unique<FakeArt>();
    layer->group->type = kGroupArt;
    layers.push_back(std::move(layer));
    // The first layer added becomes current.
    if (!currentLayer)
        currentLayer = layers.back().get();
    return *layers.back();
}

AICustomColorHandle FakeHost::addCustomColor(const std::string& name, const AICustomColorDefinition& definition)
{
    // Custom colour handles are the addresses of the records, which do not move because each
    // record is allocated on its own.
    customColors.push_back(std::make_unique<CustomColor>(CustomColor{name, definition}));
    return reinterpret_cast<AICustomColorHandle>(customColors.back().get());
}

void FakeHost::setDefaultFillKind(ASInt16 kind)
{
    AIColor& c = defaultStyle.fillColor;
    // The colour is zeroed before its kind is set, so only the fields of that kind can be
    // non-zero; a custom kind points at the first custom colour, or at null when none is
    // registered.
    std::memset(&c, 0, sizeof c);
    c.kind = kind;
    if (kind == kAICustomColor) {
        c.c.c.color = customColors.empty() ? nullptr : reinterpret_cast<AICustomColorHandle>(customColors[0].get());
        c.c.c.tint = 0;
    }
    defaultStyle.fillPaint = 1;
    defaultStyle.strokePaint = 1;
}

std::vector<AIPathSegment> FakeHost::corners(const std::vector<AIRealPoint>& points)
{
    std::vector<AIPathSegment> segments;
    for (const AIRealPoint& p : points)
        segments.push_back(AIPathSegment{p, p, p, 1});
    return segments;
}

FakeArt* FakeHost::addPath(FakeArt* parent, std::vector<AIPathSegment> segments, bool closed,
                           const AIPathStyle& style)
{
    auto path = std::make_unique<FakeArt>();
    path->type = kPathArt;
    path->segments = std::move(segments);
    path->closed = closed;
    path->style = style;
    return parent->add(std::move(path));
}

FakeArt* FakeHost::addGroup(FakeArt* parent, ASInt16 type)
{
    auto group = std::make_unique<FakeArt>();
    group->type = type;
    return parent->add(std::move(group));
}

FakeArt* FakeHost::addTextFrame(FakeArt* parent, const AIRealRect& frame,
                                std::vector<std::vector<std::vector<AIPathSegment>>> glyphs,
                                const AIPathStyle& style)
{
    auto text = std::make_unique<FakeArt>();
    text->type = kTextFrameArt;
    text->frameBox = frame;
    text->outlineRecipe = std::move(glyphs);
    text->style = style;
    return parent->add(std::move(text));
}

AIPathStyle FakeHost::rgbFill(AIReal r, AIReal g, AIReal b)
{
    AIPathStyle s;
    // Zeroing leaves the stroke unpainted and every field not set below at zero.
    std::memset(&s, 0, sizeof s);
    s.fillPaint = 1;
    s.fillColor.kind = kAIThreeColor;
    s.fillColor.c.rgb = AIThreeColorStyle{r, g, b};
    return s;
}

AIPathStyle FakeHost::cmykFill(AIReal c, AIReal m, AIReal y, AIReal k)
{
    AIPathStyle s;
    std::memset(&s, 0, sizeof s);
    s.fillPaint = 1;
    s.fillColor.kind = kAIFourColor;
    s.fillColor.c.f = AIFourColorStyle{c, m, y, k};
    return s;
}

AIPathStyle FakeHost::grayFill(AIReal gray)
{
    AIPathStyle s;
    std::memset(&s, 0, sizeof s);
    s.fillPaint = 1;
    s.fillColor.kind = kAIGrayColor;
    s.fillColor.c.g = AIGrayColorStyle{gray};
    return s;
}

AIPathStyle FakeHost::noFill()
{
    AIPathStyle s;
    std::memset(&s, 0, sizeof s);
    // A zeroed style paints neither fill nor stroke.
    return s;
}

int FakeHost::liveTemporaries() const
{
    int count = 0;
    // The registry is shared, so this counts temporary art of every host, including art cloned
    // into snapshots.
    for (const FakeArt* a : liveArts()) {
        if (a->temporary)
            ++count;
    }
    return count;
}

FakeHost::MenuItem* FakeHost::menuItemWithText(const std::string& text)
{
    // The first item whose text matches exactly is returned; null when none does.
    for (auto& item : menuItems) {
        if (item->text == text)
            return item.get();
    }
    return nullptr;
}

void FakeHost::failCall(const std::string& function, int nth, AIErr code)
{
    // nth counts calls of that function from 1, and 0 matches every call; injections are tried in
    // the order they were added.
    m_injections[function].push_back({nth, code, false});
}

void FakeHost::throwOnCall(const std::string& function, int nth)
{
    m_injections[function].push_back({nth, 0, true});
}

void FakeHost::removeSuite(const std::string& name)
{
    removedSuites.insert(name);
}

AIErr FakeHost::enter(const char* function)
{
    // Every call is counted, with or without injections. The first injection whose nth is 0 or
    // equals the count applies: failCall("newRect", 2, e) lets the first newRect succeed, returns
    // e from the second and lets the third succeed again.
    const int count = ++callCounts[function];
    const auto found = m_injections.find(function);
    if (found == m_injections.end())
        return kNoErr;
    for (const Injection& injection : found->second) {
        if (injection.nth == 0 || injection.nth == count) {
            // A raising injection throws std::runtime_error out of the suite function into the
            // calling plugin.
            if (injection.raise)
                throw std::runtime_error(std::string("injected failure of ") + function);
            return injection.code;
        }
    }
    return kNoErr;
}

bool FakeHost::isLive(const FakeArt* a) const
{
    return liveArts().count(a) != 0;
}

bool FakeHost::isLayer(const FakeLayer* layer) const
{
    for (const auto& l : layers) {
        if (l.get() == layer)
            return true;
    }
    return false;
}

AIUnicodeStringRef FakeHost::newString(const std::string& text)
{
    // The ref is the address of a heap string, and the set records which refs are still valid.
    std::string* s = new std::string(text);
    m_strings.insert(s);
    return reinterpret_cast<AIUnicodeStringRef>(s);
}

const std::string* FakeHost::stringOf(AIUnicodeStringRef s) const
{
    std::string* p = reinterpret_cast<std::string*>(s);
    // Unknown or disposed refs give null, which the suite functions turn into kFakeBadArgument.
    return m_strings.count(p) ? p : nullptr;
}

bool FakeHost::disposeString(AIUnicodeStringRef s)
{
    std::string* p = reinterpret_cast<std::string*>(s);
    if (!m_strings.erase(p))
        return false;
    delete p;
    return true;
}

AIErr FakeHost::send(PluginMainFunc entry, const char* caller, const char* selector)
{
    // The plugin's globals go out with each message and are read back afterwards, so whatever the
    // plugin stores there carries over to the next message.
    SPInterfaceMessage message{{pluginRef, globals, basicSuite()}};
    const AIErr error = entry(caller, selector, &message);
    globals = message.d.globals;
    return error;
}

AIErr FakeHost::startup(PluginMainFunc entry)
{
    return send(entry, kSPInterfaceCaller, kSPStartupSelector);
}

AIErr FakeHost::shutdown(PluginMainFunc entry)
{
    return send(entry, kSPInterfaceCaller, kSPShutdownSelector);
}

AIErr FakeHost::reload(PluginMainFunc entry)
{
    return send(entry, kSPAccessCaller, kSPReloadSelector);
}

AIErr FakeHost::notify(PluginMainFunc entry)
{
    // Notifications always announce the application start, with a null notifier handle.
    AINotifierMessage message{{pluginRef, globals, basicSuite()}, nullptr, kAIApplicationStartedNotifier};
    const AIErr error = entry(kCallerAINotify, kSelectorAINotify, &message);
    globals = message.d.globals;
    return error;
}

AIErr FakeHost::menuGo(PluginMainFunc entry, AIMenuItemHandle item)
{
    AIMenuMessage message{{pluginRef, globals, basicSuite()}, item};
    const AIErr error = entry(kCallerAIMenu, kSelectorAIGoMenuItem, &message);
    globals = message.d.globals;
    return error;
}

bool FakeHost::Snapshot::operator==(const Snapshot& other) const
{
    // Layers are compared by position and the current layer by index, -1 meaning none.
    if (currentLayer != other.currentLayer || layers.size() != other.layers.size())
        return false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Layer& a = layers[i];
        const Layer& b = other.layers[i];
        // A layer with a group never matches one without.
        if (a.title != b.title || a.visible != b.visible || a.editable != b.editable
            || a.noFirstArt != b.noFirstArt || !a.group != !b.group)
            return false;
        if (a.group && !a.group->sameAs(*b.group))
            return false;
    }
    return true;
}

FakeHost::Snapshot FakeHost::snapshot() const
{
    Snapshot s;
    for (const auto& l : layers)
        s.layers.push_back({l->title, l->visible, l->editable, l->noFirstArt, l->group ? l->group->clone() : nullptr});
    s.currentLayer = currentLayerIndex();
    return s;
}

int FakeHost::currentLayerIndex() const
{
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].get() == currentLayer)
            return static_cast<int>(i);
    }
    // -1 when there is no current layer or it is not in the list.
    return -1;
}
