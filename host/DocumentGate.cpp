/*
 * Runs a document through a caller's load and save callbacks and reports how well it survived. The
 * callbacks share whatever the caller bound them to, so load has to run before save, which then
 * writes what load left there. An exception from either becomes a GateResult with a text. The file
 * variant adds only the existence check and fetching the bytes.
 */
#include "host/DocumentGate.h"

#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"

#include <exception>

namespace xml {

namespace {

// What an exception raised by a reader or writer says, for the planner.
std::string message_of(const std::exception_ptr& error)
{
    try {
        // An exception_ptr can be inspected only by throwing it again. An unknown type gives an
        // empty text, which tells callers to use their own wording.
        std::rethrow_exception(error);
    } catch (const Exception& raised) {
        return win::utf16_to_utf8(raised.Message().str());
    } catch (const std::exception& raised) {
        return raised.what();
    } catch (...) {
        return {};
    }
}

// The whole content of a file, or false when it cannot be opened or read.
bool read_whole_file(const UnicodeString& path, std::string& content)
{
    try {
        TMemoryStream file;
        file.LoadFromFile(path);
        content = bytes_of(file);
        return true;
    } catch (...) {
        return false;
    }
}

}

std::string bytes_of(TMemoryStream& stream)
{
    const char* bytes = static_cast<const char*>(stream.Memory());
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
}

std::u16string unread_file_text(std::u16string_view text, const UnicodeString& path, std::u16string_view why)
{
    std::u16string message(text);
    // The path goes in before the reason is appended, so a "%s" inside the reason stays untouched.
    if (std::size_t at = message.find(u"%s"); at != std::u16string::npos)
        message.replace(at, 2, path.str());
    if (!why.empty()) {
        message += u'\n';
        message += why;
    }
    return message;
}

GateResult read_through_gate(std::string_view bytes, const std::function<bool(TStream*)>& load,
                             const std::function<void(TStream*)>& save, const ReadBackRules& rules)
{
    TMemoryStream stream;
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // Writing leaves the position at the end, where load would find nothing to read.
    stream.SetPosition(0);
    try {
        if (!load(&stream))
            return {ReadKind::Unreadable, "the document is not of its kind"};
    } catch (...) {
        std::string why = message_of(std::current_exception());
        return {ReadKind::Unreadable, why.empty() ? std::string("the document cannot be read") : why};
    }
    TMemoryStream back;
    try {
        save(&back);
    } catch (...) {
        std::string why = message_of(std::current_exception());
        // Inexact rather than Unreadable, since load did accept the document and read() must stay
        // true.
        return {ReadKind::Inexact, "what was read cannot be written back" + (why.empty() ? std::string() : ": " + why)};
    }
    Comparison same = compare_read_back(bytes, bytes_of(back), rules);
    if (!same)
        return {ReadKind::Inexact, std::move(same.difference)};
    return {ReadKind::Exact, {}};
}

GateResult read_file_through_gate(const UnicodeString& path, const std::function<bool(TStream*)>& load,
                                  const std::function<void(TStream*)>& save, const ReadBackRules& rules)
{
    // Asked first so that an absent file is no error; one that vanishes after this check comes out
    // as Unreadable.
    if (!FileExists(path))
        return {ReadKind::Missing, {}};
    std::string content;
    if (!read_whole_file(path, content))
        return {ReadKind::Unreadable, "the file cannot be read"};
    return read_through_gate(content, load, save, rules);
}

}
