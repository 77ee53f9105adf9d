/*
 * Rounds numbers and turns them, as well as dates, into short texts. A typical formatter takes a
 * slot from next_slot, prints into a roomier Draft, groups the digits, swaps '.' for the locale
 * separator and copies the result into the slot when it fits. Grouping has to come before the
 * swap, because put_commas turns the first comma it meets back into '.'. The ring, its index and
 * the prepared date are static and shared by all callers, so a text has to be copied before later
 * calls reuse its place.
 */
#include "common/NumberFormat.h"

#include "common/NumberText.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TDateTime.h"
#include "platform/win/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

bool show_zero_cena = false;
bool show_zero_ilosc = false;

namespace {

constexpr int kSlots = 20;
constexpr std::size_t kSlotSize = 101;
constexpr std::size_t kSlotText = kSlotSize - 1;
// 101 bytes hold 50 whole UTF-16 units, one of them the terminator, which leaves 49 for text.
constexpr std::size_t kWideSlotText = kSlotSize / 2 - 1;
// Room to print any double with up to 6 decimals before it is measured against a slot.
constexpr std::size_t kPrintRoom = 512;

struct Slot {
    alignas(char16_t) unsigned char bytes[kSlotSize];
};

Slot g_ring[kSlots];
int g_ring_index = kSlots;

// Walks the ring downwards, 19 to 0 and then 19 again. The slot is emptied first, so a formatter
// that returns early, or whose text does not fit, answers an empty text without further work.
char* next_slot()
{
    g_ring_index = g_ring_index == 0 ? kSlots - 1 : g_ring_index - 1;
    char* slot = reinterpret_cast<char*>(g_ring[g_ring_index].bytes);
    slot[0] = '\0';
    return slot;
}

constexpr double kUnits[] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
constexpr const char* kFormats[] = {"%.0lf", "%.1lf", "%.2lf", "%.3lf", "%.4lf", "%.5lf", "%.6lf"};

int clamp_decimals(int decimals) { return std::clamp(decimals, 0, 6); }

char separator() { return static_cast<char>(FormatSettings.DecimalSeparator & 0xFF); }

// A text being built before it goes into a slot; printing never runs past its room.
struct Draft {
    char text[kPrintRoom];
    bool fits{true};

    void print(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list arguments;
        va_start(arguments, format);
        int n = std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        fits = n >= 0 && static_cast<std::size_t>(n) < sizeof text;
        if (!fits)
            text[0] = '\0';
    }
    void group() { put_commas(text, static_cast<int>(kSlotText)); }
    void dot_to_separator() { change_dot_to_DS(text); }
    // Into the slot, or an empty slot when the text is too long for it.
    char* store(char* slot) const
    {
        std::size_t n = std::strlen(text);
        if (!fits || n > kSlotText)
            return slot;
        std::memcpy(slot, text, n + 1);
        return slot;
    }
};

// Fills the slot its caller already took, and leaves the rounding to printf, without round_double.
char* print_zero(char* slot, double value, int decimals, bool group, bool use_separator)
{
    Draft draft;
    draft.print(kFormats[clamp_decimals(decimals)], value);
    if (group)
        draft.group();
    if (use_separator)
        draft.dot_to_separator();
    return draft.store(slot);
}

// Drops trailing zeros of the decimals, at most `count`, and the mark when no decimal is left.
template<typename Char>
void drop_zeros(Char* text, int count)
{
    std::size_t length = 0;
    bool mark = false;
    for (; text[length] != 0; ++length)
        mark = mark || text[length] == ',' || text[length] == '.';
    if (!mark)
        return;
    // With "12,500" and a count of 2 this leaves "12,5"; with "3,000" and 3 it leaves "3,", and
    // the mark goes below. A count of zero or less drops nothing.
    while (count > 0 && length > 0 && text[length - 1] == '0') {
        text[--length] = 0;
        --count;
    }
    if (length > 0 && (text[length - 1] == ',' || text[length - 1] == '.'))
        text[length - 1] = 0;
}

void format_slot(char* slot, const char* format, ...) __attribute__((format(printf, 2, 3)));
void format_slot(char* slot, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int n = std::vsnprintf(slot, kSlotSize, format, arguments);
    va_end(arguments);
    if (n < 0 || static_cast<std::size_t>(n) > kSlotText)
        slot[0] = '\0';
}

// The locale mark is looked for through the whole text before '.' is considered, so with a comma
// as the mark "1.234,50" gives 2 and "3.125" gives 3.
template<typename Char>
int count_decimals(const Char* text, Char mark)
{
    if (text == nullptr)
        return 0;
    const Char* at = nullptr;
    for (const Char* p = text; *p != 0 && at == nullptr; ++p) {
        if (*p == mark)
            at = p;
    }
    for (const Char* p = text; *p != 0 && at == nullptr; ++p) {
        if (*p == '.')
            at = p;
    }
    if (at == nullptr)
        return 0;
    int count = 0;
    for (const Char* p = at + 1; *p >= '0' && *p <= '9' && count < 6; ++p)
        ++count;
    return count;
}

bool uuid_bytes(unsigned char (&bytes)[16])
{
    UUID uuid{};
    if (UuidCreate(&uuid) != RPC_S_OK)
        return false;
    std::memcpy(bytes, &uuid, sizeof bytes);
    return true;
}

std::uint64_t little_endian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

char g_prepared_date[11];

}

