/*
 * Converts, compares and sorts Polish 8-bit text by looking each byte up in a 256-entry table.
 * Short lists of byte pairs and two alphabets are expanded into these tables by constexpr
 * builders, and the public functions are mostly thin wrappers that pass a table to one of three
 * copy loops. UTF-8 input is the exception, since several bytes become one, and it is decoded by a
 * switch. The string loops rely on byte 0 mapping to 0 and on no other byte doing so, which a new
 * table has to keep.
 */
#include "common/PolishText.h"

#include "platform/win/CodePages.h"

#include <array>
#include <cstring>
#include <string>

namespace {

using Table = std::array<unsigned char, 256>;

// Starting point of the conversion tables: bytes that no pair names, including the terminator, map
// to themselves.
constexpr Table identity()
{
    Table table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    return table;
}

struct Pair {
    unsigned char from;
    unsigned char to;
};

// Polish letters of Windows-1250, lower case then upper case.
constexpr Pair kW1250Case[] = {{0xB9, 0xA5}, {0xE6, 0xC6}, {0xEA, 0xCA}, {0xB3, 0xA3}, {0xF1, 0xD1},
                               {0xF3, 0xD3}, {0x9C, 0x8C}, {0x9F, 0x8F}, {0xBF, 0xAF}};

// Lower case then upper case, as in the list above, but with Mazovia codes.
constexpr Pair kMazoviaCase[] = {{0x86, 0x8F}, {0x8D, 0x95}, {0x91, 0x90}, {0x92, 0x9C}, {0xA4, 0xA5},
                                 {0xA2, 0xA3}, {0x9E, 0x98}, {0xA6, 0xA0}, {0xA7, 0xA1}};

// Only letters whose codes differ are listed. No byte occurs twice, which lets the pairs be
// applied in both directions within one table.
constexpr Pair kW1250ToIso[] = {{0xA5, 0xA1}, {0xB9, 0xB1}, {0x8C, 0xA6}, {0x9C, 0xB6}, {0x8F, 0xAC}, {0x9F, 0xBC}};

// Some targets are also sources: 0x9C gives 0xA3, and 0xA3 gives 0xD3. This works because a byte
// is looked up once and its result is never looked up again.
constexpr Pair kMazoviaToW1250[] = {
    {0x8F, 0xA5}, {0x86, 0xB9}, {0x95, 0xC6}, {0x8D, 0xE6}, {0x90, 0xCA}, {0x91, 0xEA}, {0x9C, 0xA3}, {0x92, 0xB3},
    {0xA5, 0xD1}, {0xA4, 0xF1}, {0xA3, 0xD3}, {0xA2, 0xF3}, {0x98, 0x8C}, {0x9E, 0x9C}, {0xA0, 0x8F}, {0xA6, 0x9F},
    {0xA1, 0xAF}, {0xA7, 0xBF}, {0xB3, 0xEE}, {0xBD, 0xA7}, {0xBF, 0xE9}, {0xF2, 0xA0}, {0xF8, 0xB0}, {0xFA, 0xB7}};

constexpr Pair kIbm852ToMazovia[] = {{0x86, 0x8D}, {0x88, 0x92}, {0x8D, 0xA0}, {0x8F, 0x95}, {0x97, 0x98},
                                     {0x98, 0x9E}, {0x9D, 0x9C}, {0xA4, 0x8F}, {0xA5, 0x86}, {0xA8, 0x90},
                                     {0xA9, 0x91}, {0xAB, 0xA6}, {0xBD, 0xA1}, {0xBE, 0xA7}, {0xE0, 0xA3},
                                     {0xE3, 0xA5}, {0xE4, 0xA4}};

// Takes letter codes of both Windows-1250 and Mazovia: 0xB9 and 0x86 both give 'a'. Where the code
// pages clash, as at 0x9C, the Windows-1250 letter decides, here 's'.
constexpr Pair kToAscii[] = {
    {0x86, 'a'}, {0x8C, 'S'}, {0x8D, 'c'}, {0x8F, 'Z'},  {0x90, 'E'}, {0x91, 'e'}, {0x92, 'l'}, {0x95, 'C'},
    {0x98, 'S'}, {0x9A, 's'}, {0x9C, 's'}, {0x9E, 's'},  {0x9F, 'z'}, {0xA0, 'Z'}, {0xA1, 'Z'}, {0xA2, 'o'},
    {0xA3, 'L'}, {0xA4, 0xF1}, {0xA5, 'A'}, {0xA6, 'z'}, {0xA7, 'z'}, {0xAF, 'Z'}, {0xB3, 'l'}, {0xB4, '\''},
    {0xB9, 'a'}, {0xBF, 'z'}, {0xC6, 'C'}, {0xCA, 'E'},  {0xD1, 'N'}, {0xD3, 'O'}, {0xE6, 'c'}, {0xEA, 'e'},
    {0xF1, 'n'}, {0xF3, 'o'}, {0xF6, 'o'}, {0xF8, 0xB0}, {0xFA, 0xB7}};

// Lays the pairs over the identity table. With both_ways each pair becomes a swap, so the table is
// its own inverse, provided that no byte appears in two pairs.
template<std::size_t N>
constexpr Table mapping(const Pair (&pairs)[N], bool both_ways = false)
{
    Table table = identity();
    for (const Pair& pair : pairs) {
        table[pair.from] = pair.to;
        if (both_ways)
            table[pair.to] = pair.from;
    }
    return table;
}

// Changes only a to z and the nine Polish letters; other accented letters keep their case.
constexpr Table upper_w1250()
{
    Table table = mapping(kW1250Case);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<unsigned char>(c - 'a' + 'A');
    return table;
}

// Reads the case pairs backwards, so upper and lower case cannot drift apart when the list is
// edited.
constexpr Table lower_w1250()
{
    Table table = identity();
    for (const Pair& pair : kW1250Case)
        table[pair.to] = pair.from;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = static_cast<unsigned char>(c - 'A' + 'a');
    return table;
}

constexpr Table upper_mazovia()
{
    Table table = mapping(kMazoviaCase);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<unsigned char>(c - 'a' + 'A');
    return table;
}

constexpr Table ctype_w1250()
{
    Table table{};
    for (int c = 0; c < 256; ++c) {
        unsigned char classes = 0;
        if (c < 0x20 || c == 0x7F)
            classes |= kCtypeControl;
        if (c >= 0x09 && c <= 0x0D)
            classes |= kCtypeSpace;
        if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E))
            classes |= kCtypePunct;
        if (c >= '0' && c <= '9')
            classes |= kCtypeDigit | kCtypeHex;
        if (c >= 'A' && c <= 'Z')
            classes |= kCtypeUpper | (c <= 'F' ? kCtypeHex : 0);
        if (c >= 'a' && c <= 'z')
            classes |= kCtypeLower | (c <= 'f' ? kCtypeHex : 0);
        // Every byte from 0x80 up counts as a letter of both cases, apart from the two replaced
        // after the loop.
        if (c >= 0x80)
            classes |= kCtypeUpper | kCtypeLower;
        table[c] = classes;
    }
    // These lines assign instead of adding bits, so they must follow the loop. Bytes 0xA0 and 0xB7
    // thereby lose their letter classes and count as spaces, which makes convert_polish skip them.
    table[0x20] = kCtypeSpace | kCtypeBlank;
    table[0xA0] = kCtypeSpace;
    table[0xB7] = kCtypeSpace | kCtypeBlank;
    return table;
}

