#include "output/jobdump.h"

#include "model/document.h"
#include "output/pipe.h"

QByteArray generateAndDrain(Document& document, bool escapeSettings, QString* message)
{
    Pipe pipe;
    pipe.escapeSettings = escapeSettings;
    const QString result = document.GenerateJob(&pipe);
    if (message)
        *message = result;
    pipe.setFinished();
    QByteArray out;
    while (!(pipe.isFinished() && pipe.isEmpty()))
        pipe.pop(&out, 10000000);
    return out;
}
