#pragma once
// A window's files through its open and save dialogs: the XML dialog pair, the load of a document
// through the gate (host/DocumentGate.h), which takes a file only when every value of it comes
// back and otherwise names the file and what could not be read, and the save that reports a
// failure by "error.save" and leaves the window's data as it was; and the one way a save that
// failed is told, for the plug-in's windows and for the library's controls.

#include "host/DocumentComparison.h"

#include <functional>

class TComponent;
class TMemoryStream;
class TOpenDialog;
class TSaveDialog;
class TStream;
class UnicodeString;

namespace vcl {
class PluginBase;
}

// An open and a save dialog of `owner` for XML files (filter "XML|*.xml", default extension "xml"),
// named `openName` and `saveName`; the save dialog asks before it replaces a file.
void make_xml_dialogs(TComponent* owner, TOpenDialog*& open, const char16_t* openName, TSaveDialog*& save,
                      const char16_t* saveName);

// What became of a load or a save through a dialog.
enum class FileOutcome { Cancelled, Done, Failed };

// Reads the document at `path` through the gate: `load(stream)` reads it into data of its own
// (answering false for a document of another kind, or raising), `save(stream)` writes what it read,
// and the two are compared by `rules`. Done only when every value came back: the caller takes over
// what was read then, and only then. Otherwise one error box through `base` says "error.loadFile"
// with the path, and on the next line what could not be read, and answers Failed; a missing file
// is told the same way.
FileOutcome load_document(vcl::PluginBase* base, const UnicodeString& path, const std::function<bool(TStream*)>& load,
                          const std::function<void(TStream*)>& save, const xml::ReadBackRules& rules = {});
// Runs the dialog, then load_document for the chosen file; Cancelled when none is chosen.
FileOutcome load_document_through_dialog(vcl::PluginBase* base, TOpenDialog* dialog, const std::function<bool(TStream*)>& load,
                                         const std::function<void(TStream*)>& save, const xml::ReadBackRules& rules = {});

// Runs a save the user asked for: `write()` writes the file. An exception shows "error.save" in an
// error box through `base` and answers Failed.
FileOutcome save_or_tell(vcl::PluginBase* base, const std::function<void()>& write);
// The same in a control of the library, which knows no plug-in: the failure shows the library's
// "grid.cant_write_file" under "warning.error" in its own message box, task-modal.
FileOutcome library_save_or_tell(const std::function<void()>& write);

// Runs the dialog; for a chosen file `write(path)` writes it, as save_or_tell does.
FileOutcome save_through_dialog(vcl::PluginBase* base, TSaveDialog* dialog, const std::function<void(const UnicodeString&)>& write);
// The same where `write(stream)` fills a memory stream that then goes to the file whole.
FileOutcome save_stream_through_dialog(vcl::PluginBase* base, TSaveDialog* dialog, const std::function<void(TMemoryStream&)>& write);
