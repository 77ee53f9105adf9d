#include "platform/vcl/UserInteraction.h"

TMenuItem* UserInteraction::popup_menu(TPopupMenu&, int, int) { return nullptr; }
void UserInteraction::bar_popup_menu(TdxBarCustomPopupMenu&, int, int) {}