// Rounds the magnitude and puts the sign back, so both signs behave alike: -2.5 with unit 1
// becomes -3. The slight excess over 0.5 makes up for decimals that binary stores a little low:
// 1.005 / 0.01 is just under 100.5, yet floor still reaches 101 and the result is 1.01.
double round_double(double value, double unit)
{
    if (!(unit > 0))
        return value;
    double rounded = std::floor(std::fabs(value) / unit + 0.5000001) * unit;
    return std::copysign(rounded, value);
}

double* round_double(double* value, double unit)
{
    *value = round_double(*value, unit);
    return value;
}

// The type of the second argument picks the overload: 1234.567 with the int 2 gives 1234.57, while
// with the double 2.0 it is rounded to a multiple of two, 1234.
double round_double(double value, int decimals) { return round_double(value, kUnits[clamp_decimals(decimals)]); }

double round_double(double* value, int decimals)
{
    *value = round_double(*value, decimals);
    return *value;
}

double round_cena(double value) { return round_double(value, 2); }

double round_cena(double* value) { return round_double(value, 2); }

int round_up_to_int(double value)
{
    if (std::isnan(value))
        return 0;
    // Adding almost one before the cut moves a fraction up: 2.1 becomes 3.0999999999 and gives 3,
    // while 2.00000000001 stays below 3 and gives 2.
    double away = std::trunc(value >= 0 ? value + 0.9999999999 : value - 0.9999999999);
    // Saturates before the cast, because converting a double outside the int range is undefined.
    if (away >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (away <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(away);
}

char* get_format_buffer() { return next_slot(); }

char* format_wartosc(double value, int decimals)
{
    char* slot = next_slot();
    if (value == 0)
        return slot;
    decimals = clamp_decimals(decimals);
    double rounded = round_double(value, decimals);
    Draft draft;
    // Beyond 1e18 the exponent form keeps the text short; written out, a large double could need
    // over 300 digits and would not fit the slot.
    if (std::fabs(rounded) > 1e18)
        draft.print("%.18e", rounded);
    else
        draft.print(kFormats[decimals], rounded);
    draft.group();
    draft.dot_to_separator();
    return draft.store(slot);
}

char* format_percent(double value) { return format_wartosc(value, 2); }

char* format_cena(double price)
{
    char* slot = next_slot();
    // The literal 0 keeps a tiny negative price from printing a minus sign. This path takes a
    // second slot of the ring.
    if (std::fabs(price) < 0.001)
        return show_zero_cena ? format_wartosc_zero(0, 2, true, true) : slot;
    // No round_double here, so printf rounds the stored binary value: 2.675 gives 2.67, where
    // format_wartosc gives 2.68.
    Draft draft;
    if (std::fabs(price) > 1e18)
        draft.print("%.18e", price);
    else
        draft.print("%.2lf", price);
    draft.group();
    draft.dot_to_separator();
    return draft.store(slot);
}

char* format_wartosc_zero(double value, int decimals, bool group, bool use_separator)
{
    return print_zero(next_slot(), value, decimals, group, use_separator);
}

char* format_wartosc_ex(double value, int decimals, int least_decimals)
{
    char* text = format_wartosc_zero(value, decimals, true, true);
    drop_zeros(text, clamp_decimals(decimals) - least_decimals);
    return text;
}

char16_t* format_wartosc_exw(double value, int decimals, int least_decimals)
{
    char* slot = next_slot();
    auto* wide = reinterpret_cast<char16_t*>(slot);
    Draft draft;
    draft.print(kFormats[clamp_decimals(decimals)], value);
    std::size_t n = std::strlen(draft.text);
    // next_slot clears one byte only, and a UTF-16 terminator needs two.
    wide[0] = u'\0';
    if (!draft.fits || n > kWideSlotText)
        return wide;
    char16_t units[kSlotSize];
    for (std::size_t i = 0; i <= n; ++i)
        units[i] = static_cast<unsigned char>(draft.text[i]);
    put_commas(units, static_cast<int>(kWideSlotText + 1));
    change_dot_to_DS(units);
    // Grouping may bring the text to 50 units, one more than the slot takes beside its terminator,
    // so it is measured again; `units` has room for either.
    std::size_t length = std::char_traits<char16_t>::length(units);
    if (length > kWideSlotText)
        return wide;
    std::copy(units, units + length + 1, wide);
    drop_zeros(wide, clamp_decimals(decimals) - least_decimals);
    return wide;
}

// Zeros are dropped while the mark is still '.', then the digits are grouped and the mark is
// swapped last, inside the slot: 2.5 goes from "2.500000" to "2.5" and on to the locale form.
char* format_ilosc(double quantity)
{
    char* slot = next_slot();
    double rounded = round_double(quantity, 6);
    if (rounded == 0)
        return slot;
    Draft draft;
    draft.print("%.6lf", rounded);
    if (!draft.fits)
        return slot;
    drop_zeros(draft.text, 6);
    draft.group();
    std::size_t n = std::strlen(draft.text);
    const char* text = draft.text + (n > kSlotText ? n - kSlotText : 0);
    std::memcpy(slot, text, std::strlen(text) + 1);
    return change_dot_to_DS(slot);
}

// The switch affects more than zero: when it is set, values are rounded by printf alone, without
// round_double.
char* format_ilosc(double quantity, int decimals)
{
    return show_zero_ilosc ? format_wartosc_zero(quantity, decimals, true, true) : format_wartosc(quantity, decimals);
}

char* format_krotnosc(double multiplicity, int decimals)
{
    char* slot = next_slot();
    if (multiplicity == 1)
        return slot;
    return print_zero(slot, multiplicity, decimals, true, true);
}

char* format_int_not_zero(int value)
{
    char* slot = next_slot();
    if (value != 0)
        format_slot(slot, "%d", value);
    return slot;
}

char* format_int_with_delimiter(unsigned value)
{
    char* slot = next_slot();
    if (value != 0) {
        format_slot(slot, "%u", value);
        put_commas(slot, static_cast<int>(kSlotText));
    }
    return slot;
}

char* int_to_str(int value)
{
    char* slot = next_slot();
    format_slot(slot, "%d", value);
    return slot;
}

char16_t* int_to_wstr(int value)
{
    char* slot = next_slot();
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    auto* wide = reinterpret_cast<char16_t*>(slot);
    std::size_t i = 0;
    for (; digits[i] != '\0'; ++i)
        wide[i] = static_cast<char16_t>(digits[i]);
    wide[i] = u'\0';
    return wide;
}

char* cena_to_str(double value) { return print_zero(next_slot(), value, 2, false, false); }

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3; large values switch to
// an exponent, as 1e20 to "1e+20".
char* double_to_str(double value, bool use_separator)
{
    char* slot = next_slot();
    format_slot(slot, "%.15lg", value);
    return use_separator ? change_dot_to_DS(slot) : slot;
}

char* double_to_str_dokl(double value, int precision, bool use_separator)
{
    char* slot = next_slot();
    if (precision < 0)
        precision = 6;
    // More decimals than a slot holds cannot give a text that fits.
    if (precision > static_cast<int>(kSlotText))
        return slot;
    format_slot(slot, "%.*lf", precision, value);
    return use_separator ? change_dot_to_DS(slot) : slot;
}

char* value_to_str(double value)
{
    char* slot = next_slot();
    format_slot(slot, "%lf", value);
    return change_dot_to_DS(slot);
}

char* int64_to_hex_str(const std::uint64_t* value)
{
    char* slot = next_slot();
    format_slot(slot, "%llX", static_cast<unsigned long long>(value != nullptr ? *value : 0));
    return slot;
}

// Reading stops at the first character that is not a hexadecimal digit, so "1F;" gives 31. A
// result of 0 does not tell a real zero from failure.
std::uint64_t hex_str_to_int64(const char* text)
{
    unsigned long long value = 0;
    if (text == nullptr || std::sscanf(text, "%llX", &value) != 1)
        return 0;
    return value;
}

char* change_dot_to_DS(char* text)
{
    char mark = separator();
    if (text == nullptr || mark == '.')
        return text;
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == '.')
            *p = mark;
    }
    return text;
}

