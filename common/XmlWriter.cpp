/*
 * Builds XML text from name ids and values and sends it to whichever sink is open. All functions
 * share one process-wide state: an open function sets the sink, takes the names and writes the
 * prolog, and xml_close_file undoes this. Tags, attributes and text are composed by small
 * functions that end in write_bytes, the one place that looks at the sink; only a packed file's
 * header goes past it. Text is escaped first and then encoded. The start and stop functions move
 * the shared level, so their calls must pair up.
 */
#include "common/XmlWriter.h"

#include "common/Base64.h"
#include "common/CStringCompare.h"
#include "common/FileHandles.h"
#include "common/KvBuff.h"
#include "common/MemoryFiles.h"
#include "common/PolishText.h"
#include "common/SystemUtilities.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/CodePages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

enum Sink { kNoSink = 0, kFileSink = 1, kPackedSink = 2, kBufferSink = 3 };

// The handles are -1 unless their sink is open. The buffer is borrowed and must live until
// xml_close_file; the names table is owned and released with delete[]. Either names or name_of is
// set, not both. The scratch block is reused by successive xml_print calls.
struct WriterState {
    Sink sink{kNoSink};
    int file{-1};
    int packed{-1};
    KvBuff* buffer{nullptr};
    std::unique_ptr<KV_HEADER> header;
    XML_NAME_ID* names{nullptr};
    int names_count{0};
    const char* (*name_of)(int){nullptr};
    XML_NL_type newline{XML_NL_DROP_CR};
    int level{0};
    Kv_Dyn_Buff scratch;
};

// Constructed at the first call, so the state also exists for callers that run during static
// initialization.
WriterState& writer()
{
    static WriterState state;
    return state;
}

// Shared with the reader.
ENCD_type g_encoding = ENCD_NONE;

void write_bytes(const char* bytes, std::size_t count)
{
    WriterState& w = writer();
    if (count == 0)
        return;
    switch (w.sink) {
    case kFileSink:
        kvfl_write(w.file, bytes, count);
        break;
    case kPackedSink:
        mmsm_write(w.packed, bytes, count);
        break;
    case kBufferSink:
        // KvBuff::add takes its count as an int; a longer piece is dropped whole, not cut.
        if (count <= 0x7FFFFFFF)
            w.buffer->add(bytes, static_cast<int>(count));
        break;
    case kNoSink:
        break;
    }
}

void write_text(std::string_view text)
{
    write_bytes(text.data(), text.size());
}

// The Windows-1250 text in the document's encoding.
std::string encoded(std::string text)
{
    switch (g_encoding) {
    case ENCD_ISO_8859_2:
        // Source and destination may be the same, since one byte is replaced by one byte. The
        // UTF-8 way goes through UTF-16 and can lengthen the text, so it builds a new string.
        w1250_iso2_dsl(text.data(), text.data(), text.size());
        return text;
    case ENCD_UTF_8:
        return win::utf16_to_utf8(win::ansi_to_utf16(text));
    case ENCD_NONE:
        break;
    }
    return text;
}

// Runs before encoded(), while the text is still one byte per character. With XML_NL_BR, "a", CR
// LF, "b" becomes "a", a br element, "b"; otherwise the CR goes and the line feed stays. A CR
// without a line feed is dropped in both modes. The text must not be null; xml_txt checks that.
std::string escaped(const char* text)
{
    std::string out;
    for (const char* at = text; *at != '\0'; ++at) {
        switch (*at) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r':
            // at[1] is at worst the terminating zero, so looking ahead stays inside the string.
            // The extra step below skips the line feed that the br element replaces.
            if (writer().newline == XML_NL_BR && at[1] == '\n') {
                out += "<br/>";
                ++at;
            }
            break;
        default: out += *at; break;
        }
    }
    return out;
}

void write_name(int id)
{
    WriterState& w = writer();
    const char* name = w.names != nullptr ? xml_name_of(id, w.names, w.names_count)
                       : w.name_of != nullptr ? w.name_of(id)
                                              : nullptr;
    if (name != nullptr)
        write_text(name);
}

