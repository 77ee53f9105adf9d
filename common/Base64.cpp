/*
 * Turns bytes into Base64 text and back, gathering each result in a new KvBuff that is returned
 * even when it stays empty. Both directions pass 24 bits at a time through one integer: three
 * bytes become four six-bit indexes, four characters become three bytes. The reverse table is
 * computed from the alphabet at compile time, so the two cannot disagree.
 */
#include "common/Base64.h"

#include "common/KvBuff.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each byte in the alphabet, or -1; no locale decides what a letter is.
constexpr std::array<std::int8_t, 256> kValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}();

}  // namespace

KvBuff* base64_encode(const void* bytes, unsigned int count)
{
    auto* out = new KvBuff;
    const auto* in = static_cast<const unsigned char*>(bytes);
    if (in == nullptr || count == 0)
        return out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. The 64-bit
    // arithmetic keeps count + 2 from wrapping, so the next test sees the true size and refuses
    // one too large for an int.
    unsigned long long size = (static_cast<unsigned long long>(count) + 2) / 3 * 4;
    if (size > 0x7FFFFFFF)
        return out;
    char* text = reinterpret_cast<char*>(out->add_mem(static_cast<int>(size), nullptr));
    if (text == nullptr)
        return out;
    for (unsigned int i = 0; i < count; i += 3) {
        unsigned int left = count - i;
        std::uint32_t group = static_cast<std::uint32_t>(in[i]) << 16;
        if (left > 1)
            group |= static_cast<std::uint32_t>(in[i + 1]) << 8;
        if (left > 2)
            group |= in[i + 2];
        *text++ = kAlphabet[(group >> 18) & 63];
        *text++ = kAlphabet[(group >> 12) & 63];
        *text++ = left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        *text++ = left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

KvBuff* base64_decode(const char* text, unsigned int count)
{
    auto* out = new KvBuff;
    if (text == nullptr)
        return out;
    std::uint32_t group = 0;
    int have = 0;
    for (unsigned int i = 0; i < count; ++i) {
        int value = kValues[static_cast<unsigned char>(text[i])];
        if (value < 0)
            break;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++have == 4) {
            out->add_uchar(static_cast<unsigned char>(group >> 16));
            out->add_uchar(static_cast<unsigned char>(group >> 8));
            out->add_uchar(static_cast<unsigned char>(group));
            group = 0;
            have = 0;
        }
    }
    // Two characters carry 12 bits, of which the low 4 are filler: "QQ" gives 16 * 64 + 16 = 1040,
    // and 1040 >> 4 is 65, 'A'. Three carry 18 bits, two bytes and 2 bits of filler.
    if (have == 2) {
        out->add_uchar(static_cast<unsigned char>(group >> 4));
    } else if (have == 3) {
        out->add_uchar(static_cast<unsigned char>(group >> 10));
        out->add_uchar(static_cast<unsigned char>(group >> 2));
    }
    return out;
}
