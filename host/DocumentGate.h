#pragma once
// The one way in for every document the plug-in reads, whoever asks: a project's sub-file, a file
// of the plug-in folder, a file a window loads at the planner's word, the settings. The reader
// reads the bytes, the writer writes what was read again at once, and the two documents are
// compared (compare_read_back): a value read as a default, an entry given twice or an element
// passed over shows as a difference, whatever field it happened in.
//
//   xml::GateResult read = xml::read_through_gate(bytes, [&](TStream* s) { return list.Load(s); },
//                                                 [&](TStream* s) { list.Save(s); });
//   if (!read) tell(read.difference);

#include "host/DocumentComparison.h"

#include <functional>
#include <string>
#include <string_view>

class TMemoryStream;
class TStream;
class UnicodeString;

namespace xml {

enum class ReadKind {
    Missing,     // no file at the path (files only; no error)
    Unreadable,  // the reader refused it or raised: nothing of it may be taken
    Inexact,     // read, but what a writer writes back differs: `difference` says where first
    Exact,       // every value came back
};

struct GateResult {
    ReadKind kind{ReadKind::Unreadable};
    // Why the document is not exact: the first difference, or why it could not be read. Empty
    // when exact or missing.
    std::string difference;

    // True only when every value came back.
    explicit operator bool() const { return kind == ReadKind::Exact; }
    // Whether the reader took the document, exactly or not.
    bool read() const { return kind == ReadKind::Exact || kind == ReadKind::Inexact; }
};

// Reads `bytes` with `load`, which answers false for a document of another kind and may raise,
// then writes what it read with `save` and compares the two by `rules`. A `save` that raises
// makes the document inexact: what was read cannot be written back.
[[nodiscard]] GateResult read_through_gate(std::string_view bytes, const std::function<bool(TStream*)>& load,
                                           const std::function<void(TStream*)>& save, const ReadBackRules& rules = {});

// The file at `path`, read whole, through the gate. Missing when there is no such file;
// unreadable when it cannot be opened or read.
[[nodiscard]] GateResult read_file_through_gate(const UnicodeString& path, const std::function<bool(TStream*)>& load,
                                                const std::function<void(TStream*)>& save, const ReadBackRules& rules = {});

// The bytes a memory stream holds, whatever its position.
[[nodiscard]] std::string bytes_of(TMemoryStream& stream);

// The planner's message that the file at `path` could not be read exactly: `text` (the plug-in's
// "error.loadFile") with the path in place of its first "%s", and `why` on a line of its own below
// when there is one.
[[nodiscard]] std::u16string unread_file_text(std::u16string_view text, const UnicodeString& path, std::u16string_view why = {});

}
