/*
 * Gathers bytes with getc into the inherited m_line, joining physical lines until no quoted field
 * is open, then hands the record to cut_line_into_fields. get_line drives the work: try_get_line
 * calls read_another_line as often as needed and cut_cr_nl once at the end. An append can move
 * m_line, so pointers into it are taken afresh after each read, and a returned record lasts only
 * until the next one.
 */
#include "common/Csv_File.h"

#include "common/PolishText.h"
#include "platform/win/RuntimeFiles.h"

Csv_File::Csv_File(char separator_char, bool strict_quotes) : Csv_Buffer(separator_char, strict_quotes) {}

Csv_File::~Csv_File()
{
    close_file();
}

bool Csv_File::open_file(const char16_t* name)
{
    close_file();
    m_file = _wfopen(name, u"rb");
    if (m_file == nullptr)
        return false;
    long size = -1;
    if (std::fseek(m_file, 0, SEEK_END) == 0)
        size = std::ftell(m_file);
    std::rewind(m_file);
    // An empty file, a failed measurement and a size beyond 32 bits all give 0, yet the file still
    // counts as opened.
    m_size = size > 0 && size <= 0xFFFFFFFFL ? static_cast<std::uint32_t>(size) : 0;
    m_position = 0;
    return true;
}

void Csv_File::close_file()
{
    if (m_file != nullptr)
        fclose_shared(m_file);
    m_file = nullptr;
}

bool Csv_File::read_another_line(long& length)
{
    if (m_file == nullptr)
        return false;
    // Cutting back to `length` drops the terminator left by the previous call, so a continued
    // record gets no zero in its middle.
    m_line.resize(static_cast<std::size_t>(length));
    int c = 0;
    while ((c = std::getc(m_file)) != EOF) {
        m_line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    bool grew = m_line.size() > static_cast<std::size_t>(length);
    length = static_cast<long>(m_line.size());
    m_line.push_back('\0');
    return grew;
}

long Csv_File::cut_cr_nl(long length)
{
    // A CR goes only together with an LF: "ab\r\n" shrinks from 4 to 2, while a lone final CR
    // stays.
    if (length > 0 && m_line[static_cast<std::size_t>(length - 1)] == '\n') {
        --length;
        if (length > 0 && m_line[static_cast<std::size_t>(length - 1)] == '\r')
            --length;
    }
    m_line.resize(static_cast<std::size_t>(length));
    m_line.push_back('\0');
    return length;
}

bool Csv_File::is_separator_at_end(const char* text, long length) const
{
    for (long i = length - 1; i >= 0; --i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0 || (w1250_ctype[c] & kCtypeSpace) != 0)
            continue;
        return text[i] == separator;
    }
    return false;
}

long Csv_File::try_get_line(char** out)
{
    *out = nullptr;
    long length = 0;
    if (!read_another_line(length))
        return -1;
    // Only the part each line adds is scanned, so a long record costs its length once.
    bool open = open_at_end(m_line.data());
    while (open) {
        long before = length;
        if (!read_another_line(length))
            return -1;
        // The open state is passed on because the added part alone does not show that a quote
        // began earlier.
        open = open_at_end(m_line.data() + before, open);
    }
    length = cut_cr_nl(length);
    *out = m_line.data();
    return length;
}

bool Csv_File::get_line()
{
    char* record = nullptr;
    long length = try_get_line(&record);
    if (m_file != nullptr) {
        long at = std::ftell(m_file);
        m_position = at > 0 ? static_cast<std::uint32_t>(at) : 0;
    }
    if (record == nullptr)
        return false;
    // A blank line clears the fields and still counts as a record; when no record came, the old
    // fields remain.
    fields.clear();
    if (length > 0)
        cut_line_into_fields(record);
    return true;
}
