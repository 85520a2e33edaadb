#pragma once

// The test font writers' byte helpers (SfntBuilder.cpp, SfntWebFonts.cpp).

#include "SfntBuilder.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quillmere::test {

// Big-endian appender over a std::string.
class Out
{
public:
    void u8(uint32_t v) { m_s.push_back(static_cast<char>(v & 0xFF)); }
    void u16(uint32_t v) { u8(v >> 8); u8(v); }
    void i16(int v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v) { u16(v >> 16); u16(v & 0xFFFF); }
    void raw(std::string_view s) { m_s += s; }
    void zeros(size_t n) { m_s.append(n, '\0'); }
    void pad4() { zeros((4 - m_s.size() % 4) % 4); }
    // UIntBase128 (WOFF2): 7 bits a byte, most significant first, no
    // leading zero groups.
    void base128(uint32_t v)
    {
        int groups = 1;
        while (groups < 5 && (uint64_t(v) >> (7 * groups)) != 0)
            ++groups;
        for (int g = groups - 1; g >= 0; --g)
            u8(((v >> (7 * g)) & 0x7F) | (g > 0 ? 0x80 : 0));
    }
    [[nodiscard]] size_t size() const { return m_s.size(); }
    std::string &str() { return m_s; }

private:
    std::string m_s;
};

inline FontBytes toBytes(std::string_view s)
{
    FontBytes bytes(s.size());
    std::memcpy(bytes.data(), s.data(), s.size());
    return bytes;
}

} // namespace quillmere::test