char16_t* change_dot_to_DS(char16_t* text)
{
    char16_t mark = FormatSettings.DecimalSeparator;
    if (text == nullptr || mark == u'.')
        return text;
    for (char16_t* p = text; *p != u'\0'; ++p) {
        if (*p == u'.')
            *p = mark;
    }
    return text;
}

AnsiString& change_dot_to_DS(AnsiString& target, const char* text)
{
    target = AnsiString(text);
    change_dot_to_DS(target.c_str());
    return target;
}

char* change_DS_to_dot(char* text)
{
    char mark = separator();
    if (text == nullptr || mark == '.')
        return text;
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == mark)
            *p = '.';
    }
    return text;
}

AnsiString& change_DS_to_dot(AnsiString& target, const char* text)
{
    target = AnsiString(text);
    change_DS_to_dot(target.c_str());
    return target;
}

UnicodeString& change_ds_separator_to_DS(UnicodeString& text)
{
    int at = text.Pos(u".");
    if (at == 0)
        at = text.Pos(u",");
    if (at != 0)
        text[at] = FormatSettings.DecimalSeparator;
    return text;
}

int find_value_round(const char16_t* text) { return count_decimals(text, FormatSettings.DecimalSeparator); }

int find_value_round(const char* text) { return count_decimals(text, separator()); }

