#pragma once
// The component reader: reads the binary component format of TWriter (TWriter.h) back into a
// component. A property the instance does not have, or a value that does not fit it, goes to
// OnError; when the handler sets `handled` the whole value is skipped and reading goes on in step,
// otherwise the reader raises EReadError. A damaged stream raises EReadError.

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TValueType.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TComponent;
class TPersistent;
class TReader;
class TStream;
class TStrings;
struct TPropInfo;

using TReaderError = std::function<void(TReader* reader, const UnicodeString& message, bool& handled)>;

class TReader {
public:
    // Deeper nesting of objects and lists only comes from a damaged stream, and would exhaust the
    // stack: it raises EReadError.
    static constexpr int kMaxDepth = 256;

    explicit TReader(TStream* stream);
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    // Reads the signature and one object into `root`: its properties (dotted names reach
    // sub-objects, "X.Strings" a string list, collections get their items) and those of its
    // owned components found by name. Answers the root.
    TComponent* ReadRootComponent(TComponent* root);
    // One property of `instance`: its name and value.
    void ReadProperty(TPersistent* instance);

    // The low-level calls; each raises EReadError when the stream ends early or holds another
    // value type than asked.
    void ReadSignature();
    AnsiString ReadStr();
    TValueType ReadValue();
    // The next value type, without taking it.
    TValueType NextValue();
    // True when the next value is the end marker (not taken).
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    // Int8, Int16, Int32 or Int64.
    std::int64_t ReadInteger();
    std::int64_t ReadInt64() { return ReadInteger(); }
    bool ReadBoolean();
    // Extended, Double, Single or an integer.
    double ReadFloat();
    float ReadSingle();
    // The internal value: the amount times 10,000.
    std::int64_t ReadCurrency();
    double ReadDate();
    // vaIdent, or "False", "True", "Nil" and "Null" for their value types.
    AnsiString ReadIdent();
    // vaString or vaLString.
    AnsiString ReadString();
    // Any text type: WString, UTF8String, String or LString.
    UnicodeString ReadWideString();
    // The bytes of a vaBinary value.
    std::vector<unsigned char> ReadBinary();
    // Passes over the next value, whatever its type, lists, sets and collections included.
    void SkipValue();
    // Passes over one object (with its children); `skipHeader` also its class and name.
    void SkipComponent(bool skipHeader);

    TReaderError OnError;

private:
    // A value read whole, before it is applied to a property.
    struct Value {
        TValueType type{vaNull};
        std::int64_t integer{0};
        double real{0};
        AnsiString text;
        UnicodeString wide;
        std::vector<AnsiString> members;
        std::vector<Value> items;
    };

    void read(void* data, std::int64_t count);
    template <class T>
    T take()
    {
        T value{};
        read(&value, sizeof value);
        return value;
    }
    std::int32_t take_length();
    void read_value(Value& value);
    void read_object(TComponent* component);
    // Reads a collection value into `object` when it is a collection; false, nothing taken, if not.
    bool read_collection_into(TPersistent* object);
    void read_strings(TStrings* strings);
    void apply(TPersistent* instance, const TPropInfo& property, const Value& value);
    // Raises EReadError unless OnError handles the message.
    void error(const UnicodeString& message);

    TStream* m_stream;
    int m_depth{0};
};
