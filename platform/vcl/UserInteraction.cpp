/*
 * Fallbacks for users that override only the pure virtual questions: menus choose nothing, file
 * dialogs become common ones.
 */
#include "platform/vcl/UserInteraction.h"

TMenuItem* UserInteraction::popup_menu(TPopupMenu&, int, int) { return nullptr; }
void UserInteraction::bar_popup_menu(TdxBarCustomPopupMenu&, int, int) {}

bool UserInteraction::file_dialog(FileDialogQuestion& question)
{
    return common_dialog(question.kind, question.title, question.fileName);
}
