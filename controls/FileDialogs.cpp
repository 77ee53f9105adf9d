#include "controls/FileDialogs.h"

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

FileOutcome save_through_dialog(vcl::PluginBase* base, TSaveDialog* dialog, const std::function<void(const UnicodeString&)>& write)
{
    if (!dialog->Execute())
        return FileOutcome::Cancelled;
    try {
        write(dialog->FileName());
        return FileOutcome::Done;
    } catch (const std::exception&) {
        base->message_box("error.save", MB_ICONERROR);
        return FileOutcome::Failed;
    }
}

FileOutcome save_stream_through_dialog(vcl::PluginBase* base, TSaveDialog* dialog, const std::function<void(TMemoryStream&)>& write)
{
    return save_through_dialog(base, dialog, [&write](const UnicodeString& path) {
        TMemoryStream stream;
        write(stream);
        stream.SaveToFile(path);
    });
}
