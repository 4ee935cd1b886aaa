#pragma once

// The transfer file: the visible artwork of the current document as text lines for the
// program ("orbek.zvj" in the temporary folder).

#include <cstddef>
#include <string>

#include "platform/aisdk/aitypes.h"
#include "plugin/handoffproblem.h"

// Collects the file's bytes and hands them to the OS in large pieces; remembers a failure.
class TransferOutput
{
public:
    explicit TransferOutput(int fd);
    ~TransferOutput();
    TransferOutput(const TransferOutput&) = delete;
    TransferOutput& operator=(const TransferOutput&) = delete;

    // One line, CR LF appended.
    void line(const char* text, std::size_t length);
    void line(const char* text);
    void line(const std::string& text) { line(text.data(), text.size()); }
    // Flushes and closes; false when any write or the close failed.
    bool finish();
    // errno of the first failed write or close (0 when the OS gave none).
    int error() const { return m_error; }

private:
    void flush();
    void failed();

    int m_fd;
    bool m_ok = true;
    int m_error = 0;
    std::string m_buffer;
};

// Path of the transfer file: the temporary folder (the program's rule, see tempfolder.h)
// followed by "/orbek.zvj".
std::string TransferFilePath();

// Writes the transfer file for the current document. False, with no file touched and no
// problem set, when the document has no layer; false with *problem set when the temporary
// folder cannot be used, the old file cannot be removed or the new one cannot be created or
// written (a partly written file is removed).
bool WriteTransferFile(HandOffProblem* problem = nullptr);

// A name as one line of the file: line breaks become blanks.
void KeepOnOneLine(char* name);

// Writes the records of the children of parent. Always 0.
int WriteLayerArt(AIArtHandle parent, TransferOutput& out);

// One record of path: the sub-path lines, with withHeader first the object header (box of
// boxArt, fill of styleArt). 0 when written, -1 when skipped.
int WritePathRecord(AIArtHandle path, AIArtHandle boxArt, AIArtHandle styleArt, TransferOutput& out,
                    bool withHeader);

// Number formats of the file (independent of the C locale).
std::string FormatMillimetres(AIReal points); // "%.3f" of points / 2.834645
int ColorComponent(AIReal value, int scale);    // value * scale + 0.4999, truncated
