// Plotter answers: the input is cut into reads of at most 999 bytes, each handled as one answer
// of the query dialogue by the same plotter.
#include "output/usb/plotter.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Plotter plotter;
    Plotter::QueryFlags flags;
    size_t offset = 0;
    do {
        const size_t chunk = std::min<size_t>(999, size - offset);
        char buffer[1000];
        std::memset(buffer, 0, sizeof buffer);
        if (chunk)
            std::memcpy(buffer, data + offset, chunk);
        offset += chunk;

        const QString answer = Plotter::answerText(buffer, int(chunk));
        check(!answer.contains(QLatin1Char('\r')) && !answer.contains(QLatin1Char('\n')));
        check(answer == answer.trimmed());
        check(answer.size() <= int(chunk));

        const QString nameBefore = plotter.deviceName();
        const bool done = plotter.takeAnswer(answer, flags);
        check(!done || (flags.model && flags.settings));
        check(plotter.mediaType() >= 0 && plotter.mediaType() <= 2);
        check(plotter.settingsKnown() == flags.settings);
        // Only well-formed reports are taken: no negative value is ever held.
        check(plotter.speed() >= 0 && plotter.force() >= 0 && plotter.offset() >= 0
              && plotter.quality() >= 0);
        if (!answer.startsWith(QLatin1String("OR4")))
            check(plotter.deviceName() == nameBefore);
    } while (offset < size);
    return 0;
}
