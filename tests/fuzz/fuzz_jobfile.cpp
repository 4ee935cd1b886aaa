// Job file: LoadFromStream on the bytes decoded as UTF-8; no file is written.
#include "modelfuzz.h"

#include <QXmlStreamReader>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

const char kSeed[] = "<?xml version='1.0' encoding='UTF-8'?>\n<ZolvaneData><Configuration><Settings>"
                     "<Copies Count=\"3\"/></Settings></Configuration><Data><Layers><Layer Name=\"L\">"
                     "<Object><SubPath><Node P3X=\"5\" P3Y=\"5\" IsLine=\"1\"/></SubPath></Object></Layer>"
                     "</Layers></Data></ZolvaneData>\n";

bool within(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    stream.setCodec("UTF-8");
    QXmlStreamReader xml(stream.readAll());
    Document doc;
    if (!doc.LoadFromStream(xml))
        return 0;

    using modelfuzz::check;
    check(allCoordinatesWithin(doc, InputGuard::kMaxLength));
    check(within(doc._copiesCount, 1, 1000) && within(doc._copiesHorz, 1, 1000) && within(doc._copiesVert, 1, 1000));
    check(within(doc._segmentHeight, 100, 10000));
    check(within(doc._positionRight, 0, 10000) && within(doc._positionBottom, 0, 10000));
    check(within(doc._horzDistance, 0, 10000) && within(doc._vertDistance, 0, 10000));
    check(within(doc._extraspace, 0, 10000) && within(doc._gridDistance, 0, 10000));
    check(within(doc._materialWidth, 0, 10000) && within(doc._materialHeight, 0, 1000000));
    check(within(doc._jobWidth, 0, 10000) && within(doc._jobHeight, 0, 10000));
    check(within(doc._overcutAngle, 0, 179));
    check(doc._overcutDistance >= 0.0 && doc._overcutDistance <= 1000.0);
    check(std::isfinite(doc._jobWidthPercent) && std::isfinite(doc._jobHeightPercent));
    modelfuzz::checkJobFileRoundTrip(doc);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return modelfuzz::initialize(kSeed);
}
