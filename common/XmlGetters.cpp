/*
 * Turns node values and attributes of an XML tree into numbers, flags, dates, buffers and
 * Windows-1250 strings. Each getter first fetches the raw text through value_of or attribute,
 * which turn a missing node into a null text, and then passes it to a converter. What a missing or
 * unreadable text leads to differs: a fallback, an empty buffer, today's date, or a target left
 * unchanged.
 */
#include "common/XmlGetters.h"

#include "common/Base64.h"
#include "common/CStringCopy.h"
#include "common/KvBuff.h"
#include "common/KvStr.h"
#include "common/NumberFormat.h"
#include "common/NumberText.h"
#include "common/PolishText.h"
#include "common/Xml_Tree.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/TDateTime.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* value_of(const Xml_Tree_Node* node)
{
    return node != nullptr ? node->get_value() : nullptr;
}

char* attribute(const Xml_Tree_Node* node, const char* name)
{
    return node != nullptr ? node->get_attrib_value(name) : nullptr;
}

char* attribute(const Xml_Tree_Node* node, int id)
{
    return node != nullptr ? node->get_attrib_value(id) : nullptr;
}

int int_or(const char* text, int fallback)
{
    // The scanned value is used only on success, so whatever scan_int leaves behind after a
    // failure is not seen. A null text is passed on, so the fallback for a missing attribute
    // relies on scan_int refusing null.
    int value = fallback;
    return scan_int(text, &value) ? value : fallback;
}

double double_or(const char* text, double fallback)
{
    double value = fallback;
    return scan_double(text, &value) ? value : fallback;
}

}  // namespace

int get_int(const char* text) { return int_or(text, 0); }
int get_int(const Xml_Tree_Node* node) { return int_or(value_of(node), 0); }
int get_int(const Xml_Tree_Node* node, const char* name, int fallback) { return int_or(attribute(node, name), fallback); }
int get_int(const Xml_Tree_Node* node, int id, int fallback) { return int_or(attribute(node, id), fallback); }

std::uint64_t get_int64_from_hex(const Xml_Tree_Node* node, const char* name)
{
    return hex_str_to_int64(attribute(node, name));
}

std::uint64_t get_int64_from_hex(const Xml_Tree_Node* node, int id)
{
    return hex_str_to_int64(attribute(node, id));
}

double get_double(const Xml_Tree_Node* node) { return double_or(value_of(node), 0.0); }
double get_double(const char* text) { return double_or(text, 0.0); }
double get_double(const Xml_Tree_Node* node, const char* name, double fallback)
{
    return double_or(attribute(node, name), fallback);
}
double get_double(const Xml_Tree_Node* node, int id, double fallback) { return double_or(attribute(node, id), fallback); }

bool get_bool(const char* text)
{
    // Only the exact lower-case word counts; "1" and "TRUE" are false.
    return text != nullptr && std::strcmp(text, "true") == 0;
}

KvBuff* get_mime_cdata(const Xml_Tree_Node* node)
{
    const char* text = value_of(node);
    // A missing value still gives a new, empty buffer, which the caller owns, so there is no null
    // to test for on this path.
    if (text == nullptr)
        return new KvBuff;
    std::size_t length = std::strlen(text);
    // The length is capped before the cast, which would otherwise wrap: 0x100000005 would become
    // 5.
    return base64_decode(text, length > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(length));
}

char* str_utf(Xml_Tree_Node* node, const char* name)
{
    return utf8_w1250_str(attribute(node, name));
}

char* str_utf(Xml_Tree_Node* node, int id)
{
    return utf8_w1250_str(attribute(node, id));
}

char* strdup_utf_atn(Xml_Tree_Node* node, const char* name)
{
    return str_dup(str_utf(node, name));
}

char* strdup_utf(Xml_Tree_Node* node, int id)
{
    return str_dup(str_utf(node, id));
}

char* str_dup_utf(char* text)
{
    return str_dup(utf8_w1250_str(text));
}

char* str_dup_xml(const Xml_Tree_Node* node, int id)
{
    return str_dup(attribute(node, id));
}

char* str_dup_0D(const char* text)
{
    if (text == nullptr)
        return nullptr;
    std::string out;
    for (const char* at = text; *at != '\0'; ++at) {
        // Dropping each carriage return and then adding one before each line feed keeps existing
        // pairs from being doubled: "a\nb" and "a\r\nb" both give "a\r\nb". A lone carriage return
        // disappears.
        if (*at == '\r')
            continue;
        if (*at == '\n')
            out += '\r';
        out += *at;
    }
    return str_dup(out.c_str());
}

char* str_dup_utf_0D(const char* text)
{
    // The pointer that comes back is treated as the block str_dup_0D allocated: utf_to_kvstr frees
    // it.
    return utf8_w1250_str(str_dup_0D(text));
}

void utf_to_kvstr(KvStr& out, const char* text)
{
    char* converted = str_dup_utf_0D(text);
    // The converted text is freed right after this call, so `out` has to hold a copy of its own.
    out.set(converted);
    std::free(converted);
}

void utf_to_kvstr(KvStr& out, const Xml_Tree_Node* node, int id)
{
    const char* text = attribute(node, id);
    // A missing or empty attribute leaves `out` as it was, so a default set beforehand survives.
    if (text == nullptr || *text == '\0')
        return;
    utf_to_kvstr(out, text);
}

const char* bools_to_str(const bool* first, const bool* last)
{
    char* slot = get_format_buffer();
    int n = 0;
    // `last` is the last flag itself, not one past it. At most 100 flags are written, so the slot
    // needs room for 101 characters; true, false, true gives "101".
    for (const bool* at = first; first != nullptr && last != nullptr && at <= last && n < 100; ++at)
        slot[n++] = *at ? '1' : '0';
    slot[n] = '\0';
    return slot;
}

void str_to_bools(const Xml_Tree_Node* node, int id, bool* first, bool* last)
{
    const char* text = attribute(node, id);
    if (text == nullptr || first == nullptr || last == nullptr)
        return;
    // Stops at the shorter of the two: "10" read into three flags sets true and false and leaves
    // the third unchanged. Any character but '0' counts as true.
    for (bool* at = first; *text != '\0' && at <= last; ++at, ++text)
        *at = *text != '0';
}

void read_date_time(TDateTime& out, const Xml_Tree_Node* node, int id)
{
    const char* text = attribute(node, id);
    // A null text is caught first and never reaches FromAnsi. Today's date replaces whatever a
    // failed parse may have left in `out`.
    if (text == nullptr || !TryStrToDateTime(UnicodeString::FromAnsi(text), out))
        out = Date();
}