// The letters of the Polish alphabet in order, as (upper, lower) bytes of a code page.
struct Letter {
    unsigned char upper;
    unsigned char lower;
};

// The position sets the sort key, 0x41 + index, so L at index 14 gets 0x4F, the barred L 0x50 and
// M 0x51. The 35 entries fill 0x41 to 0x63; one more would collide with the key of '['.
constexpr Letter kW1250Alphabet[35] = {
    {'A', 'a'}, {0xA5, 0xB9}, {'B', 'b'}, {'C', 'c'}, {0xC6, 0xE6}, {'D', 'd'}, {'E', 'e'}, {0xCA, 0xEA}, {'F', 'f'},
    {'G', 'g'}, {'H', 'h'}, {'I', 'i'}, {'J', 'j'}, {'K', 'k'}, {'L', 'l'}, {0xA3, 0xB3}, {'M', 'm'}, {'N', 'n'},
    {0xD1, 0xF1}, {'O', 'o'}, {0xD3, 0xF3}, {'P', 'p'}, {'Q', 'q'}, {'R', 'r'}, {'S', 's'}, {0x8C, 0x9C}, {'T', 't'},
    {'U', 'u'}, {'V', 'v'}, {'W', 'w'}, {'X', 'x'}, {'Y', 'y'}, {'Z', 'z'}, {0xAF, 0xBF}, {0x8F, 0x9F}};