// Level 2 gives a line feed and four blanks. A negative level, left by an unpaired stop, counts as
// 0 here; converted to size_t it would ask for a huge string.
void new_line(int level)
{
    std::string line = "\n";
    line.append(2 * static_cast<std::size_t>(level > 0 ? level : 0), ' ');
    write_text(line);
}

// Releases the old table before taking new names. With a callback the array is ignored and no
// table is built. Called with null, 0 and null it just clears the names, as xml_close_file does.
void take_names(const char** names, int count, const char* (*name_of)(int))
{
    WriterState& w = writer();
    delete[] w.names;
    w.names = nullptr;
    w.names_count = 0;
    w.name_of = name_of;
    if (name_of == nullptr) {
        w.names = prepare_names_tbl(names, count);
        w.names_count = w.names != nullptr ? count : 0;
    }
}

void write_prolog()
{
    write_text("<?xml version=\"1.0\"  encoding=\"");
    write_text(encoding_name(g_encoding));
    write_text("\"?>\n");
}

// Writes "<name" and the (id, value) pairs up to the id -1, on a new line at the current level.
void open_tag_with_attributes(int id, va_list arguments)
{
    new_line(writer().level);
    xml_put('<');
    write_name(id);
    // The place of an argument fixes its type: an int id, then a const char* value. The closing -1
    // is read in the place of an id and has no value after it; without it the loop would read past
    // the arguments.
    for (;;) {
        int attribute = va_arg(arguments, int);
        if (attribute == -1)
            break;
        // A null value still writes the attribute, with nothing between its quotes.
        elem_arg(attribute, va_arg(arguments, const char*));
    }
}

}  // namespace

// ---- names ------------------------------------------------------------------------------------

int XML_NAME_ID::compare(const void* a, const void* b)
{
    return str_icmp(static_cast<const XML_NAME_ID*>(a)->name, static_cast<const XML_NAME_ID*>(b)->name);
}

// Sorting moves the entries, so positions are filled in afterwards, each at the index of its id.
// For the names "b", "a" the sorted table holds id 1 ("a") at 0 and id 0 ("b") at 1; entry 0 then
// gets position 1 and entry 1 position 0. xml_name_of(0) reads position 1 and finds "b".
XML_NAME_ID* prepare_names_tbl(const char** names, int count)
{
    if (names == nullptr || count < 1)
        return nullptr;
    auto* table = new XML_NAME_ID[static_cast<std::size_t>(count)];
    for (int i = 0; i < count; ++i)
        table[i] = XML_NAME_ID{i, 0, names[i]};
    std::qsort(table, static_cast<std::size_t>(count), sizeof(XML_NAME_ID), XML_NAME_ID::compare);
    for (int k = 0; k < count; ++k)
        table[table[k].id].position = k;
    return table;
}

