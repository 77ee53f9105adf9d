#include "platform/vcl/TOpenDialog.h"

#include "platform/vcl/TApplication.h"

bool TOpenDialog::Execute()
{
    UnicodeString chosen = m_file_name;
    if (!Application->ask_dialog(CommonDialog::Open, m_title.IsEmpty() ? m_filter : m_title, chosen))
        return false;
    m_file_name = chosen;
    return true;
}
