#pragma once
// The component writer: streams a component's published properties, and those of the components
// it owns, to a TStream in the platform's binary component format (ours; it stays in memory).
//
// Layout: the signature "TPF0"; an object is its class name, its object name, its properties, an
// end marker (vaNull), its owned objects that have a name and another end marker. An object has
// no prefix byte: a class name is never empty, so its length byte never reads as the end marker
// that closes the list of owned objects. A property is its name (dotted for a sub-object's
// property) and one value: the value type byte, then
// little-endian data: Int8/16/32/64 in 1/2/4/8 bytes; Extended, Double and Date as an 8-byte
// double; Single in 4 bytes; Currency as the 8-byte internal value; String and Ident with a
// 1-byte length; LString, UTF8String and Binary with a 4-byte length; WString with a 4-byte count
// of UTF-16 units; a set as its member names ended by an empty name; a list as values ended by
// vaNull; a collection as items, each an optional order integer and a list of properties, ended
// by vaNull. Names ("short strings") are at most 255 bytes.

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TValueType.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <string>

class TCollection;
class TComponent;
class TPersistent;
class TStream;
struct TPropInfo;

class TWriter {
public:
    explicit TWriter(TStream* stream);
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    // The signature, then the root with its properties and owned components.
    void WriteRootComponent(TComponent* root);
    // One object: class and name, properties, owned components that have a name.
    void WriteComponent(TComponent* component);
    // The published properties of `instance`, in order; values at their default and empty strings
    // are left out; sub-objects' properties follow under "Name.".
    void WriteProperties(const TPersistent* instance);
    // The items in order, each as a list of its properties; an empty collection is not written
    // as a property.
    void WriteCollection(const TCollection* collection);

    // The low-level calls: EWriteError when the stream refuses bytes, or for a name longer than
    // 255 bytes.
    void WriteSignature();
    void WriteStr(const AnsiString& text);
    void WritePropName(const AnsiString& name) { WriteStr(name); }
    void WriteValue(TValueType type);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // In the smallest of Int8, Int16, Int32 and Int64 that holds it.
    void WriteInteger(std::int64_t value);
    void WriteInt64(std::int64_t value) { WriteInteger(value); }
    void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
    void WriteFloat(double value);
    void WriteDouble(double value);
    void WriteSingle(float value);
    // The internal value: the amount times 10,000.
    void WriteCurrency(std::int64_t value);
    void WriteDate(double value);
    // "False", "True", "Nil" and "Null" (without regard to case) become their own value types.
    void WriteIdent(const AnsiString& ident);
    // vaString up to 255 bytes, else vaLString.
    void WriteString(const AnsiString& text);
    void WriteWideString(const UnicodeString& text);
    void WriteUTF8Str(const std::string& utf8);
    void WriteBinary(const void* data, std::int32_t count);

private:
    void write(const void* data, std::int64_t count);
    template <class T>
    void put(T value)
    {
        write(&value, sizeof value);
    }
    void write_properties(const TPersistent* instance, const std::string& prefix);
    void write_property(const TPersistent* instance, const TPropInfo& property, const std::string& prefix);

    TStream* m_stream;
};
