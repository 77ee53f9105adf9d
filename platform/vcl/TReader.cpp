/*
 * Walks a binary component stream and sets what it finds on objects that already exist.
 * ReadRootComponent checks the signature, then read_object takes an object's properties and its
 * children, which are found by name. ReadProperty follows a dotted name to its target; a
 * collection is read straight into its items, while other property values are read whole and
 * handed to apply. The methods share one stream position, so each has to stop right after what it
 * took. They also share m_depth, which bounds the recursion through objects, lists and
 * collections.
 */
#include "platform/vcl/TReader.h"

#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TCollection.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/CodePages.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

bool is_integer(TValueType type) { return type == vaInt8 || type == vaInt16 || type == vaInt32 || type == vaInt64; }

bool is_text(TValueType type)
{
    return type == vaString || type == vaLString || type == vaWString || type == vaUTF8String;
}

UnicodeString from_ascii(std::string_view text) { return UnicodeString(win::ansi_to_utf16(text)); }

}

TReader::TReader(TStream* stream) : m_stream(stream) {}

void TReader::read(void* data, std::int64_t count)
{
    // A short read raises as well, so callers do not go on with partly filled data. A count of
    // zero leaves the stream untouched.
    if (count > 0 && m_stream->Read(data, count) != count)
        throw EReadError(u"Stream read error");
}

std::int32_t TReader::take_length()
{
    auto length = take<std::int32_t>();
    // Checked before the caller allocates: a length of 2,000,000,000 with 100 bytes left raises
    // here instead of asking for that much memory.
    if (length < 0 || length > m_stream->Size() - m_stream->Position())
        throw EReadError(u"Stream read error");
    return length;
}

void TReader::ReadSignature()
{
    char signature[4];
    read(signature, 4);
    if (std::memcmp(signature, "TPF0", 4) != 0)
        throw EReadError(u"Invalid stream format");
}

AnsiString TReader::ReadStr()
{
    // The length is a single byte, so a name holds at most 255 characters. Length 0 gives an empty
    // string, which read_value uses as the end of a set.
    auto length = take<unsigned char>();
    std::string text(length, '\0');
    read(text.data(), length);
    return AnsiString(std::move(text));
}

TValueType TReader::ReadValue()
{
    auto type = take<unsigned char>();
    if (type >= kValueTypeCount)
        throw EReadError(u"Invalid property value type " + IntToStr(int(type)));
    return static_cast<TValueType>(type);
}

TValueType TReader::NextValue()
{
    // Takes the type byte and steps back over it, so the stream must be able to seek. An unknown
    // type raises before the step back.
    TValueType type = ReadValue();
    m_stream->Seek(-1, soCurrent);
    return type;
}

bool TReader::EndOfList()
{
    // What follows may be a name, whose length byte is no value type: only the marker is looked at.
    auto next = take<unsigned char>();
    m_stream->Seek(-1, soCurrent);
    return next == vaNull;
}

void TReader::ReadListBegin()
{
    if (ReadValue() != vaList)
        throw EReadError(u"Invalid stream format");
}

void TReader::ReadListEnd()
{
    if (ReadValue() != vaNull)
        throw EReadError(u"Invalid stream format");
}

std::int64_t TReader::ReadInteger()
{
    // The stored types are signed and widen with their sign: an Int8 byte of FF gives -1, not 255.
    switch (ReadValue()) {
    case vaInt8: return take<std::int8_t>();
    case vaInt16: return take<std::int16_t>();
    case vaInt32: return take<std::int32_t>();
    case vaInt64: return take<std::int64_t>();
    default: throw EReadError(u"Invalid property value");
    }
}

bool TReader::ReadBoolean()
{
    TValueType type = ReadValue();
    if (type != vaFalse && type != vaTrue)
        throw EReadError(u"Invalid property value");
    return type == vaTrue;
}

double TReader::ReadFloat()
{
    // Peeks first because ReadInteger takes the type byte itself; for the other types it is taken
    // below, before the payload.
    TValueType type = NextValue();
    if (is_integer(type))
        return double(ReadInteger());
    ReadValue();
    switch (type) {
    // Both types carry the payload of a C++ double here, so they share one read.
    case vaExtended:
    case vaDouble: return take<double>();
    case vaSingle: return take<float>();
    default: throw EReadError(u"Invalid property value");
    }
}

float TReader::ReadSingle()
{
    if (ReadValue() != vaSingle)
        throw EReadError(u"Invalid property value");
    return take<float>();
}

