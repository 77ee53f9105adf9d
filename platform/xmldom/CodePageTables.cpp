/*
 * Turns 8-bit text into UTF-16 through tables built at compile time. The ISO-8859-1 table comes
 * first; the other three start as copies of it and keep whatever they do not overwrite. A caller
 * finds a table by name with code_page_table and hands it to decode, which takes bytes below 0x80
 * as they are, looks the others up and stops at the first undefined one.
 */
#include "platform/xmldom/CodePageTables.h"

#include <array>
#include <utility>

namespace xmldom {

namespace {

// ISO-8859-1 gives each byte the character of the same number; the others differ from it only
// where their tables below say.
constexpr CodePageTable latin1()
{
    CodePageTable table{"iso-8859-1", {}};
    for (int i = 0; i < 128; ++i)
        table.high[i] = static_cast<char16_t>(0x80 + i);
    return table;
}

constexpr CodePageTable kLatin1 = latin1();

// Windows-1252: ISO-8859-1 with printable characters in 0x80 to 0x9F; five bytes undefined.
constexpr CodePageTable windows1252()
{
    CodePageTable table = latin1();
    // The copy still carries the ISO-8859-1 name, which would otherwise show up in the error for
    // an undefined byte.
    table.name = "windows-1252";
    constexpr char16_t kC1[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    // Entry i stands for byte 0x80 + i, so 0x80 becomes U+20AC. The zeros must be copied too: they
    // replace the control characters taken from ISO-8859-1 at 0x81, 0x8D, 0x8F, 0x90 and 0x9D, and
    // make decode report those bytes.
    for (int i = 0; i < 32; ++i)
        table.high[i] = kC1[i];
    return table;
}

constexpr CodePageTable kWindows1252 = windows1252();

// ISO-8859-15: ISO-8859-1 with the euro sign and seven letters in place of eight signs.
constexpr CodePageTable iso8859_15()
{
    CodePageTable table = latin1();
    table.name = "iso-8859-15";
    constexpr std::array<std::pair<int, char16_t>, 8> kChanged{{
        {0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
        {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178},
    }};
    for (const auto& [byte, character] : kChanged)
        table.high[byte - 0x80] = character;
    return table;
}

constexpr CodePageTable kIso8859_15 = iso8859_15();

// ISO-8859-2: the C1 controls, then the Central European letters from 0xA0.
constexpr CodePageTable iso8859_2()
{
    CodePageTable table = latin1();
    table.name = "iso-8859-2";
    constexpr char16_t kFromA0[96] = {
        0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
        0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
        0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
        0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
        0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
        0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
        0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
        0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
        0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
        0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
        0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
        0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
    };
    // The offset 0x20 is 0xA0 - 0x80: byte 0xA1 is entry 1 here and lands in high[0x21] as U+0104.
    for (int i = 0; i < 96; ++i)
        table.high[0x20 + i] = kFromA0[i];
    return table;
}

constexpr CodePageTable kIso8859_2 = iso8859_2();

struct Alias {
    std::string_view name;
    const CodePageTable* table;
};

// Names are in lower case because the lookup compares them exactly. The tables have static
// storage, so a pointer handed out stays valid for the whole run.
constexpr Alias kAliases[] = {
    {"windows-1252", &kWindows1252}, {"cp1252", &kWindows1252},  {"x-cp1252", &kWindows1252},
    {"iso-8859-1", &kLatin1},        {"iso8859-1", &kLatin1},    {"iso_8859-1", &kLatin1},
    {"latin1", &kLatin1},            {"latin-1", &kLatin1},      {"l1", &kLatin1},
    {"iso-8859-2", &kIso8859_2},     {"iso8859-2", &kIso8859_2}, {"iso_8859-2", &kIso8859_2},
    {"latin2", &kIso8859_2},         {"latin-2", &kIso8859_2},   {"l2", &kIso8859_2},
    {"iso-8859-15", &kIso8859_15},   {"iso8859-15", &kIso8859_15}, {"iso_8859-15", &kIso8859_15},
    {"latin9", &kIso8859_15},        {"latin-9", &kIso8859_15},  {"l9", &kIso8859_15},
};

}

const CodePageTable* code_page_table(std::string_view name)
{
    for (const Alias& alias : kAliases)
        if (alias.name == name)
            return alias.table;
    return nullptr;
}

Decoded decode(const CodePageTable& table, std::string_view bytes)
{
    Decoded decoded;
    decoded.text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const char16_t character = byte < 0x80 ? char16_t(byte) : table.high[byte - 0x80];
        // Zero marks an undefined byte, but byte 0 itself decodes to U+0000 and must pass. In
        // Windows-1252 the bytes 0x41 0x81 give the text "A" and undefined = 1: what was decoded
        // before the bad byte stays in the result.
        if (character == 0 && byte != 0) {
            decoded.undefined = i;
            return decoded;
        }
        decoded.text += character;
    }
    return decoded;
}

}
