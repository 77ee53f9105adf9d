#pragma once
// Who drives the automation: the session script in the host program, or a test. It answers for
// the user whatever comes up while an action runs and was not answered by the action itself.

#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/UserInteraction.h"

#include <functional>
#include <optional>

class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // A modal window came up: answers a modal result to end it at once, or works inside the window
    // (more actions) while `still_open` answers true and then answers mrNone.
    virtual int modal(const UnicodeString& caption, const std::function<bool()>& still_open) = 0;
    // A common dialog: the chosen value (a path, "#RRGGBB", a text), or nullopt to cancel it.
    virtual std::optional<UnicodeString> dialog(CommonDialog kind, const UnicodeString& title) = 0;
    // A popup menu opened by the program itself: the caption of the entry to click, or nullopt.
    virtual std::optional<UnicodeString> menu(const UnicodeString& name) = 0;
    virtual int message_box(const UnicodeString& text, const UnicodeString& caption, UINT flags) = 0;
};
