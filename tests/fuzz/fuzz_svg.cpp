// SVG: ReadSvg on the bytes decoded as UTF-8.
#include "modelfuzz.h"

#include "../model/svgdomwalk.h"
#include "../support/documentdump.h"

#include <cstddef>
#include <cstdint>

namespace {

// Pairs and the current point are clamped when read; the move to the origin can at most add
// the clamp once more (and one sampling step of the box refinement).
constexpr double kBound = 2.0 * InputGuard::kMaxLength + 10000.0;

const char kSeed[] = "<svg><g><path style=\"fill:#ff0000\" d=\"M 0,0 H 50 V 20 h -50 z\"/></g></svg>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    Document doc;
    doc.ReadSvg(text);
    modelfuzz::check(allCoordinatesWithin(doc, kBound));
    modelfuzz::check(doc._naturalWidth >= 0 && doc._naturalHeight >= 0);

    // The paths collected during the depth scan are those of the DOM walk.
    Document reference;
    readSvgThroughDom(reference, text);
    modelfuzz::check(numberUids(dumpDocument(doc)) == numberUids(dumpDocument(reference)));
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return modelfuzz::initialize(kSeed);
}
