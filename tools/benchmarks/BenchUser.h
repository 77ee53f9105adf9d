#pragma once
// The planner at the screen during a measurement: agrees to every question (yes, or OK where
// there is no yes), leaves modal forms with cancel and cancels dialogs, and counts what it saw.

#include "platform/vcl/UserInteraction.h"

class BenchUser : public UserInteraction {
public:
    BenchUser();
    ~BenchUser() override;
    BenchUser(const BenchUser&) = delete;
    BenchUser& operator=(const BenchUser&) = delete;

    int message_box(const UnicodeString& text, const UnicodeString& caption, UINT flags) override;
    int show_modal(TCustomForm& form) override;
    bool common_dialog(CommonDialog kind, const UnicodeString& title, UnicodeString& value) override;

    long questions{0};

private:
    UserInteraction* m_previous{nullptr};
};
