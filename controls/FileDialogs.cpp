/*
 * Runs a window's loads and saves and turns how they end into a FileOutcome, with the user told
 * about a failure before the function returns. Loads go from the dialog to load_document and on to
 * the gate; saves go from the dialog through save_or_tell to save_and_tell, where exceptions are
 * caught. Cancelling a dialog ends the path before any reading or writing and shows no message.
 */
#include "controls/FileDialogs.h"

#include "common/Localization.h"
#include "common/MessageBoxKV.h"
#include "controls/VclPluginBase.h"
#include "controls/WindowKit.h"
#include "host/DocumentGate.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/win/CodePages.h"
#include "platform/win/MessageBoxes.h"

#include <exception>
#include <string>

void make_xml_dialogs(TComponent* owner, TOpenDialog*& open, const char16_t* openName, TSaveDialog*& save,
                      const char16_t* saveName)
{
    open = make_named<TOpenDialog>(owner, openName);
    open->SetDefaultExt(u"xml");
    open->SetFilter(u"XML|*.xml");
    save = make_named<TSaveDialog>(owner, saveName);
    save->SetDefaultExt(u"xml");
    save->SetFilter(u"XML|*.xml");
    // Adds the prompt to the options the dialog already has instead of replacing them.
    save->SetOptions(save->Options() << ofOverwritePrompt);
}

FileOutcome load_document(vcl::PluginBase* base, const UnicodeString& path, const std::function<bool(TStream*)>& load,
                          const std::function<void(TStream*)>& save, const xml::ReadBackRules& rules)
{
    xml::GateResult read = xml::read_file_through_gate(path, load, save, rules);
    if (read)
        return FileOutcome::Done;
    // A missing file gets a reason of its own here, so that the message below has something to
    // show after the path.
    if (read.kind == xml::ReadKind::Missing)
        read.difference = "the file is not there";
    const std::u16string text = xml::unread_file_text(base->get_text("error.loadFile"), path, win::utf8_to_utf16(read.difference));
    Application->MessageBox(text.c_str(), base->pluginName.c_str(), MB_ICONERROR);
    return FileOutcome::Failed;
}

FileOutcome load_document_through_dialog(vcl::PluginBase* base, TOpenDialog* dialog, const std::function<bool(TStream*)>& load,
                                         const std::function<void(TStream*)>& save, const xml::ReadBackRules& rules)
{
    if (!dialog->Execute())
        return FileOutcome::Cancelled;
    return load_document(base, dialog->FileName(), load, save, rules);
}

namespace {

// The one place where a failed save is caught; the callers differ only in how they tell it. An
// exception derived from std::exception ends here, one of another type passes on to the caller.
FileOutcome save_and_tell(const std::function<void()>& write, const std::function<void()>& tell)
{
    try {
        write();
        return FileOutcome::Done;
    } catch (const std::exception&) {
        tell();
        return FileOutcome::Failed;
    }
}

}

FileOutcome save_or_tell(vcl::PluginBase* base, const std::function<void()>& write)
{
    return save_and_tell(write, [base] { base->message_box("error.save", MB_ICONERROR); });
}

FileOutcome library_save_or_tell(const std::function<void()>& write)
{
    return save_and_tell(write, [] {
        MessageBoxKV(GetLocalizationText(TXT_GRID_CANT_WRITE_FILE), GetLocalizationText(TXT_WARNING_ERROR), MB_ICONERROR | MB_TASKMODAL);
    });
}

FileOutcome save_through_dialog(vcl::PluginBase* base, TSaveDialog* dialog, const std::function<void(const UnicodeString&)>& write)
{
    if (!dialog->Execute())
        return FileOutcome::Cancelled;
    const UnicodeString path = dialog->FileName();
    // The lambda may hold references to locals because save_or_tell runs it before returning.
    return save_or_tell(base, [&write, &path] { write(path); });
}

FileOutcome save_stream_through_dialog(vcl::PluginBase* base, TSaveDialog* dialog, const std::function<void(TMemoryStream&)>& write)
{
    return save_through_dialog(base, dialog, [&write](const UnicodeString& path) {
        TMemoryStream stream;
        write(stream);
        // Reached only when the stream was filled without an exception, so a failure in
        // write(stream) leaves an existing file as it was.
        stream.SaveToFile(path);
    });
}
