/*
 * Turns many kinds of input into 8-bit text held in one growing block, and compares and searches
 * that text. Most writers follow one path: the value is converted to 8-bit characters, assign or
 * append copies them, a room_for helper calls grow when the recorded capacity is too small, and
 * set_length writes the length and terminator last. A growth may move the block, so pointers into
 * the text do not outlast a call that writes. Emptying a string keeps its block; only destroy and
 * move_into give one up, and a string without a block differs from an empty one in a few places,
 * such as operator==.
 */
#include "common/KvStr.h"

#include "common/ErrorOutput.h"
#include "common/PolishText.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/CRuntime.h"
#include "platform/win/CodePages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Must equal sizeof(Header), because text points this many bytes past the start of the heap block.
constexpr std::size_t kHeader = 8;

struct Header {
    std::int32_t capacity;
    std::int32_t length;
};

// Only for a text that exists; with null the subtraction would yield a meaningless address.
Header* header_of(char* text)
{
    return reinterpret_cast<Header*>(text - kHeader);
}

// Reallocates the block behind `text` to `bytes` bytes and records the capacity.
void grow(KvStr& s, std::size_t bytes, int capacity)
{
    // A first block has no earlier contents, so its length and terminator must be written here.
    // For an existing block realloc carries the header and characters over, and only the capacity
    // changes.
    bool fresh = s.text == nullptr;
    void* block = kvstr_realloc(fresh ? nullptr : header_of(s.text), bytes);
    s.text = static_cast<char*>(block) + kHeader;
    Header* header = header_of(s.text);
    header->capacity = capacity;
    if (fresh) {
        header->length = 0;
        s.text[0] = '\0';
    }
}

// Needs a block with room for length + 1 characters, so callers make room first.
void set_length(KvStr& s, int length)
{
    header_of(s.text)->length = length;
    s.text[length] = '\0';
}

// Room for a whole text of n characters.
void room_for_whole(KvStr& s, int n)
{
    // The strict comparison counts the terminator and keeps one character spare.
    if (n + 1 < s.capacity())
        return;
    // For n = 5 this asks for 20 bytes: 8 of header and 12 of text area, while the recorded
    // capacity is only 6. A text of 4 then fits without a growth, and one of 5 reallocates again.
    grow(s, 2 * static_cast<std::size_t>(n) + 10, n + 1);
}

// Room for a total of n characters after an append.
void room_for_total(KvStr& s, int n)
{
    if (n + 1 < s.capacity())
        return;
    // Here n is the length after the append, not the number of added characters. The byte count
    // equals that of room_for_whole, 2n + 10.
    grow(s, 2 * (static_cast<std::size_t>(n) + 1) + 8, n + 1);
}

// Formats at `start`: from 0 the whole text is replaced, past it the text is appended to. A
// format error leaves the text as it was.
void format_at(KvStr& s, int start, const char* format, va_list arguments)
{
    // The first vsnprintf uses up the list it is given, so measuring works on a copy and the
    // original stays fresh for the real output.
    va_list measure;
    va_copy(measure, arguments);
    int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n < 0)
        return;
    if (start == 0)
        room_for_whole(s, n);
    else
        room_for_total(s, start + n);
    // The size n + 1 includes the terminator; passing n would cut off the last character.
    std::vsnprintf(s.text + start, static_cast<std::size_t>(n) + 1, format, arguments);
    set_length(s, start + n);
}

// Room for k more raw characters.
void room_for_more(KvStr& s, int k)
{
    int c = s.capacity();
    if (s.length() + k < c)
        return;
    // Here the recorded capacity is the whole text area. With c = 10 and k = 5 the block gets 39
    // bytes, 8 of them header, and the capacity is 31.
    grow(s, 2 * static_cast<std::size_t>(c) + 2 * static_cast<std::size_t>(k) + 9, 2 * c + 2 * k + 1);
}

// True when the value lies inside the string's own block, which a reallocation may move.
bool inside(const KvStr& s, const char* value)
{
    // The end itself counts as inside, since a pointer to the terminator is also into the block.
    return s.text != nullptr && value >= s.text && value <= s.text + s.length();
}

void assign(KvStr& s, const char* value, int n)
{
    // Growing could free the memory that value points to, so the characters are saved first.
    // Setting "abcdef" from its own third character copies "cdef" and then writes it at the front.
    if (inside(s, value)) {
        std::string copy(value, static_cast<std::size_t>(n));
        room_for_whole(s, n);
        std::memmove(s.text, copy.data(), copy.size());
        set_length(s, n);
        return;
    }
    room_for_whole(s, n);
    std::memmove(s.text, value, static_cast<std::size_t>(n));
    set_length(s, n);
}

