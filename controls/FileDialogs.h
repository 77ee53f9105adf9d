#pragma once
// A window's files through its open and save dialogs: the XML dialog pair, and the load and save
// that report a failure by "error.load" and "error.save" and leave the window's data as it was;
// and the one way a save that failed is told, for the plug-in's windows and for the library's
// controls.

#include <functional>

class TComponent;
class TMemoryStream;
class TOpenDialog;
class TSaveDialog;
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

// Runs the dialog; for a chosen file `read(path)` reads it whole into data of its own and answers
// whether the file held what the window wants. A false answer or an exception shows "error.load"
// in an error box through `base`: the caller takes over what was read only on Done.
FileOutcome load_through_dialog(vcl::PluginBase* base, TOpenDialog* dialog, const std::function<bool(const UnicodeString&)>& read);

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
