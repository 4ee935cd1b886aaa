#pragma once

#include <QByteArray>
#include <QString>

class Document;
class Pipe;

// Generates the whole job into a local Pipe and drains it into one array, as the sender would
// receive it. message gets the generation's message (empty unless the job was refused).
QByteArray generateAndDrain(Document& document, bool escapeSettings, QString* message);

// Drains a finished Pipe into one array with the sender's pop limit; pops (when given) gets the
// number of pops.
QByteArray drainPipe(Pipe& pipe, qint64* pops = nullptr);
