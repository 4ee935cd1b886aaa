// Transfer text: the bytes go through the line preparation of cut mode, then ReadTransferText.
// Every result has its coordinates bounded and no empty sub-path. The job-file round trip of
// the result costs up to four times the read: under the fuzzer it runs for one input in
// kRoundTripShare, chosen by a hash of the input; the regression runner runs it for every input.
#include "modelfuzz.h"

#include "model/transfertext.h"
#include "model/zvlayer.h"
#include "model/zvobject.h"
#include "model/zvsubpath.h"

#include <cstddef>
#include <cstdint>

namespace {

// Coordinates are clamped when read; the move to the origin (by a box that the curve sampling
// and the mark line width may widen) can at most add the clamp once more.
constexpr double kBound = 3.0 * InputGuard::kMaxLength + 10000.0;

constexpr unsigned kRoundTripShare = 16;

// FNV-1a of the input: the same input always makes the same choice.
unsigned inputHash(const uint8_t* data, size_t size)
{
    unsigned h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

const char kSeed[] = "ZVEbene\r\nEbene 1\r\nZVObjekt\r\nZVAuswahl\r\nnein\r\nZVKoordinaten\r\n"
                     "0.000 10.000 10.000 0.000\r\nZVFuellfarbe\r\nunbenannt\r\nRGB\r\n255 0 0\r\n"
                     "ZVStart\r\nZVGeschlossen\r\nja\r\nC 0 0 0 0 0 0\r\nC 10 0 10 0 10 0\r\nZVEnde\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList lines = prepareTransferLines(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    Document doc;
    doc.ReadTransferText(lines);

    modelfuzz::check(allCoordinatesWithin(doc, kBound));
    for (const ZVLayer* layer : doc._layers)
        for (const ZVObject* object : layer->objects())
            for (const ZVSubPath* subPath : object->subPaths())
                modelfuzz::check(!subPath->nodes().isEmpty());
    modelfuzz::check(doc._naturalWidth >= 0 && doc._naturalHeight >= 0);
    if (modelfuzz::kReplay || inputHash(data, size) % kRoundTripShare == 0)
        modelfuzz::checkJobFileRoundTrip(doc);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return modelfuzz::initialize(kSeed);
}