void append(KvStr& s, const char* value, int n)
{
    if (inside(s, value)) {
        std::string copy(value, static_cast<std::size_t>(n));
        // The copy lies outside the block, so this second call takes the direct path and the
        // recursion ends after one step.
        append(s, copy.data(), n);
        return;
    }
    int total = s.length() + n;
    room_for_total(s, total);
    // Growth leaves the recorded length alone, so length() still gives the old end, where the new
    // characters belong.
    std::memmove(s.text + s.length(), value, static_cast<std::size_t>(n));
    set_length(s, total);
}

// The list must end with a null pointer, or the loop reads past the arguments. A null first counts
// as empty and does not end the list. Collecting everything before the target is written lets the
// arguments point into the target's own text.
std::string joined(const char* first, va_list texts)
{
    std::string all = first != nullptr ? first : "";
    while (const char* text = va_arg(texts, const char*))
        all += text;
    return all;
}

// The system's 8-bit comparison: the Polish alphabet first, then lower case before upper case.
int system_compare(const char* a, const char* b, bool ignore_case)
{
    // Bytes above 127 would be negative indexes into the tables if read as signed characters.
    const auto* x = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    int tie = 0;
    for (;; ++x, ++y) {
        int kx = w1250_pl_key[*x];
        int ky = w1250_pl_key[*y];
        if (kx != ky)
            return kx < ky ? -1 : 1;
        if (*x == 0)
            return ignore_case ? 0 : tie;
        // Only the first byte difference under equal keys is remembered, and it counts only if the
        // keys match to the end. So "Ab" sorts before "aC" although its capital alone would place
        // it later.
        if (tie == 0 && *x != *y) {
            bool x_lower = (w1250_ctype[*x] & kCtypeLower) != 0 && w1250_to_u(*x) != *x;
            tie = x_lower ? -1 : 1;
        }
    }
}

std::string to_ansi(const char16_t* value)
{
    return value != nullptr ? win::utf16_to_ansi(value) : std::string();
}

}

KvStr kvstr_none;

namespace {

// Frees kvstr_none's block, should anyone have given it one, when the library unloads.
struct ReleaseNone {
    ~ReleaseNone() { kvstr_none.destroy(); }
} g_release_none;

}

void* kvstr_realloc(void* block, std::size_t size)
{
    void* grown = std::realloc(block, size);
    // The old pointer may be dropped here because the process does not continue after a failure.
    if (grown == nullptr)
        dispaly_out_of_memory_and_exit();
    return grown;
}

int KvStr::length() const
{
    return text != nullptr ? reinterpret_cast<const Header*>(text - kHeader)->length : 0;
}

int KvStr::capacity() const
{
    return text != nullptr ? reinterpret_cast<const Header*>(text - kHeader)->capacity : 0;
}

KvStr& KvStr::set(const char* value)
{
    // Goes through reset, so an empty value never allocates and a string without a block stays
    // without one.
    if (value == nullptr || *value == '\0')
        return reset();
    assign(*this, value, static_cast<int>(std::strlen(value)));
    return *this;
}

KvStr& KvStr::set(double value)
{
    return sprintf("%lf", value);
}

KvStr& KvStr::set(const AnsiString& value)
{
    if (value.IsEmpty())
        return reset();
    // Takes the recorded length rather than searching for a terminator, so zero bytes within the
    // value are copied too.
    assign(*this, value.c_str(), value.Length());
    return *this;
}

KvStr& KvStr::set(const TStrings& lines)
{
    std::u16string all;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0)
            all += u"\r\n";
        all += lines.Strings(i).str();
    }
    std::string ansi = win::utf16_to_ansi(all);
    return set(ansi.c_str());
}

KvStr& KvStr::set(const TCustomEdit& edit)
{
    std::string ansi = win::utf16_to_ansi(edit.Text().c_str());
    return set(ansi.c_str());
}

KvStr& KvStr::operator=(const KvStr& other)
{
    if (&other == this)
        return *this;
    if (other.text == nullptr)
        return reset();
    assign(*this, other.text, other.length());
    return *this;
}

KvStr& KvStr::operator=(const char16_t* value)
{
    return set(to_ansi(value).c_str());
}

KvStr& KvStr::set_utf8(const char* value, bool line_breaks)
{
    if (value == nullptr)
        return reset();
    // A length of -1 makes the result include the terminator: "ab" gives 3 units. The string is
    // not touched until both conversions to UTF-16 have succeeded.
    int units = MultiByteToWideChar(CP_UTF8, 0, value, -1, nullptr, 0);
    if (units <= 0)
        return *this;
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    if (MultiByteToWideChar(CP_UTF8, 0, value, -1, reinterpret_cast<LPWSTR>(wide.data()), units) <= 0)
        return *this;
    std::string ansi(static_cast<std::size_t>(units), '\0');
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), -1, ansi.data(), units, nullptr, nullptr);
    if (!line_breaks)
        return set(ansi.c_str());
    reset();
    // The characters come from the converted copy, so emptying the string first loses nothing.
    // "a\nb" becomes "a<br>b", and a carriage return is kept.
    for (const char* p = ansi.c_str(); *p != '\0'; ++p) {
        if (*p == '\n')
            add("<br>");
        else
            add(*p);
    }
    return *this;
}

