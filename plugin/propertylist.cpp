/*
 * Builds, once, the 106-byte property list: a two-byte resource version, a list version, a
 * property count of four, then four properties. Each property has a vendor code, key, id 0, data
 * length and data. Writer appends little-endian bytes at a running position without a bounds
 * check. The header takes 10 bytes and each property header 16, plus data of 4, 4, 12 and 12
 * bytes, giving 10 + 20 + 20 + 28 + 28 = 106. Any change must keep this sum equal to
 * kPropertyListSize.
 */
#include "plugin/propertylist.h"

#include "platform/aisdk/aitypes.h"

namespace {

class Writer
{
public:
    explicit Writer(std::array<std::uint8_t, kPropertyListSize>& bytes) : m_bytes(bytes) {}

    void u16(std::uint16_t v)
    {
        m_bytes[m_pos++] = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes[m_pos++] = static_cast<std::uint8_t>(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[m_pos++] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
    }
    void code(char a, char b, char c, char d) { u32(static_cast<std::uint32_t>(AIFourCC(a, b, c, d))); }
    // Text NUL-padded to length bytes.
    void text(const char* s, std::size_t length)
    {
        std::size_t i = 0;
        // A string longer than length is cut without a NUL; "PluginMain" has 10 characters, so two
        // NUL bytes follow it.
        for (; s[i] && i < length; ++i)
            m_bytes[m_pos++] = static_cast<std::uint8_t>(s[i]);
        for (; i < length; ++i)
            m_bytes[m_pos++] = 0;
    }
    // Property header: vendor, key, id 0, data length.
    void property(char k0, char k1, char k2, char k3, std::uint32_t length)
    {
        code('A', 'D', 'B', 'E');
        code(k0, k1, k2, k3);
        u32(0);
        u32(length);
    }

private:
    std::array<std::uint8_t, kPropertyListSize>& m_bytes;
    std::size_t m_pos = 0;
};

std::array<std::uint8_t, kPropertyListSize> build()
{
    std::array<std::uint8_t, kPropertyListSize> bytes{};
    Writer w(bytes);
    w.u16(1); // resource version
    w.u32(0); // list version
    w.u32(4); // property count
    w.property('k', 'i', 'n', 'd', 4);
    w.code('S', 'P', 'E', 'A');
    w.property('i', 'v', 'r', 's', 4);
    w.u32(2);
    w.property('w', 'x', '8', '6', 12);
    w.text("PluginMain", 12);
    w.property('p', 'i', 'n', 'm', 12);
    w.text("MenuPlay", 12);
    return bytes;
}

} // namespace

const std::array<std::uint8_t, kPropertyListSize>& PluginPropertyList()
{
    // Built on the first call; later calls return the same bytes.
    static const std::array<std::uint8_t, kPropertyListSize> bytes = build();
    return bytes;
}