std::int64_t TReader::ReadCurrency()
{
    if (ReadValue() != vaCurrency)
        throw EReadError(u"Invalid property value");
    return take<std::int64_t>();
}

double TReader::ReadDate()
{
    if (ReadValue() != vaDate)
        throw EReadError(u"Invalid property value");
    return take<double>();
}

AnsiString TReader::ReadIdent()
{
    switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "Nil";
    case vaNull: return "Null";
    default: throw EReadError(u"Invalid property value");
    }
}

AnsiString TReader::ReadString()
{
    switch (ReadValue()) {
    case vaString: return ReadStr();
    case vaLString: {
        std::string text(static_cast<size_t>(take_length()), '\0');
        read(text.data(), std::int64_t(text.size()));
        return AnsiString(std::move(text));
    }
    default: throw EReadError(u"Invalid property value");
    }
}

UnicodeString TReader::ReadWideString()
{
    switch (NextValue()) {
    case vaWString: {
        ReadValue();
        std::int32_t count = take_length();
        // The length counts UTF-16 units of two bytes, while take_length compared it with the
        // bytes left. With 100 bytes left, a count of 60 passes there but needs 120 bytes and
        // fails here.
        if (std::int64_t(count) * 2 > m_stream->Size() - m_stream->Position())
            throw EReadError(u"Stream read error");
        std::u16string text(size_t(count), u'\0');
        read(text.data(), std::int64_t(count) * 2);
        return UnicodeString(std::move(text));
    }
    case vaUTF8String: {
        ReadValue();
        std::string text(static_cast<size_t>(take_length()), '\0');
        read(text.data(), std::int64_t(text.size()));
        return UTF8ToString(text);
    }
    // ReadString expects the type byte still in the stream, which is why this switch only peeks
    // and the wide cases take it themselves.
    default: return UnicodeString(ReadString());
    }
}

std::vector<unsigned char> TReader::ReadBinary()
{
    if (ReadValue() != vaBinary)
        throw EReadError(u"Invalid property value");
    std::vector<unsigned char> bytes(static_cast<size_t>(take_length()));
    read(bytes.data(), std::int64_t(bytes.size()));
    return bytes;
}

// Reads the next value into the field that suits its type, so that it can be judged after the
// stream has moved past it. The type is peeked because the typed readers take it themselves. For
// binary data and collections only the type is kept, and their contents are dropped.
void TReader::read_value(Value& value)
{
    if (m_depth >= kMaxDepth)
        throw EReadError(u"Lists are nested too deeply");
    value.type = NextValue();
    switch (value.type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: value.integer = ReadInteger(); break;
    case vaExtended:
    case vaDouble:
    case vaSingle: value.real = ReadFloat(); break;
    case vaDate: value.real = ReadDate(); break;
    case vaCurrency: value.integer = ReadCurrency(); break;
    case vaString:
    case vaLString: value.text = ReadString(); break;
    case vaWString:
    case vaUTF8String: value.wide = ReadWideString(); break;
    case vaIdent:
    case vaFalse:
    case vaTrue:
    case vaNil:
    case vaNull: value.text = ReadIdent(); break;
    case vaBinary: ReadBinary(); break;
    case vaSet:
        ReadValue();
        // A set has no count: its member names follow one another until an empty one.
        for (AnsiString member = ReadStr(); !member.IsEmpty(); member = ReadStr())
            value.members.push_back(member);
        break;
    case vaList:
        ReadValue();
        ++m_depth;
        while (!EndOfList()) {
            value.items.emplace_back();
            // The reference to the new item stays valid during the recursion, since nested reads
            // grow that item's own list and not this one.
            read_value(value.items.back());
        }
        --m_depth;
        ReadListEnd();
        break;
    case vaCollection: SkipValue(); break;
    }
}

// Values other than collections are read into a Value and dropped. A collection is walked here:
// each item is an optional order number and then a list of name and value pairs. read_value sends
// collections to this method, so they must not be passed back to it.
void TReader::SkipValue()
{
    if (NextValue() != vaCollection) {
        Value ignored;
        read_value(ignored);
        return;
    }
    if (m_depth >= kMaxDepth)
        throw EReadError(u"Lists are nested too deeply");
    ReadValue();
    ++m_depth;
    while (!EndOfList()) {
        if (is_integer(NextValue()))
            ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
            ReadStr();
            SkipValue();
        }
        ReadListEnd();
    }
    --m_depth;
    ReadListEnd();
}

