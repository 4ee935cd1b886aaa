/*
 * Defines the global suite pointers and the table that pairs each pointer with its suite name and
 * version. Each entry stores the address of its pointer, so the base class can write the acquired
 * suite straight into it; until then every pointer here is null. The helpers below turn host calls
 * into plain results, mapping any error to empty text, a null handle or type 0. A failed query
 * therefore simply ends a walking loop.
 */
#include "plugin/suites.h"

const SPBlocksSuite* sSPBlocks = nullptr;
const AIMenuSuite* sAIMenu = nullptr;
const AIRuntimeSuite* sAIRuntime = nullptr;
const AITextFrameSuite* sAITextFrame = nullptr;
const AISwatchListSuite* sAISwatchList = nullptr;
const AIShapeConstructionSuite* sAIShapeConstruction = nullptr;
const AIPathStyleSuite* sAIPathStyle = nullptr;
const AIPathSuite* sAIPath = nullptr;
const AILayerSuite* sAILayer = nullptr;
const AIDocumentViewSuite* sAIDocumentView = nullptr;
const AIDocumentSuite* sAIDocument = nullptr;
const AIArtSuite* sAIArt = nullptr;
const AICustomColorSuite* sAICustomColor = nullptr;

// The cast lets pointers to different suite types share one table entry type.
#define ZV_SUITE(name, version, pointer) {name, version, reinterpret_cast<const void**>(&pointer)}

const PluginSuiteEntry kMenuPlaySuites[] = {
    ZV_SUITE(kSPBlocksSuite, kSPBlocksSuiteVersion, sSPBlocks),
    ZV_SUITE(kAIMenuSuite, kAIMenuSuiteVersion, sAIMenu),
    ZV_SUITE(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion, sAIUnicodeString),
    ZV_SUITE(kAIRuntimeSuite, kAIRuntimeSuiteVersion, sAIRuntime),
    ZV_SUITE(kAITextFrameSuite, kAITextFrameSuiteVersion, sAITextFrame),
    ZV_SUITE(kAISwatchListSuite, kAISwatchListSuiteVersion, sAISwatchList),
    ZV_SUITE(kAIShapeConstructionSuite, kAIShapeConstructionSuiteVersion, sAIShapeConstruction),
    ZV_SUITE(kAIPathStyleSuite, kAIPathStyleSuiteVersion, sAIPathStyle),
    ZV_SUITE(kAIPathSuite, kAIPathSuiteVersion, sAIPath),
    ZV_SUITE(kAILayerSuite, kAILayerSuiteVersion, sAILayer),
    ZV_SUITE(kAIDocumentViewSuite, kAIDocumentViewSuiteVersion, sAIDocumentView),
    ZV_SUITE(kAIDocumentSuite, kAIDocumentSuiteVersion, sAIDocument),
    ZV_SUITE(kAIArtSuite, kAIArtSuiteVersion, sAIArt),
    ZV_SUITE(kAICustomColorSuite, kAICustomColorSuiteVersion, sAICustomColor),
};

const std::size_t kMenuPlaySuiteCount = sizeof kMenuPlaySuites / sizeof kMenuPlaySuites[0];

void hostStringText(AIUnicodeStringRef s, char* buffer, std::size_t size)
{
    if (size == 0)
        return;
    // Emptied first, so a null string or a missing string suite yields "".
    buffer[0] = '\0';
    if (!s || !sAIUnicodeString)
        return;
    // The conversion takes an ASInt32 size, so larger buffers are clamped to 0x7FFFFFFF.
    const ASInt32 limit = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<ASInt32>(size);
    if (sAIUnicodeString->toPlatform(s, buffer, limit) != kNoErr)
        buffer[0] = '\0';
    // The last byte is forced to NUL so the text ends even when the conversion filled the whole
    // buffer.
    buffer[size - 1] = '\0';
}

AILayerHandle FirstLayer()
{
    AILayerHandle layer = nullptr;
    return sAILayer->getFirstLayer(&layer) == kNoErr ? layer : nullptr;
}

AILayerHandle NextLayer(AILayerHandle layer)
{
    AILayerHandle next = nullptr;
    // An error in the middle of a walk ends it, so the remaining layers are not visited.
    return sAILayer->getNextLayer(layer, &next) == kNoErr ? next : nullptr;
}

AIArtHandle FirstChildArt(AIArtHandle art)
{
    AIArtHandle child = nullptr;
    return sAIArt->getArtFirstChild(art, &child) == kNoErr ? child : nullptr;
}

AIArtHandle NextSiblingArt(AIArtHandle art)
{
    AIArtHandle next = nullptr;
    return sAIArt->getArtSibling(art, &next) == kNoErr ? next : nullptr;
}

ASInt16 ArtType(AIArtHandle art)
{
    ASInt16 type = 0;
    return sAIArt->getArtType(art, &type) == kNoErr ? type : ASInt16(0);
}
