/*
 * Finds a message box's default answer in a table: MB_YESNO | MB_DEFBUTTON2 (0x104) reads row 4,
 * column 1, and gives IDNO.
 */
#include "platform/win/MessageBoxes.h"

namespace win {

int default_message_box_answer(UINT flags)
{
    // Rows follow the MB_ type values 0 to 5; boxes with fewer than three buttons repeat the last
    // one.
    static constexpr int kButtons[][3] = {
        {IDOK, IDOK, IDOK},          {IDOK, IDCANCEL, IDCANCEL},  {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},     {IDYES, IDNO, IDNO},         {IDRETRY, IDCANCEL, IDCANCEL},
    };
    UINT type = flags & MB_TYPEMASK;
    if (type >= sizeof kButtons / sizeof kButtons[0])
        type = MB_OK;
    UINT index = (flags & MB_DEFMASK) >> 8;
    return kButtons[type][index < 3 ? index : 0];
}

}