// An object is its class and name, then a property list, then a child list, each list closed by an
// end marker. With `skipHeader` false the stream must already stand at the first property, as it
// does once read_object has taken both names.
void TReader::SkipComponent(bool skipHeader)
{
    if (m_depth >= kMaxDepth)
        throw EReadError(u"Objects are nested too deeply");
    if (skipHeader) {
        ReadStr();
        ReadStr();
    }
    while (!EndOfList()) {
        ReadStr();
        SkipValue();
    }
    ReadListEnd();
    ++m_depth;
    while (!EndOfList())
        SkipComponent(true);
    --m_depth;
    ReadListEnd();
}

void TReader::error(const UnicodeString& message)
{
    bool handled = false;
    if (OnError)
        OnError(this, message, handled);
    // Returns to the caller only when the handler set `handled`, so each caller must then leave
    // the stream in step, by skipping the value or by having read it already.
    if (!handled)
        throw EReadError(message);
}

TComponent* TReader::ReadRootComponent(TComponent* root)
{
    ReadSignature();
    ReadStr();  // the class name; the root is given
    AnsiString name = ReadStr();
    // A root without a stored name keeps the name it has.
    if (!name.IsEmpty())
        root->SetName(UnicodeString(name));
    root->BeginLoading();
    try {
        read_object(root);
    } catch (...) {
        // Ends the loading state on failure too, so BeginLoading is matched on both paths.
        // Properties set before the error stay set.
        root->Loaded();
        throw;
    }
    root->Loaded();
    return root;
}

void TReader::read_object(TComponent* component)
{
    while (!EndOfList())
        ReadProperty(component);
    ReadListEnd();
    if (m_depth >= kMaxDepth)
        throw EReadError(u"Objects are nested too deeply");
    ++m_depth;
    while (!EndOfList()) {
        ReadStr();  // the class name; the owner made its components
        AnsiString name = ReadStr();
        // The search starts from the object the child is nested in, not from the root.
        TComponent* child = component->FindComponent(UnicodeString(name));
        if (child == nullptr) {
            error(u"Component \"" + UnicodeString(name) + u"\" not found");
            SkipComponent(false);
            continue;
        }
        // Reads the child's own properties and children, up to the marker that closes its child
        // list.
        read_object(child);
    }
    --m_depth;
    ReadListEnd();
}

void TReader::ReadProperty(TPersistent* instance)
{
    AnsiString path = ReadStr();
    const std::string& text = path.str();
    TPersistent* target = instance;
    const TPropInfo* property = nullptr;
    size_t start = 0;
    // Each round resolves one part of the path. For "Font.Color" the first dot is at 4, so "Font"
    // is looked up and, if it is a class property holding an object, that object becomes the
    // target and start becomes 5. "Color" has no dot after it, so the loop ends with its property
    // on that object.
    for (;;) {
        size_t dot = text.find('.', start);
        std::string_view part = std::string_view(text).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (dot == std::string::npos) {
            // "Strings" is matched only as the last part and only on a string list, ahead of the
            // published properties.
            if (auto* strings = dynamic_cast<TStrings*>(target); strings != nullptr && part == "Strings") {
                read_strings(strings);
                return;
            }
        }
        const TPropList* list = target->PublishedProps();
        property = list != nullptr ? list->Find(part) : nullptr;
        if (property == nullptr || dot == std::string::npos)
            break;
        TPersistent* object = property->Kind == tkClass ? property->GetObject(*target) : nullptr;
        // A part in the middle that is not a class property, or holds no object, is reported like
        // an unknown name.
        if (object == nullptr) {
            property = nullptr;
            break;
        }
        target = object;
        start = dot + 1;
    }
    if (property == nullptr) {
        error(u"Property " + from_ascii(text) + u" does not exist");
        SkipValue();
        return;
    }
    // Has to be settled before read_value, which would pass over the collection's items.
    if (NextValue() == vaCollection) {
        TPersistent* object = property->Kind == tkClass ? property->GetObject(*target) : nullptr;
        if (object != nullptr && read_collection_into(object))
            return;
        error(u"Property " + from_ascii(text) + u" holds no collection");
        // When read_collection_into answers false it has taken nothing, so the whole value is
        // still there to skip.
        SkipValue();
        return;
    }
    Value value;
    // Taken whole before apply judges it, so a value that is refused but handled leaves the stream
    // at the next property.
    read_value(value);
    apply(target, *property, value);
}

