/*
 * Runs generation synchronously into a local Pipe and pops everything into one byte array, as the
 * sending thread would; drainPipe can also report the pop count.
 */
#include "output/jobdump.h"

#include "model/document.h"
#include "output/blockmemory.h"
#include "output/pipe.h"

#include <limits>

QByteArray generateAndDrain(Document& document, bool escapeSettings, QString* message)
{
    Pipe pipe;
    pipe.escapeSettings = escapeSettings;
    const QString result = document.GenerateJob(&pipe);
    if (message)
        *message = result;
    pipe.setFinished();
    return drainPipe(pipe);
}

QByteArray drainPipe(Pipe& pipe, qint64* pops)
{
    QByteArray out;
    const qint64 total = pipe.pendingBytes();
    // Reserves only when the pending size fits in an int; larger totals grow as they are popped.
    if (total < qint64(std::numeric_limits<int>::max())) {
        out.reserve(int(total));
        adviseHugePages(out.data(), size_t(out.capacity()));
    }
    qint64 count = 0;
    // Ends only when the Pipe is finished and empty.
    while (!(pipe.isFinished() && pipe.isEmpty())) {
        pipe.pop(&out, 10000000);
        ++count;
    }
    if (pops)
        *pops = count;
    return out;
}