// Searches the half-open range from low to high with the same caseless comparison that sorted the
// table; another order would miss names. The result is the id, not the place in the table.
int xml_bsearch_i(const char* name, const XML_NAME_ID* table, unsigned long long count)
{
    if (name == nullptr || table == nullptr)
        return -1;
    unsigned long long low = 0;
    unsigned long long high = count;
    while (low < high) {
        unsigned long long middle = low + (high - low) / 2;
        int order = str_icmp(name, table[middle].name);
        if (order == 0)
            return table[middle].id;
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return -1;
}

const char* xml_name_of(int id, const XML_NAME_ID* table, int count)
{
    if (table == nullptr || id < 0 || id >= count)
        return nullptr;
    int position = table[id].position;
    return position >= 0 && position < count ? table[position].name : nullptr;
}

// ---- state --------------------------------------------------------------------------------------

void set_encoding_type(ENCD_type encoding)
{
    g_encoding = encoding;
}

ENCD_type get_encoding_type()
{
    return g_encoding;
}

const char* encoding_name(ENCD_type encoding)
{
    switch (encoding) {
    case ENCD_ISO_8859_2: return "iso-8859-2";
    case ENCD_UTF_8: return "utf-8";
    case ENCD_NONE: break;
    }
    return "none";
}

// The file is opened before the state is touched, so a failure leaves the writer as it was. The
// sink must be set before the prolog, which is written through it. Close an earlier sink first:
// its handle is overwritten here.
bool xml_open_file_for_save(const char16_t* fileName, const char** names, int count, const char* (*nameOf)(int),
                            XML_NL_type newlineMode)
{
    int file = kvfl_open(fileName, KVFL_O_WRONLY | KVFL_O_CREAT | KVFL_O_TRUNC | KVFL_O_BINARY, 0);
    if (file < 0)
        return false;
    WriterState& w = writer();
    w.sink = kFileSink;
    w.file = file;
    w.newline = newlineMode;
    take_names(names, count, nameOf);
    write_prolog();
    return true;
}

bool xml_open_file_for_kvzip_save(const char16_t* fileName, KVFL_type type, const char** names, int count,
                                  const char* kind, const char* description, int version)
{
    auto header = std::make_unique<KV_HEADER>(type, version, kind);
    int packed = mmsm_open(fileName, MMSM_FILE_KV, KVFL_O_RDWR | KVFL_O_CREAT | KVFL_O_TRUNC | KVFL_O_BINARY, 0);
    if (packed < 0)
        return false;
    // The description has to be in the header before its bytes are written below; the prolog then
    // follows directly after those kSize bytes.
    if (description != nullptr)
        kvfl_pack_header_description(header->description, description);
    mmsm_write(packed, header.get(), KV_HEADER::kSize);
    WriterState& w = writer();
    w.sink = kPackedSink;
    w.packed = packed;
    w.header = std::move(header);
    w.newline = XML_NL_DROP_CR;
    take_names(names, count, nullptr);
    write_prolog();
    return true;
}

// Earlier content is discarded, and the writer keeps a pointer to this buffer until
// xml_close_file, so the buffer must not be destroyed before that.
void KvBuff::xml_set_buffer_for_save(const char** names, int count)
{
    // The writer appends: a view becomes an own buffer.
    if (!owns)
        set_int_buffer();
    length = 0;
    cursor = 0;
    WriterState& w = writer();
    w.sink = kBufferSink;
    w.buffer = this;
    w.newline = XML_NL_DROP_CR;
    take_names(names, count, nullptr);
    write_prolog();
}

// Sink, handle and level stay as they are. The open functions have written a prolog of their own,
// so a call right after one of them puts a second one into the document.
void xml_initialize(const char** names, int count, const char* (*nameOf)(int), XML_NL_type newlineMode)
{
    writer().newline = newlineMode;
    take_names(names, count, nameOf);
    write_prolog();
}

// The names go whatever the sink is. A packed document is saved, and a plain file committed, while
// the handle is still open. A second call finds no sink and has nothing left to close.
void xml_close_file()
{
    WriterState& w = writer();
    take_names(nullptr, 0, nullptr);
    switch (w.sink) {
    case kBufferSink:
        w.buffer = nullptr;
        break;
    case kPackedSink:
        mmsm_save_file(w.packed);
        mmsm_close(w.packed);
        w.packed = -1;
        w.header.reset();
        w.scratch.reset();
        break;
    case kFileSink:
        kvfl_commit_file(w.file);
        kvfl_close(w.file);
        w.file = -1;
        w.scratch.reset();
        break;
    case kNoSink:
        break;
    }
    w.sink = kNoSink;
}

void xml_free_buffer_for_save()
{
    xml_close_file();
}

int xml_level()
{
    return writer().level;
}

// ---- output -------------------------------------------------------------------------------------

void xml_print(const char* format, ...)
{
    WriterState& w = writer();
    if (w.sink == kNoSink || format == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    // The measuring pass uses up its va_list, so the writing pass needs a copy. For "%d-%d" with
    // 10 and 5 the first pass returns 4, five bytes are requested for the text and its zero, and
    // four are written. A negative length, a formatting error, writes nothing.
    va_list again;
    va_copy(again, arguments);
    int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length > 0) {
        // A block that cannot grow drops the text.
        auto* text = static_cast<char*>(w.scratch.make_space(static_cast<std::uint32_t>(length) + 1));
        if (text != nullptr) {
            std::vsnprintf(text, static_cast<std::size_t>(length) + 1, format, again);
            write_bytes(text, static_cast<std::size_t>(length));
        }
    }
    va_end(again);
}

void xml_put(char c)
{
    write_bytes(&c, 1);
}

void xml_txt(const char* text)
{
    if (text != nullptr)
        write_text(encoded(escaped(text)));
}

void xml_txt_raw(const char* text)
{
    if (text != nullptr)
        write_text(text);
}

void xml_txt_ap(const char* text)
{
    xml_put('"');
    xml_txt(text);
    xml_put('"');
}

void xml_txt_nl(const char* text)
{
    if (text == nullptr || *text == '\0')
        return;
    xml_txt(text);
    xml_put('\n');
}

void xml_txt_apnl(const char* text)
{
    xml_txt_ap(text);
    xml_put('\n');
}

// The tag stands at the old level and the level rises afterwards, so that children are indented
// one step further. elem_stop lowers it first, which lines the end tag up with its start.
void elem_start(int id)
{
    WriterState& w = writer();
    new_line(w.level);
    xml_put('<');
    write_name(id);
    xml_put('>');
    ++w.level;
}

void elem_stop(int id)
{
    WriterState& w = writer();
    --w.level;
    new_line(w.level);
    write_text("</");
    write_name(id);
    xml_put('>');
}

// No new line comes before the end tag, because it would become part of the element's text.
void elem_stop_txt(int id)
{
    write_text("</");
    write_name(id);
    xml_put('>');
    --writer().level;
}

// The tag is left open: elem_arg can add more attributes, then elem_arg_end or elem_arg_end_stop
// must close it. The latter takes back the level raised here.
void elem_arg_start(int id, ...)
{
    va_list arguments;
    va_start(arguments, id);
    open_tag_with_attributes(id, arguments);
    va_end(arguments);
    ++writer().level;
}

void elem_start_end_arg(int id, ...)
{
    va_list arguments;
    va_start(arguments, id);
    open_tag_with_attributes(id, arguments);
    va_end(arguments);
    ++writer().level;
    xml_put('>');
}

void elem_arg(int attrId, const char* value)
{
    xml_put(' ');
    write_name(attrId);
    xml_put('=');
    xml_txt_ap(value);
}

void welem_arg(int attrId, const UnicodeString& value)
{
    elem_arg(attrId, char_from_string(value));
}

void elem_arg_end()
{
    xml_put('>');
}

void elem_arg_end_stop()
{
    write_text("/>");
    --writer().level;
}

void elem_start_stop_arg(int id, ...)
{
    va_list arguments;
    va_start(arguments, id);
    open_tag_with_attributes(id, arguments);
    va_end(arguments);
    write_text("/>");
}

void elem_start_stop_txt(int id, const char* text)
{
    new_line(writer().level);
    xml_put('<');
    write_name(id);
    xml_put('>');
    xml_txt(text);
    write_text("</");
    write_name(id);
    xml_put('>');
}

void elem_start_stop_txt(int id, const UnicodeString& text)
{
    elem_start_stop_txt(id, char_from_string(text));
}

void elem_cdata(const char* text)
{
    new_line(writer().level);
    // Null gives an empty section.
    std::string body = encoded(text != nullptr ? text : "");
    // A section ends at the first "]]>": such a text goes on in the next section.
    std::string sections = "<![CDATA[";
    for (std::size_t from = 0;;) {
        std::size_t end = body.find("]]>", from);
        if (end == std::string::npos) {
            sections.append(body, from, std::string::npos);
            break;
        }
        // Takes the text up to and including "]]" and goes on at the '>'. For "a]]>b" the first
        // section holds "a]]" and the second ">b", so neither contains the closing sequence.
        sections.append(body, from, end + 2 - from);
        sections += "]]><![CDATA[";
        from = end + 2;
    }
    sections += "]]>";
    write_text(sections);
}

// Base64 has no ']' and only ASCII characters, so the data needs neither splitting nor encoding.
// The buffer from base64_encode is released here.
void elem_mime_cdata(const unsigned char* data, unsigned int length)
{
    new_line(writer().level);
    KvBuff* base64 = base64_encode(data, length);
    write_text("<![CDATA[");
    write_bytes(reinterpret_cast<const char*>(base64->data), base64->length);
    write_text("]]>");
    delete base64;
}
