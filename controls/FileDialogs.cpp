#include "controls/FileDialogs.h"

#include "common/Localization.h"
#include "common/MessageBoxKV.h"
#include "controls/VclPluginBase.h"
#include "controls/WindowKit.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/win/MessageBoxes.h"

#include <exception>

void make_xml_dialogs(TComponent* owner, TOpenDialog*& open, const char16_t* openName, TSaveDialog*& save,
                      const char16_t* saveName)
{
    open = make_named<TOpenDialog>(owner, openName);
    open->SetDefaultExt(u"xml");
    open->SetFilter(u"XML|*.xml");
    save = make_named<TSaveDialog>(owner, saveName);
    save->SetDefaultExt(u"xml");
    save->SetFilter(u"XML|*.xml");
    save->SetOptions(save->Options() << ofOverwritePrompt);
}

FileOutcome load_through_dialog(vcl::PluginBase* base, TOpenDialog* dialog, const std::function<bool(const UnicodeString&)>& read)
{
    if (!dialog->Execute())
        return FileOutcome::Cancelled;
    bool complete = false;
    try {
        complete = read(dialog->FileName());
    } catch (const std::exception&) {
        complete = false;
    }
    if (complete)
        return FileOutcome::Done;
    base->message_box("error.load", MB_ICONERROR);
    return FileOutcome::Failed;
}

namespace {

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
    return save_or_tell(base, [&write, &path] { write(path); });
}

FileOutcome save_stream_through_dialog(vcl::PluginBase* base, TSaveDialog* dialog, const std::function<void(TMemoryStream&)>& write)
{
    return save_through_dialog(base, dialog, [&write](const UnicodeString& path) {
        TMemoryStream stream;
        write(stream);
        stream.SaveToFile(path);
    });
}
