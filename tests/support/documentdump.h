#pragma once

#include <QString>

class Document;

// Every value a job file or an import sets, one per line: the settings, the derived sizes, the
// detected marks, the colour list and the whole tree with all four points of every node. Reals
// with 17 significant digits, so two dumps are equal only when the values are equal bit for bit.
QString dumpDocument(const Document& doc);

// The dump with every UID replaced by "uid<N>", numbered in the order of first appearance: an
// import makes new UIDs on every run.
QString numberUids(const QString& dump);