// Holds the same letters at the same positions as the Windows-1250 alphabet, so a letter has the
// same key in both code pages.
constexpr Letter kMazoviaAlphabet[35] = {
    {'A', 'a'}, {0x8F, 0x86}, {'B', 'b'}, {'C', 'c'}, {0x95, 0x8D}, {'D', 'd'}, {'E', 'e'}, {0x90, 0x91}, {'F', 'f'},
    {'G', 'g'}, {'H', 'h'}, {'I', 'i'}, {'J', 'j'}, {'K', 'k'}, {'L', 'l'}, {0x9C, 0x92}, {'M', 'm'}, {'N', 'n'},
    {0xA5, 0xA4}, {'O', 'o'}, {0xA3, 0xA2}, {'P', 'p'}, {'Q', 'q'}, {'R', 'r'}, {'S', 's'}, {0x98, 0x9E}, {'T', 't'},
    {'U', 'u'}, {'V', 'v'}, {'W', 'w'}, {'X', 'x'}, {'Y', 'y'}, {'Z', 'z'}, {0xA1, 0xA7}, {0xA0, 0xA6}};

// Gives each byte a key in blocks: controls, digits and signs up to 0x40 keep their value, letters
// follow, then the signs from '[' to '`', and the remaining bytes come last in code order. The
// done array records which bytes already have a key, so that the last step leaves them alone.
constexpr Table keys_w1250()
{
    Table table{};
    std::array<bool, 256> done{};
    for (int c = 0; c <= 0x40; ++c) {
        table[c] = static_cast<unsigned char>(c);
        done[c] = true;
    }
    for (int i = 0; i < 35; ++i) {
        table[kW1250Alphabet[i].upper] = table[kW1250Alphabet[i].lower] = static_cast<unsigned char>(0x41 + i);
        done[kW1250Alphabet[i].upper] = done[kW1250Alphabet[i].lower] = true;
    }
    // The six signs between the letter ranges move up to 0x64 to 0x69, because the 35 letters take
    // the keys up to 0x63.
    for (int c = 0x5B; c <= 0x60; ++c) {
        table[c] = static_cast<unsigned char>(c - 0x5B + 0x64);
        done[c] = true;
    }
    table[0xB7] = 0x20;
    done[0xB7] = true;
    table[0xFF] = 0xFF;
    done[0xFF] = true;
    // The 113 bytes still without a key get 0x8D to 0xFE in turn. Key 0xC1 is passed over and
    // given to no byte, and the run ends just below the 0xFF set above.
    int key = 0x8D;
    for (int c = 0x7B; c < 0xFF; ++c) {
        if (done[c])
            continue;
        if (key == 0xC1)
            ++key;
        table[c] = static_cast<unsigned char>(key++);
    }
    return table;
}

// Built like the Windows-1250 keys but starting from identity, so bytes from 0xA8 up keep their
// own value as key.
constexpr Table keys_mazovia()
{
    Table table = identity();
    std::array<bool, 256> done{};
    for (int i = 0; i < 35; ++i) {
        table[kMazoviaAlphabet[i].upper] = table[kMazoviaAlphabet[i].lower] = static_cast<unsigned char>(0x41 + i);
        done[kMazoviaAlphabet[i].upper] = done[kMazoviaAlphabet[i].lower] = true;
    }
    // Byte 0x9D sorts as the letter at 0x98, key 0x5A. The copy has to come after the alphabet
    // loop, which sets that key.
    table[0x9D] = table[0x98];
    done[0x9D] = true;
    for (int c = 0x5B; c <= 0x60; ++c)
        table[c] = static_cast<unsigned char>(c - 0x5B + 0x64);
    for (int c = 0x7B; c <= 0x7F; ++c)
        table[c] = static_cast<unsigned char>(c - 0x7B + 0x8D);
    // The 20 bytes in this range that are not Polish letters receive 0x92 to 0xA5, directly after
    // the 0x8D to 0x91 given above.
    int key = 0x92;
    for (int c = 0x80; c <= 0x9B; ++c) {
        if (!done[c])
            table[c] = static_cast<unsigned char>(key++);
    }
    table[0x9F] = 0xA7;
    return table;
}

