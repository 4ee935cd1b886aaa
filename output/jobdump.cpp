#include "output/jobdump.h"

#include "model/document.h"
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
    QByteArray out;
    const qint64 total = pipe.pendingBytes();
    if (total < qint64(std::numeric_limits<int>::max()))
        out.reserve(int(total));
    while (!(pipe.isFinished() && pipe.isEmpty()))
        pipe.pop(&out, 10000000);
    return out;
}