KvStr& KvStr::set_substr(const char* value, int count)
{
    if (value == nullptr || count <= 0)
        return *this;
    // Stops at the terminator, so a count of 10 on "abc" takes 3 characters and reads no further.
    int n = static_cast<int>(strnlen(value, static_cast<std::size_t>(count)));
    if (n == 0)
        return *this;
    assign(*this, value, n);
    return *this;
}

KvStr& KvStr::set_size(const char* value, int size)
{
    if (size < 1 || value == nullptr)
        return reset();
    int n = static_cast<int>(strnlen(value, static_cast<std::size_t>(size - 1)));
    // Room is made for the full size, not just the characters found. Without a block the capacity
    // is 0, so a growth is certain and text exists for the copy.
    if (size >= capacity())
        grow(*this, 2 * static_cast<std::size_t>(size) + 8, size);
    std::memmove(text, value, static_cast<std::size_t>(n));
    set_length(*this, n);
    return *this;
}

KvStr& KvStr::sprintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    format_at(*this, 0, format, arguments);
    va_end(arguments);
    return *this;
}

KvStr& KvStr::add_sprintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    format_at(*this, length(), format, arguments);
    va_end(arguments);
    return *this;
}

KvStr& KvStr::cpyncat(const char* first, ...)
{
    va_list texts;
    va_start(texts, first);
    std::string all = joined(first, texts);
    va_end(texts);
    if (!all.empty())
        assign(*this, all.data(), static_cast<int>(all.size()));
    return *this;
}

KvStr& KvStr::ncat(const char* first, ...)
{
    va_list texts;
    va_start(texts, first);
    std::string all = joined(first, texts);
    va_end(texts);
    if (!all.empty())
        append(*this, all.data(), static_cast<int>(all.size()));
    return *this;
}

KvStr& KvStr::as_int(int value)
{
    return sprintf("%d", value);
}

KvStr& KvStr::as_double(double value)
{
    return sprintf("%lf", value);
}

KvStr& KvStr::add(const char* value)
{
    if (value == nullptr)
        return *this;
    if (text == nullptr)
        return set(value);
    append(*this, value, static_cast<int>(std::strlen(value)));
    return *this;
}

KvStr& KvStr::add(char c)
{
    // A zero character would end the text early for the readers that stop at the terminator.
    if (c == '\0')
        return *this;
    int c_capacity = capacity();
    // Capacities go 0, 3, 9, 21, so adding characters one at a time reallocates ever more rarely.
    if (length() + 1 >= c_capacity)
        grow(*this, 2 * static_cast<std::size_t>(c_capacity) + 11, 2 * c_capacity + 3);
    int n = length();
    text[n] = c;
    set_length(*this, n + 1);
    return *this;
}

KvStr& KvStr::add(const char16_t* value)
{
    if (value == nullptr)
        return *this;
    return add(to_ansi(value).c_str());
}

KvStr& KvStr::add(const KvStr& other)
{
    if (other.text == nullptr)
        return *this;
    if (text == nullptr)
        return *this = other;
    // Adding a string to itself works, because append copies a source that lies in its own block:
    // "ab" becomes "abab".
    append(*this, other.text, other.length());
    return *this;
}

KvStr& KvStr::add(const void* bytes, int count)
{
    if (count <= 0)
        return *this;
    // Zero bytes are counted in the length like others, though c_str() readers stop at the first
    // one.
    room_for_more(*this, count);
    int n = length();
    std::memmove(text + n, bytes, static_cast<std::size_t>(count));
    set_length(*this, n + count);
    return *this;
}

KvStr& KvStr::reset()
{
    if (text != nullptr)
        set_length(*this, 0);
    return *this;
}

KvStr& KvStr::reset(int count)
{
    // Leaves a block behind even for a count of 0, unlike the reset without arguments.
    room_for_whole(*this, count > 0 ? count : 0);
    set_length(*this, 0);
    return *this;
}

KvStr& KvStr::destroy()
{
    // The heap block starts at the header, so that address must be freed and not text.
    if (text != nullptr)
        std::free(header_of(text));
    text = nullptr;
    return *this;
}