// These tables are compile-time constants, so they are ready before any start-up code runs.
constexpr Table kUpper = upper_w1250();
constexpr Table kLower = lower_w1250();
// One table serves both directions, since each pair is a swap.
constexpr Table kToIso = mapping(kW1250ToIso, true);
constexpr Table kMazoviaToW1250Table = mapping(kMazoviaToW1250);
constexpr Table kIbm852ToMazoviaTable = mapping(kIbm852ToMazovia);
constexpr Table kToAsciiTable = mapping(kToAscii);
constexpr Table kMazoviaKeys = keys_mazovia();

// Where char is signed, 0xB9 is -71 and would index before the table; the cast makes it 185.
unsigned char byte_of(char c)
{
    return static_cast<unsigned char>(c);
}

// Rewrites the text in place. Its length stays the same, because the tables never turn another
// byte into a terminator.
char* convert(char* text, const Table& table)
{
    if (text == nullptr)
        return nullptr;
    for (char* p = text; *p != '\0'; ++p)
        *p = static_cast<char>(table[byte_of(*p)]);
    return text;
}

// The do loop handles the terminator like any other byte, so an empty source still writes one.
// Both pointers must be valid; only the in-place form accepts null.
char* convert_ds(char* dest, const char* source, const Table& table)
{
    std::size_t i = 0;
    do
        dest[i] = static_cast<char>(table[byte_of(source[i])]);
    while (source[i++] != '\0');
    return dest;
}

// Does not stop at a zero byte and adds no terminator, so the source must have `count` readable
// bytes.
char* convert_dsl(char* dest, const char* source, std::size_t count, const Table& table)
{
    for (std::size_t i = 0; i < count; ++i)
        dest[i] = static_cast<char>(table[byte_of(source[i])]);
    return dest;
}

// A UTF-8 sequence the table does not name, as one Windows-1250 character.
char other_sequence(const char* sequence, std::size_t length)
{
    // A result that is not exactly one byte becomes '?', so that the caller can count on one
    // output byte per sequence.
    std::string ansi = win::utf16_to_ansi(win::utf8_to_utf16(std::string_view(sequence, length)));
    return ansi.size() == 1 ? ansi[0] : '?';
}

}

// The extern declaration in the header gives this const array external linkage. It is a plain
// array, so its 256 elements are spelt out by macros, each one a constant taken from the builder.
const unsigned char w1250_ctype[256] = {
#define ROW(i) ctype_w1250()[i]
#define ROW16(i) ROW(i), ROW(i + 1), ROW(i + 2), ROW(i + 3), ROW(i + 4), ROW(i + 5), ROW(i + 6), ROW(i + 7), \
    ROW(i + 8), ROW(i + 9), ROW(i + 10), ROW(i + 11), ROW(i + 12), ROW(i + 13), ROW(i + 14), ROW(i + 15)
    ROW16(0x00), ROW16(0x10), ROW16(0x20), ROW16(0x30), ROW16(0x40), ROW16(0x50), ROW16(0x60), ROW16(0x70),
    ROW16(0x80), ROW16(0x90), ROW16(0xA0), ROW16(0xB0), ROW16(0xC0), ROW16(0xD0), ROW16(0xE0), ROW16(0xF0)};
#undef ROW
// ROW16 looks up ROW when it is used, so redefining ROW is enough to fill the next array from
// another builder.
#define ROW(i) keys_w1250()[i]
const unsigned char w1250_pl_key[256] = {
    ROW16(0x00), ROW16(0x10), ROW16(0x20), ROW16(0x30), ROW16(0x40), ROW16(0x50), ROW16(0x60), ROW16(0x70),
    ROW16(0x80), ROW16(0x90), ROW16(0xA0), ROW16(0xB0), ROW16(0xC0), ROW16(0xD0), ROW16(0xE0), ROW16(0xF0)};
