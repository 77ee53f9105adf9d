#pragma once
// Converts a component stream (TWriter.h) to the configuration XML, written through the XML
// writer's open sink; the conversion runs in the constructor. Three blanks indent each level.
// Floats are written with "." whatever the process-wide decimal separator is, which is put back
// on every path. A damaged stream, or one nested deeper than the component reader takes, raises
// EReadError after the text written so far.

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TReader.h"
#include "platform/vcl/TValueType.h"
#include "platform/vcl/UnicodeString.h"

class TStream;

class ObjectBinaryToXml {
public:
    ObjectBinaryToXml(TStream* stream, int indent);
    ObjectBinaryToXml(const ObjectBinaryToXml&) = delete;
    ObjectBinaryToXml& operator=(const ObjectBinaryToXml&) = delete;

    void ConvertObject();
    void ConvertProperty();
    void ConvertValue(TValueType type);
    // Three blanks per level.
    void WriteIndent();
    // A line feed, then the indentation when asked.
    void NewLine(bool indent);
    // The text unchanged.
    void WriteElem(const AnsiString& text);
    // The text escaped.
    void WriteStr(const AnsiString& text);
    // The text in UTF-8, escaped.
    void WriteWStr(const UnicodeString& text);

private:
    void write_start_tag(const AnsiString& name, int type);

    // Counts the objects, lists and collections open; one more than the reader takes raises.
    void enter();

    int m_level;
    int m_depth{0};
    TReader m_reader;
    char16_t m_saved_separator;
};
