#include "platform/vcl/TOpenDialog.h"

#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/MessageBoxes.h"

bool TOpenDialog::ask(CommonDialog kind, UnicodeString& chosen) const
{
    chosen = m_file_name;
    return Application->ask_dialog(kind, m_title.IsEmpty() ? m_filter : m_title, chosen);
}

UnicodeString TOpenDialog::with_default_ext(const UnicodeString& name) const
{
    if (m_default_ext.IsEmpty() || name.IsEmpty() || !ExtractFileExt(name).IsEmpty())
        return name;
    return name + u"." + m_default_ext;
}

bool TOpenDialog::Execute()
{
    UnicodeString chosen;
    if (!ask(CommonDialog::Open, chosen))
        return false;
    if (!FileExists(chosen))
        chosen = with_default_ext(chosen);
    m_file_name = chosen;
    return true;
}

bool TSaveDialog::Execute()
{
    for (;;) {
        UnicodeString chosen;
        if (!ask(CommonDialog::Save, chosen))
            return false;
        chosen = with_default_ext(chosen);
        if (Options().Contains(ofOverwritePrompt) && FileExists(chosen)) {
            UnicodeString text = chosen + u" already exists.\nDo you want to replace it?";
            UnicodeString caption = Title().IsEmpty() ? UnicodeString(u"Save As") : Title();
            if (Application->MessageBox(text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) != IDYES)
                continue;
        }
        SetFileName(chosen);
        return true;
    }
}