#undef ROW
#define ROW(i) upper_mazovia()[i]
const unsigned char polish_to_upper_seq[256] = {
    ROW16(0x00), ROW16(0x10), ROW16(0x20), ROW16(0x30), ROW16(0x40), ROW16(0x50), ROW16(0x60), ROW16(0x70),
    ROW16(0x80), ROW16(0x90), ROW16(0xA0), ROW16(0xB0), ROW16(0xC0), ROW16(0xD0), ROW16(0xE0), ROW16(0xF0)};
#undef ROW
#undef ROW16

char* w1250_iso2(char* text) { return convert(text, kToIso); }
char* w1250_iso2_ds(char* dest, const char* source) { return convert_ds(dest, source, kToIso); }
char* w1250_iso2_dsl(char* dest, const char* source, std::size_t count) { return convert_dsl(dest, source, count, kToIso); }
char* iso2_w1250(char* text) { return convert(text, kToIso); }
char* iso2_w1250_ds(char* dest, const char* source) { return convert_ds(dest, source, kToIso); }
char* iso2_w1250_dsl(char* dest, const char* source, std::size_t count) { return convert_dsl(dest, source, count, kToIso); }
char* maz_ibm(char* text) { return convert(text, kMazoviaToW1250Table); }
char* dos_maz(char* text) { return convert(text, kIbm852ToMazoviaTable); }
char* w1250_ascii(char* text) { return convert(text, kToAsciiTable); }
char* w1250_to_upper(char* text) { return convert(text, kUpper); }
char* w1250_to_lower(char* text) { return convert(text, kLower); }
// The cast accepts a negative char as well: -71 becomes 0xB9 and gives 0xA5, returned as 165.
int w1250_to_u(int c) { return kUpper[static_cast<unsigned char>(c)]; }
int w1250_to_l(int c) { return kLower[static_cast<unsigned char>(c)]; }
char* cvtn_w1250_u(char* dest, const char* source, std::size_t count) { return convert_dsl(dest, source, count, kUpper); }

// Each round writes one byte and consumes one to three, so the write position never overtakes the
// read position and no second buffer is needed. Bytes 0xC4 0x85, for example, form the code 0xC485
// and leave the single byte 0xB9. Lead bytes without a case are copied as they are.
char* utf8_w1250_str(char* text)
{
    if (text == nullptr)
        return nullptr;
    const char* in = text;
    char* out = text;
    for (;;) {
        unsigned char lead = byte_of(in[0]);
        // A second or third byte is only read while the text has not ended before it.
        unsigned char second = lead != 0 ? byte_of(in[1]) : 0;
        unsigned char third = second != 0 ? byte_of(in[2]) : 0;
        unsigned char result = lead;
        std::size_t used = 1;
        switch (lead) {
        // Only three second bytes are recognised, and the no-break space becomes an ordinary
        // blank. With any other second byte the lead is copied alone and the next round starts at
        // that second byte.
        case 0xC2:
            if (second == 0xA0 || second == 0xB0 || second == 0xB7) {
                result = second == 0xA0 ? 0x20 : second;
                used = 2;
            }
            break;
        case 0xC3:
        case 0xC4:
        case 0xC5:
        case 0xCB:
        case 0xC0:
        case 0xC1:
        case 0xC7: {
            // The text ends inside a sequence. Only the lead is consumed, so the next round meets
            // the terminator and stops.
            if (second == 0) {
                result = '?';
                break;
            }
            used = 2;
            unsigned code = (lead << 8) | second;
            switch (code) {
            case 0xC393: result = 0xD3; break;
            case 0xC3B3: result = 0xF3; break;
            case 0xC484: result = 0xA5; break;
            case 0xC485: result = 0xB9; break;
            case 0xC486: result = 0xC6; break;
            case 0xC487: result = 0xE6; break;
            case 0xC498: result = 0xCA; break;
            case 0xC499: result = 0xEA; break;
            case 0xC581: result = 0xA3; break;
            case 0xC582: result = 0xB3; break;
            case 0xC583: result = 0xD1; break;
            case 0xC584: result = 0xF1; break;
            case 0xC59A: result = 0x8C; break;
            case 0xC59B: result = 0x9C; break;
            case 0xC5B9: result = 0x8F; break;
            case 0xC5BA: result = 0x9F; break;
            case 0xC5BB: result = 0xAF; break;
            case 0xC5BC: result = 0xBF; break;
            case 0xCB87: result = 0xA1; break;
            case 0xCB99: result = 0xFF; break;
            default:
                if ((code >= 0xC488 && code <= 0xC497) || (code >= 0xC585 && code <= 0xC599))
                    result = 0xFF;
                else
                    result = byte_of(other_sequence(in, 2));
                break;
            }
            break;
        }
        case 0xE2:
            if (second != 0x80)
                break;
            if (third == 0) {
                result = '?';
                // Consumes the two bytes present and leaves the terminator for the next round.
                used = 2;
                break;
            }
            used = 3;
            result = third == 0x93 ? '-' : third == 0x9D ? '"' : byte_of(other_sequence(in, 3));
            break;
        default:
            break;
        }
        *out++ = static_cast<char>(result);
        // Tested after the write, so the shortened text already has its terminator.
        if (lead == 0)
            return text;
        in += used;
    }
}