KvStr& KvStr::trim()
{
    // Cutting the right side first turns a text of blanks into an empty one, so the loop below
    // stops at once on the terminator. "  ab " becomes "  ab", then start is 2 and two characters
    // move to the front.
    trim_right();
    if (text == nullptr)
        return *this;
    int start = 0;
    while (text[start] == ' ')
        ++start;
    if (start > 0) {
        int n = length() - start;
        std::memmove(text, text + start, static_cast<std::size_t>(n));
        set_length(*this, n);
    }
    return *this;
}

KvStr& KvStr::trim_right()
{
    if (text == nullptr)
        return *this;
    int n = length();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    set_length(*this, n);
    return *this;
}

KvStr& KvStr::delete_last_n_char(int count)
{
    if (text == nullptr || count <= 0)
        return *this;
    int n = length();
    set_length(*this, count >= n ? 0 : n - count);
    return *this;
}

KvStr& KvStr::delete_all_r_n_char(KvStr& dest) const
{
    // Collected apart from both strings, so dest may be this very string.
    std::string kept;
    for (const char* p = c_str(); *p != '\0'; ++p) {
        if (*p != '\r' && *p != '\n')
            kept += *p;
    }
    if (text == nullptr && &dest != this)
        return dest.reset();
    assign(dest, kept.data(), static_cast<int>(kept.size()));
    return dest;
}

KvStr& KvStr::move_into(KvStr& other)
{
    // Without this test destroy would free the text that is about to be taken.
    if (&other == this)
        return *this;
    destroy();
    text = other.text;
    other.text = nullptr;
    return *this;
}

char* KvStr::alloc_buff_size(int size)
{
    if (size < 0)
        size = 0;
    if (text == nullptr || size >= capacity())
        grow(*this, 2 * static_cast<std::size_t>(size) + 8, size);
    return text;
}

KvStr& KvStr::set_buff_len(int new_length)
{
    if (new_length < 0)
        new_length = 0;
    // Characters written beforehand through check_space survive a growth here. Those between the
    // old end and a larger new length are whatever the block holds, so the caller must fill them.
    room_for_whole(*this, new_length);
    set_length(*this, new_length);
    return *this;
}

char* KvStr::check_space(int count)
{
    // A count of 0 still creates a missing block, so the result is not null. The pointer holds
    // until the next growth.
    room_for_more(*this, count > 0 ? count : 0);
    return text;
}

int KvStr::compare(const char* other) const { return system_compare(c_str(), other, false); }
int KvStr::compare(const KvStr& other) const { return system_compare(c_str(), other.c_str(), false); }
int KvStr::compare(const AnsiString& other) const { return system_compare(c_str(), other.c_str(), false); }
int KvStr::compare_i(const AnsiString& other) const { return system_compare(c_str(), other.c_str(), true); }
int KvStr::compare_i(const char* other) const { return system_compare(c_str(), other, true); }
int KvStr::compare_i(const KvStr& other) const { return system_compare(c_str(), other.c_str(), true); }

int KvStr::compare_i(const UnicodeString& other) const
{
    return system_compare(c_str(), to_ansi(other.c_str()).c_str(), true);
}

bool KvStr::is_equal(const KvStr& other) const
{
    return std::strcmp(c_str(), other.c_str()) == 0;
}

bool KvStr::is_equal(const char* other) const
{
    return other != nullptr && std::strcmp(c_str(), other) == 0;
}

bool KvStr::ends_with(const char* suffix) const
{
    if (text == nullptr)
        return false;
    std::size_t n = suffix != nullptr ? std::strlen(suffix) : 0;
    std::size_t own = static_cast<std::size_t>(length());
    // The last n characters are compared up to the shared terminator: for "report.TXT" and ".txt"
    // the comparison starts at offset 6. A null suffix matches like an empty one.
    return n <= own && _stricmp(text + own - n, suffix != nullptr ? suffix : "") == 0;
}

const char* KvStr::contains(const char* part) const
{
    if (text == nullptr || part == nullptr)
        return nullptr;
    // An empty part is found at the start of the text.
    return std::strstr(text, part);
}

const char* KvStr::contains(const KvStr& part) const
{
    return contains(part.text);
}

bool operator==(const KvStr& left, const KvStr& right)
{
    // A string emptied by reset still has its block and so does not equal a missing text, while
    // is_equal treats the two alike.
    if (right.text == nullptr)
        return left.text == nullptr;
    return std::strcmp(left.c_str(), right.text) == 0;
}

bool operator!=(const KvStr& left, const KvStr& right) { return !(left == right); }

bool operator==(const KvStr& left, const char* right)
{
    if (right == nullptr)
        return left.text == nullptr;
    return std::strcmp(left.c_str(), right) == 0;
}

bool operator!=(const KvStr& left, const char* right) { return !(left == right); }
