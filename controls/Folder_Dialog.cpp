/*
 * Shows one of two system folder pickers, chosen by the major version that all dialogs share in a
 * static. The caller sets title and folder, calls execute and reads folder back when the answer is
 * true.
 */
#include "controls/Folder_Dialog.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TFileOpenDialog.h"
#include "platform/vcl/TForm.h"
#include "platform/win/FolderBrowser.h"

#include <memory>

std::int32_t Folder_Dialog::m_windows_version = 0;

Folder_Dialog::Folder_Dialog(TForm* parent_form) : parent(parent_form)
{
    // The low byte of GetVersion is the major version: a low word of 0x0106 gives 6, which selects
    // the newer dialog.
    if (m_windows_version == 0)
        m_windows_version = static_cast<std::int32_t>(GetVersion() & 0xFF);
}

bool Folder_Dialog::execute() { return m_windows_version < 6 ? execute_xp_style() : execute_vista_style(); }

bool Folder_Dialog::execute_vista_style()
{
    auto dialog = std::make_unique<TFileOpenDialog>(parent);
    TFileDialogOptions options = dialog->Options();
    dialog->SetOptions(options << fdoPickFolders << fdoNoValidate);
    dialog->SetTitle(title);
    dialog->SetDefaultFolder(folder);
    if (!dialog->Execute())
        return false;
    folder = dialog->FileName();
    return true;
}

bool Folder_Dialog::execute_xp_style()
{
    BROWSEINFOW info{};
    info.hwndOwner = parent != nullptr ? parent->Handle() : Application->Handle();
    info.lpszTitle = title.c_str();
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (chosen == nullptr)
        return false;
    char16_t path[MAX_PATH];
    // Fails for a chosen item without a file system path, such as a virtual shell folder; folder
    // then keeps its value.
    bool found = SHGetPathFromIDListW(chosen, path) != FALSE;
    if (found)
        folder = UnicodeString(path);
    // The shell allocated the item list, and the caller has to free it whether or not a path was
    // found.
    CoTaskMemFree(chosen);
    return found;
}