// Tries each start position in turn and compares through the upper-case table, so neither string
// is changed or copied.
const char* str_1250_upr_str(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr)
        return nullptr;
    // Settled before the loop, which would not run at all for an empty text.
    if (*pattern == '\0')
        return text;
    for (const char* start = text; *start != '\0'; ++start) {
        std::size_t i = 0;
        while (pattern[i] != '\0' && start[i] != '\0' && kUpper[byte_of(start[i])] == kUpper[byte_of(pattern[i])])
            ++i;
        // Reaching the pattern's end means that every byte matched; stopping earlier means a
        // mismatch or the end of the text.
        if (pattern[i] == '\0')
            return start;
    }
    return nullptr;
}

int to_upper_pl(int c)
{
    return polish_to_upper_seq[static_cast<unsigned char>(c)];
}

// Bytes of `dest` after the terminator are left untouched, not filled with zeros.
char* str_pl_to_upper(char* dest, const char* source, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        dest[i] = static_cast<char>(polish_to_upper_seq[byte_of(source[i])]);
        if (source[i] == '\0')
            break;
    }
    return dest;
}

bool stri_start_with(const char* text, const char* prefix)
{
    // Checked before the text, so a null or empty prefix matches even a null text.
    if (prefix == nullptr || *prefix == '\0')
        return true;
    if (text == nullptr)
        return false;
    for (; *prefix != '\0'; ++prefix, ++text) {
        // A text shorter than the prefix fails here, because its terminator never equals a prefix
        // byte, and nothing beyond the end is read.
        if (polish_to_upper_seq[byte_of(*text)] != polish_to_upper_seq[byte_of(*prefix)])
            return false;
    }
    return true;
}

// Upper and lower case share a key, so they compare as equal. The terminator has the lowest key,
// 0, which puts a text before any longer text that begins with it. L against the barred L gives
// 0x4F - 0x50 = -1.
int cmp_uascii_uascii(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int difference = kMazoviaKeys[byte_of(*a)] - kMazoviaKeys[byte_of(*b)];
        if (difference != 0)
            return difference;
        // Equal keys with `a` at its end mean that `b` has ended too, as only the terminator has
        // key 0.
        if (*a == '\0')
            return 0;
    }
}

// Produces keys that can be compared byte by byte, for instance with strcmp, to sort in the order
// of w1250_pl_key.
char* convert_polish(char* dest, const char* source, std::size_t count)
{
    std::size_t written = 0;
    // The limit counts keys written, not characters read: "A b" with a count of 2 skips the blank
    // and gives 0x41 0x43.
    for (const char* p = source; *p != '\0' && written < count; ++p) {
        if ((w1250_ctype[byte_of(*p)] & kCtypeSpace) == 0)
            dest[written++] = static_cast<char>(w1250_pl_key[byte_of(*p)]);
    }
    dest[written] = '\0';
    return dest;
}
