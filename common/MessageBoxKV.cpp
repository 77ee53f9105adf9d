/*
 * Routes a message to the installed dialog function, or to the platform's plain message box while
 * the one global pointer that both functions share is null.
 */
#include "common/MessageBoxKV.h"

#include "platform/vcl/UnicodeString.h"
#include "platform/win/Desktop.h"

namespace {

MessageBoxKVFunction g_dialog = nullptr;

}

int MessageBoxKV(const UnicodeString& text, const UnicodeString& caption, UINT flags, const TStrings* button_names,
                 const TStrings* button_texts, bool* flag)
{
    if (g_dialog != nullptr)
        return g_dialog(text, caption, flags, button_names, button_texts, flag);
    // `flag` stays unwritten on this path.
    return MessageBoxW(nullptr, text.c_str(), caption.c_str(), flags);
}

MessageBoxKVFunction set_message_box_kv(MessageBoxKVFunction dialog)
{
    MessageBoxKVFunction previous = g_dialog;
    g_dialog = dialog;
    return previous;
}
