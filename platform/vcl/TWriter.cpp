/*
 * Turns a tree of components into a binary stream by walking their property tables.
 * WriteRootComponent puts the signature first and hands over to WriteComponent, which recurses
 * through the owned components. The properties of each object pass through write_properties to
 * write_property, which picks a value format by the property's kind and may recurse into
 * sub-objects. Every byte ends up in write, so a failing stream surfaces as one exception from any
 * depth, with the bytes already written left in the stream. The writer keeps no state besides the
 * stream pointer, so correct nesting depends wholly on the order of the calls.
 */
#include "platform/vcl/TWriter.h"

#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TCollection.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/CodePages.h"

#include <limits>
#include <strings.h>

TWriter::TWriter(TStream* stream) : m_stream(stream) {}

// put passes the bytes of a value as they lie in memory, so multi-byte numbers take the byte order
// of the machine.
void TWriter::write(const void* data, std::int64_t count)
{
    if (m_stream->Write(data, count) != count)
        throw EWriteError(u"Stream write error");
}

void TWriter::WriteSignature() { write("TPF0", 4); }

void TWriter::WriteStr(const AnsiString& text)
{
    // Checked before the length byte goes out: 256 would wrap to 0 in that byte and read as an
    // empty name, which is also how a set or property list ends.
    if (text.Length() > 255)
        throw EWriteError(u"A name is longer than 255 characters");
    put(static_cast<unsigned char>(text.Length()));
    write(text.c_str(), text.Length());
}

void TWriter::WriteValue(TValueType type) { put(static_cast<unsigned char>(type)); }

void TWriter::WriteInteger(std::int64_t value)
{
    // Both bounds of each range are inclusive and signed: 127 takes one data byte, 128 and -129
    // take two, 40000 takes four.
    if (value >= -128 && value <= 127) {
        WriteValue(vaInt8);
        put(static_cast<std::int8_t>(value));
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(vaInt16);
        put(static_cast<std::int16_t>(value));
    } else if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        WriteValue(vaInt32);
        put(static_cast<std::int32_t>(value));
    } else {
        WriteValue(vaInt64);
        put(value);
    }
}

void TWriter::WriteFloat(double value)
{
    WriteValue(vaExtended);
    put(value);
}

void TWriter::WriteDouble(double value)
{
    WriteValue(vaDouble);
    put(value);
}

void TWriter::WriteSingle(float value)
{
    WriteValue(vaSingle);
    put(value);
}

void TWriter::WriteCurrency(std::int64_t value)
{
    WriteValue(vaCurrency);
    put(value);
}

void TWriter::WriteDate(double value)
{
    WriteValue(vaDate);
    put(value);
}