// Bits of `value` above the lowest two are not masked off, so they can be set here but not
// cleared: flags 6 with value 1 give 5.
std::uint32_t set_text_left_right_flags(std::uint32_t* flags, std::uint32_t value)
{
    *flags = (*flags & ~std::uint32_t{3}) | value;
    return *flags;
}

// Adds the four words of the UUID, wrapping at 32 bits, so all 16 bytes take part; create_id64
// uses the first eight bytes only.
std::uint32_t create_id32()
{
    unsigned char bytes[16];
    if (!uuid_bytes(bytes))
        return 0;
    std::uint32_t sum = 0;
    for (int word = 0; word < 4; ++word)
        sum += static_cast<std::uint32_t>(little_endian(bytes + 4 * word, 4));
    return sum;
}

bool create_id64(std::uint64_t* id)
{
    unsigned char bytes[16];
    if (!uuid_bytes(bytes)) {
        *id = 0;
        return false;
    }
    *id = little_endian(bytes, 8);
    return true;
}

UnicodeString get_excel_number_format(SRV_RND_type kind)
{
    static const char16_t* const kFormatsByKind[] = {
        u"# ### ### ##0",        u"# ### ### ##0.0",     u"# ### ### ##0.00",      u"# ### ### ##0.000",
        u"# ### ### ##0.0000",   u"# ### ### ##0.00000", u"# ### ### ##0.000000",
    };
    int index = static_cast<int>(kind);
    return UnicodeString(kFormatsByKind[index >= 0 && index <= 6 ? index : 3]);
}

char* format_date(int year, int month, int day)
{
    char* slot = next_slot();
    format_slot(slot, "%4d-%02d-%02d", year, month, day);
    return slot;
}

char* format_date(TDateTime value)
{
    unsigned short year = 0, month = 0, day = 0;
    try {
        value.DecodeDate(&year, &month, &day);
    } catch (const EConvertError&) {
        // A date that cannot be decoded gives an empty text, not null, unlike the Kv_Short_Date
        // overload for its empty date.
        return next_slot();
    }
    return format_date(year, month, day);
}

char* format_date(const Kv_Short_Date& date)
{
    if (date.is_empty())
        return nullptr;
    int year = 0, month = 0, day = 0;
    date.get(&year, &month, &day);
    return format_date(year, month, day);
}

// Takes exactly two characters for each part and ignores what follows the sixth: "240315" gives
// "2024-03-15".
char* format_to_yyyy_mm_dd(const char* text)
{
    if (text == nullptr || strnlen(text, 6) < 6)
        return nullptr;
    char* slot = next_slot();
    format_slot(slot, "20%2.2s-%2.2s-%2.2s", text, text + 2, text + 4);
    return slot;
}

// Each call overwrites the text answered by the one before. The zeroed buffer and the copy of at
// most 10 characters guarantee a terminator, which strncpy alone does not.
const char* prepare_date(TDateTime value)
{
    std::memset(g_prepared_date, 0, sizeof g_prepared_date);
    try {
        AnsiString text(FormatDateTime(u"yymmdd", value));
        std::strncpy(g_prepared_date, text.c_str(), sizeof g_prepared_date - 1);
    } catch (const std::exception&) {
        g_prepared_date[0] = '\0';
    }
    return g_prepared_date;
}

const char* prepare_date(int year, int month, int day)
{
    if (year == 0 || month == 0 || day == 0)
        return nullptr;
    // The ranges also keep the casts to unsigned short exact: a year of 67560 would otherwise wrap
    // to 2024. A day that its month lacks, such as 30 February, passes here and is left to
    // EncodeDate.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        throw EConvertError(u"Invalid argument to date encode");
    return prepare_date(EncodeDate(static_cast<unsigned short>(year), static_cast<unsigned short>(month),
                                   static_cast<unsigned short>(day)));
}
