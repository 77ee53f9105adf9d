/*
 * Walks a component stream once from front to back and writes XML as each piece is read, without
 * building a tree in between. Construction does the whole job: it reads the signature and converts
 * the root object, which recurses into its children, while property values recurse into list
 * elements and collection items. The reader's position, the indent level and the nesting depth are
 * shared by these steps, so each one must consume exactly its own part of the stream and restore
 * the level and depth it raised.
 */
#include "common/ObjectBinaryToXml.h"

#include "common/XmlWriter.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"

#include <string>

namespace {

AnsiString number(std::int64_t value) { return AnsiString(std::to_string(value)); }

AnsiString float_text(double value) { return AnsiString(FloatToStr(value)); }

bool is_integer(TValueType type) { return type == vaInt8 || type == vaInt16 || type == vaInt32 || type == vaInt64; }

}

ObjectBinaryToXml::ObjectBinaryToXml(TStream* stream, int indent)
    : m_level(indent), m_reader(stream), m_saved_separator(FormatSettings.DecimalSeparator)
{
    // float_text depends on this process-wide setting. The old value was captured in the
    // initialiser list, before this line overwrites it.
    FormatSettings.DecimalSeparator = u'.';
    try {
        m_reader.ReadSignature();
        ConvertObject();
    } catch (...) {
        FormatSettings.DecimalSeparator = m_saved_separator;
        throw;
    }
    FormatSettings.DecimalSeparator = m_saved_separator;
}

void ObjectBinaryToXml::WriteIndent()
{
    // One write per line: a deep list would otherwise grow the sink three bytes at a time.
    if (m_level > 0)
        xml_txt_raw(std::string(3 * static_cast<std::size_t>(m_level), ' ').c_str());
}

void ObjectBinaryToXml::NewLine(bool indent)
{
    xml_put('\n');
    if (indent)
        WriteIndent();
}

void ObjectBinaryToXml::WriteElem(const AnsiString& text) { xml_txt_raw(text.c_str()); }

void ObjectBinaryToXml::WriteStr(const AnsiString& text) { xml_txt(text.c_str()); }

void ObjectBinaryToXml::WriteWStr(const UnicodeString& text) { xml_txt(UTF8Encode(text).c_str()); }

void ObjectBinaryToXml::enter()
{
    // A depth equal to the limit still passes. Callers check before reading the nested content,
    // which bounds the recursion.
    if (++m_depth > TReader::kMaxDepth)
        throw EReadError(u"Objects and lists are nested too deeply");
}

void ObjectBinaryToXml::ConvertObject()
{
    enter();
    m_reader.ReadStr();  // the class name is not written
    AnsiString name = m_reader.ReadStr();
    NewLine(true);
    WriteElem("<Object");
    if (!name.IsEmpty()) {
        WriteElem(" Name=\"");
        WriteStr(name);
        WriteElem("\"");
    }
    WriteElem(">\n");
    ++m_level;
    // Two lists follow the names, first properties and then child objects. Each has its own end
    // mark, which must be consumed before reading goes on.
    while (!m_reader.EndOfList())
        ConvertProperty();
    m_reader.ReadListEnd();
    bool children = false;
    while (!m_reader.EndOfList()) {
        ConvertObject();
        children = true;
    }
    m_reader.ReadListEnd();
    --m_level;
    // A child leaves its end tag without a line feed, whereas the start tag and each property end
    // with one. Only children therefore need a line break here.
    if (children)
        NewLine(false);
    WriteIndent();
    WriteElem("</Object>");
    --m_depth;
}

void ObjectBinaryToXml::write_start_tag(const AnsiString& name, int type)
{
    WriteElem("<Property");
    if (!name.IsEmpty()) {
        WriteElem(" Name=\"");
        WriteStr(name);
        WriteElem("\"");
    }
    WriteElem(" Type=\"");
    // ConvertValue reads and writes both string kinds in the same way, so they share one type
    // number in the XML.
    WriteElem(number(type == vaUTF8String ? vaWString : type));
    WriteElem("\">");
}

void ObjectBinaryToXml::ConvertProperty()
{
    AnsiString name = m_reader.ReadStr();
    // The type is only peeked at here; ConvertValue consumes it together with the value.
    TValueType type = m_reader.NextValue();
    WriteIndent();
    write_start_tag(name, type);
    ConvertValue(type);
    WriteElem("</Property>\n");
}

void ObjectBinaryToXml::ConvertValue(TValueType type)
{
    switch (type) {
    case vaNull:
    case vaNil:
    case vaFalse:
        m_reader.ReadValue();
        WriteElem("0");
        return;
    case vaTrue:
        m_reader.ReadValue();
        WriteElem("1");
        return;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: WriteElem(number(m_reader.ReadInteger())); return;
    case vaExtended:
    case vaDouble:
    case vaSingle: WriteElem(float_text(m_reader.ReadFloat())); return;
    case vaDate: WriteElem(float_text(m_reader.ReadDate())); return;
    // Goes through the integer formatter, so the text has no decimal mark.
    case vaCurrency: WriteElem(number(m_reader.ReadCurrency())); return;
    case vaString:
    case vaLString: WriteStr(m_reader.ReadString()); return;
    case vaWString:
    case vaUTF8String: WriteWStr(m_reader.ReadWideString()); return;
    case vaIdent: WriteStr(m_reader.ReadIdent()); return;
    case vaBinary:
        // Binary values have no text; the value is passed over whole.
        m_reader.SkipValue();
        return;
    case vaSet: {
        m_reader.ReadValue();
        bool first = true;
        // An empty name ends the set, so a set without members writes nothing; members A and B
        // give "A, B".
        for (AnsiString member = m_reader.ReadStr(); !member.IsEmpty(); member = m_reader.ReadStr()) {
            if (!first)
                WriteElem(", ");
            WriteStr(member);
            first = false;
        }
        return;
    }
    case vaList:
        enter();
        m_reader.ReadValue();
        ++m_level;
        while (!m_reader.EndOfList()) {
            TValueType element = m_reader.NextValue();
            NewLine(true);
            write_start_tag(AnsiString(), element);
            ConvertValue(element);
            WriteElem("</Property>");
        }
        m_reader.ReadListEnd();
        --m_level;
        --m_depth;
        // Puts the caller's end tag on its own line at the level of the list's property.
        NewLine(true);
        return;
    case vaCollection:
        enter();
        m_reader.ReadValue();
        // With the property at level 1, Items stands at 6 blanks, each Item at 9 and its
        // properties at 12.
        ++m_level;
        NewLine(true);
        WriteElem("<Items>");
        ++m_level;
        while (!m_reader.EndOfList()) {
            NewLine(true);
            WriteElem("<Item>");
            // An item may carry an integer ahead of its property list; it is written directly
            // after the tag.
            if (is_integer(m_reader.NextValue()))
                WriteElem(number(m_reader.ReadInteger()));
            WriteElem("\n");
            m_reader.ReadListBegin();
            ++m_level;
            while (!m_reader.EndOfList())
                ConvertProperty();
            m_reader.ReadListEnd();
            --m_level;
            WriteIndent();
            WriteElem("</Item>");
        }
        m_reader.ReadListEnd();
        --m_level;
        NewLine(true);
        WriteElem("</Items>");
        --m_level;
        --m_depth;
        NewLine(true);
        return;
    }
    // Types without a case end here, after the caller has already written the start tag.
    throw EReadError(u"Invalid property value type");
}
