// Job file: LoadFromStream on the bytes decoded as UTF-8; LoadFromFile on the same bytes as a
// file, which must give what the whole decoded file text gives.
#include "modelfuzz.h"

#include <QFile>
#include <QTemporaryDir>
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

// LoadFromFile reads the file in pieces: same result, message, tree and settings as the reader
// on the whole text decoded from the file.
void checkFileReadsAsWholeText(const QByteArray& bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    QFile out(path);
    modelfuzz::check(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size());
    out.close();

    Document whole;
    QString wholeError;
    bool wholeOk = false;
    {
        QFile in(path);
        modelfuzz::check(in.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream stream(&in);
        stream.setCodec("UTF-8");
        QXmlStreamReader xml(stream.readAll());
        wholeOk = whole.LoadFromStream(xml, &wholeError);
    }
    Document doc;
    QString error;
    modelfuzz::check(doc.LoadFromFile(path, &error) == wholeOk);
    modelfuzz::check(error == wholeError);
    modelfuzz::check(dumpTree(doc) == dumpTree(whole));
    modelfuzz::check(doc._colors.size() == whole._colors.size() && doc._copiesCount == whole._copiesCount
                     && doc._jobWidth == whole._jobWidth && doc._naturalWidth == whole._naturalWidth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    checkFileReadsAsWholeText(bytes);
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
