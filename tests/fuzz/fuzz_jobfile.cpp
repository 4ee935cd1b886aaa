// Job file. The first byte chooses a piece size of 1 to 64 characters (1 + byte % 64); the rest
// is the file. Its bytes, decoded as UTF-8, go through LoadFromStream; as a file they are read
// piece by piece at that size, which must give what the whole decoded file text gives (its document
// type judged first).
#include "modelfuzz.h"

#include "model/inputguard.h"
#include "model/jobfileread.h"
#include "platform/files.h"
#include "support/documentdump.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

const char kSeed[] = "@<?xml version='1.0' encoding='UTF-8'?>\n<ZolvaneData><Configuration><Settings>"
                     "<Copies Count=\"3\"/></Settings></Configuration><Data><Layers><Layer Name=\"L\">"
                     "<Object><SubPath><Node P3X=\"5\" P3Y=\"5\" IsLine=\"1\"/></SubPath></Object></Layer>"
                     "</Layers></Data></ZolvaneData>\n";

bool within(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// The file read in pieces of pieceChars characters: same result, message, Document and
// DataChanged signals as the reader on the whole text decoded from the file.
void checkFileReadsAsWholeText(const QByteArray& bytes, int pieceChars)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    QFile out(path);
    modelfuzz::check(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size());
    out.close();

    Document whole;
    int wholeChanged = 0;
    QObject::connect(&whole, &Document::DataChanged, [&] { ++wholeChanged; });
    QString wholeError;
    bool wholeOk = false;
    {
        QFile in(path);
        modelfuzz::check(in.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream stream(&in);
        stream.setCodec("UTF-8");
        // A file's document type is judged before any parser reads it.
        const QString text = stream.readAll();
        const InputGuard::EntityCheck check = InputGuard::checkEntities(text);
        if (bytes.isEmpty()) {
            wholeError = fileEmptyReason();   // said before any parser reads it
        } else if (check.verdict != InputGuard::EntityCheck::Fine) {
            wholeError = InputGuard::xmlErrorText(check.line, check.column, check.reason());
        } else {
            QXmlStreamReader xml(text);
            wholeOk = whole.LoadFromStream(xml, &wholeError);
        }
    }
    Document doc;
    int changed = 0;
    QObject::connect(&doc, &Document::DataChanged, [&] { ++changed; });
    QString error;
    modelfuzz::check(loadJobFile(doc, path, &error, pieceChars) == wholeOk);
    modelfuzz::check(error == wholeError);
    modelfuzz::check(changed == wholeChanged);
    // UIDs that a load makes up (and the new Documents' own) differ from run to run.
    modelfuzz::check(numberUids(dumpDocument(doc)) == numberUids(dumpDocument(whole)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size) - 1);
    checkFileReadsAsWholeText(bytes, 1 + data[0] % 64);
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
