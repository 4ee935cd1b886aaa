// Arbitrary bytes as a Windows program file: the version reader gives none or 0 to 65535.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QBuffer>

#include "platform/peversion.h"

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
    if (read < 0 || read > qint64(size))
        std::abort();
    return 0;
}