void TReader::read_strings(TStrings* strings)
{
    Value value;
    read_value(value);
    // Checked before Clear, so a value that is not a list leaves the old strings in place.
    if (value.type != vaList) {
        error(u"Invalid property value");
        return;
    }
    strings->BeginUpdate();
    strings->Clear();
    for (const Value& item : value.items) {
        if (!is_text(item.type)) {
            error(u"Invalid property value");
            // Drops just this entry; the text items around it are still added.
            continue;
        }
        strings->Add(item.type == vaWString || item.type == vaUTF8String ? item.wide : UnicodeString(item.text));
    }
    strings->EndUpdate();
}

// Sets the property through the setter for its kind. The value has already left the stream, so
// after a handled error there is nothing to skip and the property keeps its old value.
void TReader::apply(TPersistent* instance, const TPropInfo& property, const Value& value)
{
    UnicodeString invalid = u"Invalid property value for " + from_ascii(property.Name);
    switch (property.Kind) {
    case tkInteger:
    case tkInt64:
    case tkEnumeration:
        // An enumeration takes names only, while an integer property takes a number or a name that
        // ValueOf knows.
        if (is_integer(value.type) && property.Kind != tkEnumeration) {
            property.SetOrd(*instance, value.integer);
        } else if (value.type == vaIdent) {
            std::optional<std::int64_t> ordinal = property.ValueOf(value.text.str());
            if (!ordinal)
                return error(invalid);
            property.SetOrd(*instance, *ordinal);
        } else {
            return error(invalid);
        }
        return;
    case tkBoolean:
        if (value.type != vaFalse && value.type != vaTrue)
            return error(invalid);
        property.SetOrd(*instance, value.type == vaTrue ? 1 : 0);
        return;
    case tkSet: {
        if (value.type != vaSet)
            return error(invalid);
        std::int64_t bits = 0;
        for (const AnsiString& member : value.members) {
            std::optional<std::int64_t> ordinal = property.ValueOf(member.str());
            // Ordinals are bit positions in a 64-bit value, so members 0 and 3 give 1 + 8 = 9. One
            // bad member refuses the set as a whole, since SetOrd runs only after the loop.
            if (!ordinal || *ordinal < 0 || *ordinal >= 64)
                return error(invalid);
            bits |= std::int64_t(1) << *ordinal;
        }
        property.SetOrd(*instance, bits);
        return;
    }
    // Currency properties hold ten-thousandths: an integer 5 is set as 50000, while a vaCurrency
    // value is already scaled.
    case tkCurrency:
        if (value.type == vaCurrency)
            property.SetOrd(*instance, value.integer);
        else if (is_integer(value.type))
            property.SetOrd(*instance, value.integer * 10000);
        else
            return error(invalid);
        return;
    case tkFloat:
    case tkDate:
        if (is_integer(value.type))
            property.SetFloat(*instance, double(value.integer));
        else if (value.type == vaExtended || value.type == vaDouble || value.type == vaSingle || value.type == vaDate)
            property.SetFloat(*instance, value.real);
        else
            return error(invalid);
        return;
    case tkLString:
    case tkUString: {
        if (!is_text(value.type))
            return error(invalid);
        // Tells which field read_value filled: `wide` for these two types, `text` for the others.
        bool wide = value.type == vaWString || value.type == vaUTF8String;
        if (property.Kind == tkLString)
            property.SetAnsi(*instance, wide ? AnsiString(value.wide) : value.text);
        else
            property.SetWide(*instance, wide ? value.wide : UnicodeString(value.text));
        return;
    }
    case tkClass:
        // Nil is accepted and leaves the property as it is.
        if (value.type == vaNil)
            return;
        return error(invalid);
    }
}

bool TReader::read_collection_into(TPersistent* object)
{
    auto* collection = dynamic_cast<TCollection*>(object);
    if (collection == nullptr)
        return false;
    if (m_depth >= kMaxDepth)
        throw EReadError(u"Lists are nested too deeply");
    // Takes the type byte that ReadProperty has only peeked at.
    ReadValue();
    ++m_depth;
    collection->BeginUpdate();
    try {
        // The stream's items replace the existing ones instead of adding to them.
        collection->Clear();
        while (!EndOfList()) {
            // An item may carry its order number; the items are read in the order they stand.
            if (is_integer(NextValue()))
                ReadInteger();
            ReadListBegin();
            TCollectionItem* item = collection->Add();
            while (!EndOfList())
                ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        // Undoes BeginUpdate and the depth step before passing the error on; the items added so
        // far remain.
        collection->EndUpdate();
        --m_depth;
        throw;
    }
    collection->EndUpdate();
    --m_depth;
    return true;
}
