// The edits' small button as made on its own: its width, parent, type and hint before an edit
// adjusts it.

#include "controls/KV_edit_button.h"

#include "common/Localization.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TForm.h"
#include "platform/win/SystemMetrics.h"

#include <gtest/gtest.h>

using test_support::WindowTest;

namespace {

class EditButtonTest : public WindowTest {};

}

TEST_F(EditButtonTest, AButtonMadeAloneTakesTheScrollBarsWidthAndItsOwnerAsParent)
{
    SetLocalizationEvent(nullptr);
    TForm form(nullptr, 0);
    auto* button = new KV_edit_button(&form);
    EXPECT_EQ(button->Width(), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(button->Width(), 17);
    EXPECT_EQ(button->Parent(), &form);
    EXPECT_EQ(button->Type(), EBT_COMBO);
    EXPECT_EQ(button->Hint(), UnicodeString(u"Wysuń menu (F4)"));

    // Only the combo type takes the menu hint; a picture button keeps its own.
    button->SetHint(u"own");
    button->set_type(EBT_IMAGE);
    EXPECT_EQ(button->Hint(), UnicodeString(u"own"));
    button->set_type(EBT_COMBO);
    EXPECT_EQ(button->Hint(), UnicodeString(u"Wysuń menu (F4)"));
}
