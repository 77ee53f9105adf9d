/*
 * Installs itself as the application's user and puts the previous one back on destruction, so
 * nested instances must end in reverse order.
 */
#include "BenchUser.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/win/MessageBoxes.h"

BenchUser::BenchUser() : m_previous(Application->user()) { Application->set_user(this); }

BenchUser::~BenchUser() { Application->set_user(m_previous); }

int BenchUser::message_box(const UnicodeString&, const UnicodeString&, UINT flags)
{
    ++questions;
    // The low four bits hold the button set; icon and default-button flags lie above them.
    switch (flags & 0x0F) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}

int BenchUser::show_modal(TCustomForm&)
{
    ++questions;
    return mrCancel;
}

bool BenchUser::common_dialog(CommonDialog, const UnicodeString&, UnicodeString&)
{
    ++questions;
    return false;
}
