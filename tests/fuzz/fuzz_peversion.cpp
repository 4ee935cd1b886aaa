// Arbitrary bytes as a Windows program file: the version reader gives none or 0 to 65535, and
// what it reads is bounded by the headers it walks, not by the file's size. Its reads may overlap
// in a short file, so the total may exceed the file's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QBuffer>

#include "platform/peversion.h"

namespace {
// DOS and PE headers, the largest optional header, 96 section entries, three directory levels of
// 4096 entries each, the data entry and the fixed version block.
constexpr qint64 kMaxBytesRead = 0x40 + 24 + 0xFFFF + 96 * 40 + 3 * (16 + 4096 * 8) + 16 + 92;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), int(size));
    if (!buffer.open(QIODevice::ReadOnly))
        std::abort();
    qint64 read = 0;
    const int version = peProductMajorVersion(&buffer, &read);
    if (version < -1 || version > 65535)
        std::abort();
    if (read < 0 || read > kMaxBytesRead)
        std::abort();
    return 0;
}
