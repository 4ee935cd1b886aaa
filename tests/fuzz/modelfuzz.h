#pragma once

// What the fuzz targets of the file readers share: the Qt set-up and the properties every
// result must have. A violated property calls abort().

#include "../model/treedump.h"
#include "model/document.h"
#include "model/inputguard.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace modelfuzz {

// True in the regression runner, which replays every committed input once; false under the
// fuzzer, where a target may leave its costliest checks to a share of the inputs.
#ifdef ZOLVANE_FUZZ_REPLAY
constexpr bool kReplay = true;
#else
constexpr bool kReplay = false;
#endif

inline void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// A QCoreApplication for the whole run, the program's categories off, Qt's warnings dropped.
inline void initQt()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    qInstallMessageHandler(quietMessages);
}

// LLVMFuzzerInitialize of every target: Qt set up, then one seed through the target, so that
// Qt's lazy statics exist before the first input and do not show up as leaks.
inline int initialize(const char* seed)
{
    initQt();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed), std::strlen(seed));
    return 0;
}

inline void check(bool property)
{
    if (!property)
        std::abort();
}

// The job file of doc, written to a buffer, loads into a fresh Document.
inline void checkJobFileRoundTrip(const Document& doc)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter out(&buffer);
        doc.WriteXml(out);
    }
    QXmlStreamReader in(QString::fromUtf8(bytes));
    Document loaded;
    check(loaded.LoadFromStream(in));
}

} // namespace modelfuzz