void TWriter::WriteIdent(const AnsiString& ident)
{
    // A match is written as the type byte alone, with no text after it; the spelling passed in is
    // lost.
    if (strcasecmp(ident.c_str(), "False") == 0)
        WriteValue(vaFalse);
    else if (strcasecmp(ident.c_str(), "True") == 0)
        WriteValue(vaTrue);
    else if (strcasecmp(ident.c_str(), "Nil") == 0)
        WriteValue(vaNil);
    else if (strcasecmp(ident.c_str(), "Null") == 0)
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteString(const AnsiString& text)
{
    // The same limit as in WriteStr, so its length check cannot throw from here. A text of 255
    // bytes still gets the short form, one of 256 the long one.
    if (text.Length() <= 255) {
        WriteValue(vaString);
        WriteStr(text);
        return;
    }
    WriteValue(vaLString);
    put(static_cast<std::int32_t>(text.Length()));
    write(text.c_str(), text.Length());
}

void TWriter::WriteWideString(const UnicodeString& text)
{
    WriteValue(vaWString);
    put(static_cast<std::int32_t>(text.Length()));
    // The count before this is in UTF-16 units but write takes bytes: a text of 3 units stores the
    // count 3 and then 6 bytes.
    write(text.str().data(), std::int64_t(text.Length()) * 2);
}

void TWriter::WriteUTF8Str(const std::string& utf8)
{
    WriteValue(vaUTF8String);
    put(static_cast<std::int32_t>(utf8.size()));
    write(utf8.data(), std::int64_t(utf8.size()));
}

void TWriter::WriteBinary(const void* data, std::int32_t count)
{
    WriteValue(vaBinary);
    put(count);
    write(data, count);
}

void TWriter::WriteRootComponent(TComponent* root)
{
    WriteSignature();
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent* component)
{
    WriteStr(AnsiString(component->ClassName()));
    WriteStr(AnsiString(component->Name()));
    WriteProperties(component);
    // Closes the property list; the marker at the end of the method closes the list of owned
    // components. Both are needed even when the lists are empty, or the reader would take what
    // follows for more of the same list.
    WriteListEnd();
    // The reader finds owned components by name: one without a name (a control's own parts) could
    // not be read back.
    for (int i = 0; i < component->ComponentCount(); ++i) {
        // Skipping a component skips its whole subtree, so a named component owned by a nameless
        // one is not written either.
        if (!component->Components(i)->Name().IsEmpty())
            WriteComponent(component->Components(i));
    }
    WriteListEnd();
}

void TWriter::WriteProperties(const TPersistent* instance) { write_properties(instance, {}); }

void TWriter::WriteCollection(const TCollection* collection)
{
    WriteValue(vaCollection);
    for (int i = 0; i < collection->Count(); ++i) {
        // The vaList byte in front of an item tells it apart from the vaNull that ends the
        // collection, even if the item has no property to write.
        WriteListBegin();
        WriteProperties(collection->Items(i));
        WriteListEnd();
    }
    WriteListEnd();
}

void TWriter::write_properties(const TPersistent* instance, const std::string& prefix)
{
    const TPropList* list = instance->PublishedProps();
    if (list == nullptr)
        return;
    for (const TPropInfo* property : list->All()) {
        // A property without a Stored test counts as stored.
        if (!property->Stored || property->Stored(*instance))
            write_property(instance, *property, prefix);
    }
}

void TWriter::write_property(const TPersistent* instance, const TPropInfo& property, const std::string& prefix)
{
    // The prefix is empty for the object itself and ends in a dot for a sub-object, so this is the
    // full dotted name.
    AnsiString name(prefix + property.Name);
    switch (property.Kind) {
    case tkInteger:
    case tkEnumeration:
    case tkSet:
    case tkBoolean:
    case tkInt64:
    case tkCurrency: {
        std::int64_t value = property.GetOrd(*instance);
        // Each case decides whether to leave the property out before it writes the name, since a
        // name in the stream must be followed by a value. With no Default set, even 0 is written.
        if (property.Default && *property.Default == value)
            return;
        WritePropName(name);
        if (property.Kind == tkEnumeration) {
            const char* ident = property.IdentOf(value);
            if (ident != nullptr)
                WriteIdent(ident);
            else
                WriteInteger(value);
        } else if (property.Kind == tkSet) {
            // Bit i stands for the entry at position i, whatever that entry's Value is, so Idents
            // must be in bit order. The value 5 writes the names at positions 0 and 2, then the
            // empty name. The bound of 64 keeps the shift within the width of the value.
            WriteValue(vaSet);
            for (std::size_t i = 0; i < property.Idents.size() && i < 64; ++i) {
                if ((value >> i) & 1)
                    WriteStr(property.Idents[i].Name);
            }
            WriteStr("");
        } else if (property.Kind == tkBoolean) {
            WriteBoolean(value != 0);
        } else if (property.Kind == tkCurrency) {
            WriteCurrency(value);
        } else if (const char* ident = property.IdentOf(value); ident != nullptr) {
            // Only tkInteger and tkInt64 get this far; a value listed in Idents goes out by name,
            // others as a number.
            WriteIdent(ident);
        } else {
            WriteInteger(value);
        }
        return;
    }
    case tkFloat:
    case tkDate: {
        double value = property.GetFloat(*instance);
        // Zero is left out here without a look at Default.
        if (value == 0)
            return;
        WritePropName(name);
        if (property.Kind == tkDate)
            WriteDate(value);
        else
            WriteFloat(value);
        return;
    }
    case tkLString: {
        AnsiString value = property.GetAnsi(*instance);
        if (value.IsEmpty())
            return;
        WritePropName(name);
        WriteString(value);
        return;
    }
    case tkUString: {
        UnicodeString value = property.GetWide(*instance);
        if (value.IsEmpty())
            return;
        WritePropName(name);
        WriteWideString(value);
        return;
    }
    case tkClass: {
        const TPersistent* object = property.GetObject(*instance);
        // References to components are not streamed; only objects the instance holds are.
        if (object == nullptr || dynamic_cast<const TComponent*>(object) != nullptr)
            return;
        // Collections and string lists are recognised before the general case below, which would
        // write only their published properties and not their contents.
        if (auto* collection = dynamic_cast<const TCollection*>(object)) {
            if (collection->Count() == 0)
                return;
            WritePropName(name);
            WriteCollection(collection);
            return;
        }
        if (auto* strings = dynamic_cast<const TStrings*>(object)) {
            if (strings->Count() == 0)
                return;
            // The lines go under a made-up sub-property: a list in the property "Items" is written
            // as "Items.Strings".
            WritePropName(AnsiString(name.str() + ".Strings"));
            WriteListBegin();
            for (int i = 0; i < strings->Count(); ++i)
                WriteWideString(strings->Strings(i));
            WriteListEnd();
            return;
        }
        // The sub-object gets no entry of its own, only its properties do: "Size" inside "Font"
        // becomes "Font.Size", and deeper levels add further parts. If all of them are left out,
        // nothing is written.
        write_properties(object, name.str() + ".");
        return;
    }
    }
}
