#include "platform/vcl/TFileOpenDialog.h"

#include "platform/vcl/TApplication.h"

// Asks the application for a file or folder, starting from the default folder, and keeps a
// non-empty answer.
bool TFileOpenDialog::Execute()
{
    UnicodeString chosen = m_default_folder;
    CommonDialog kind = m_options.Contains(fdoPickFolders) ? CommonDialog::Folder : CommonDialog::Open;
    if (!Application->ask_dialog(kind, m_title, chosen) || chosen.IsEmpty())
        return false;
    m_file_name = chosen;
    return true;
}
