#include "platform/vcl/UserInteraction.h"

TMenuItem* UserInteraction::popup_menu(TPopupMenu&, int, int) { return nullptr; }
