#include "platform/vcl/InputQuery.h"

#include "platform/vcl/TApplication.h"

bool InputQuery(const UnicodeString& caption, const UnicodeString&, UnicodeString& value)
{
    // The user sees the caption as the dialog's title and answers with the whole text.
    UnicodeString answer = value;
    if (!Application->ask_dialog(CommonDialog::InputQuery, caption, answer))
        return false;
    value = answer;
    return true;
}
