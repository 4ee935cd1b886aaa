#pragma once

#include <QByteArray>
#include <QString>

class Document;

// Generates the whole job into a local Pipe and drains it into one array, as the sender would
// receive it. message gets the generation's message (empty unless the job was refused).
QByteArray generateAndDrain(Document& document, bool escapeSettings, QString* message);
