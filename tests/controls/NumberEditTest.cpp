// The number edit as a user types into it: characters and separators in the user's locale, the
// value read from what was typed, the range check with its message box, Escape, and the two
// "changed" marks. Formatted edits land in number_edits.png.

#include "common/Localization.h"
#include "controls/KV_Panel.h"
#include "controls/KV_number_edit.h"
#include "controls/Tdlg_message.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Input.h"
#include "platform/win/SystemColors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::WindowTest;

// A borderless form holds two number edits, because most of what is tested happens when the focus
// leaves one: the typed text is read, checked against the bounds and shown again in its format.
// Tests type into m_edit and use m_other as the place to leave for.
class NumberEditTest : public WindowTest {
protected:
    NumberEditTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 200);
        m_edit = add(10);
        m_other = add(40);
        // The other edit takes the focus when the form is shown, so each test enters this one.
        m_other->SetTabOrder(0);
        m_form.Show();
    }
    ~NumberEditTest() override
    {
        // The decimal separator and the localization event are global, so they are put back here;
        // otherwise a test that changes them would alter how later ones read and word things.
        FormatSettings.DecimalSeparator = u',';
        SetLocalizationEvent(nullptr);
    }

    KV_number_edit* add(int top)
    {
        // The form owns the edit and frees it, so the fixture keeps plain pointers and deletes
        // nothing.
        auto* edit = new KV_number_edit(&m_form);
        edit->SetParent(&m_form);
        edit->SetBounds(10, top, 150, 21);
        return edit;
    }

    // Enters the edit, types the text over its selected contents and leaves it for the next edit.
    void type_and_leave(const UnicodeString& text)
    {
        m_edit->SetFocus();
        m_edit->SelectAll();
        user_input::type(text);
        // The keys must be handled while this edit still has the focus, so the messages are pumped
        // before the focus moves on.
        process_messages();
        m_other->SetFocus();
        process_messages();
    }

    // The next range message is looked at and confirmed with its OK button.
    void expect_message(UnicodeString* text)
    {
        // Call this before the step that opens the box: the box is modal and runs inside the focus
        // change, so the answer has to be waiting. The string behind the pointer must live until
        // then.
        m_user.answer_modal(mrCancel, [text](TCustomForm& form) {
            auto& box = dynamic_cast<Tdlg_message&>(form);
            *text = box.MessageText();
            EXPECT_EQ(box.Caption(), UnicodeString(u"Błąd"));
            EXPECT_FALSE(box.pnl_icon->Visible());
            // ASSERT leaves only the lambda, which is enough to keep Buttons(0) from being reached
            // when the count is wrong.
            ASSERT_EQ(box.ButtonCount(), 1);
            box.Buttons(0)->Click();
        });
    }

    TForm m_form{nullptr};
    KV_number_edit* m_edit{nullptr};
    KV_number_edit* m_other{nullptr};
};

}

TEST_F(NumberEditTest, TextIsReadInTheUsersLocale)
{
    struct Case {
        char16_t separator;
        const char16_t* range;  // null: the default
        const char16_t* typed;
        double value;
        const char16_t* shown;
    };
    // A separator missing from the range is dropped as it is typed, so 12,75 becomes 1275. With a
    // comma in the range, either a dot or a comma is taken as the user's separator, and a second
    // one is dropped: 1,2,3 reads as 1,23. A lone minus counts as 0.
    const Case cases[] = {
        {u',', u"0123456789", u"12,75", 1275, u"1275"},
        {u',', nullptr, u"1 234.5", 12345, u"12345"},
        {u',', u"0123456789-,", u"3.25", 3.25, u"3,25"},
        {u'.', u"0123456789-,", u"3,25", 3.25, u"3.25"},
        {u'.', u"0123456789-,", u"-0,5", -0.5, u"-0.5"},
        {u',', u"0123456789-,", u"1,2,3", 1.23, u"1,23"},
        {u',', u"0123456789-,", u"-", 0, u"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        FormatSettings.DecimalSeparator = c.separator;
        // One edit serves all cases, so the default range is set explicitly; otherwise the range
        // of the case before would remain.
        if (c.range != nullptr)
            m_edit->set_char_range(c.range);
        else
            m_edit->set_char_range(u"0123456789-");
        type_and_leave(c.typed);
        EXPECT_DOUBLE_EQ(m_edit->Value(), c.value);
        EXPECT_EQ(m_edit->Text(), UnicodeString(c.shown));
    }
    FormatSettings.DecimalSeparator = u'.';
    m_edit->set_char_range(u"0123456789-,");
    // The range was given with a comma but reads back with the user's separator, here the dot.
    EXPECT_EQ(m_edit->CharRange(), UnicodeString(u"0123456789-."));
}

TEST_F(NumberEditTest, PastedFractionIsCutWhereNoSeparatorIsAllowed)
{
    m_edit->set_char_range(u"0123456789");
    // SetText goes past the filter on typed keys, so the comma reaches the reading of the number,
    // which stops there: 12, where typing the same text gives 1275. The space in 1 234,5 below is
    // skipped, not a stop.
    m_edit->SetText(u"12,75");
    EXPECT_DOUBLE_EQ(m_edit->get_value(), 12);
    EXPECT_EQ(m_edit->Text(), UnicodeString(u"12"));
    m_edit->set_char_range(u"0123456789-");
    m_edit->SetText(u"1 234,5");
    EXPECT_DOUBLE_EQ(m_edit->get_value(), 1234);
    m_edit->set_text(u"abc");
    EXPECT_EQ(m_edit->Text(), UnicodeString(u"0"));
}

TEST_F(NumberEditTest, RangeCheckKeepsTheFocusAndTheEntryValueOrTakesABoundAHairAway)
{
    m_edit->set_char_range(u"0123456789-,");
    // The format has room for all the decimals typed below, so 10,0000000000001 shown as 10 proves
    // that the value became the bound and was not just rounded for display.
    m_edit->set_format(u"0.##############");
    struct Case {
        double min, max;
        const char16_t* typed;
        const char16_t* message;  // null: none
        const char16_t* shown;
    };
    // Two zero bounds mean no check. One bound other than zero turns it on for both, so with 1 and
    // 0 the entry 5 is above the maximum of 0.
    const Case cases[] = {
        {0, 0, u"99999", nullptr, u"99999"},
        {1, 0, u"5", u"Zbyt duża wartość.\n\nMaksymalna wartość to 0.000000", u"7"},
        {0, 10, u"11", u"Zbyt duża wartość.\n\nMaksymalna wartość to 10.000000", u"7"},
        {5, 10, u"2", u"Zbyt mała wartość.\n\nMinimalna wartość to 5.000000", u"7"},
        {0, 10, u"10,0000000000001", nullptr, u"10"},
        {5, 10, u"4,9999999999999", nullptr, u"5"},
        // Exactly on a negative bound: taken as typed, with no hair-away rounding to push it out.
        {-10, -5, u"-5", nullptr, u"-5"},
        {-10, -5, u"-10", nullptr, u"-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        // Clearing both bounds turns the check off, so 7 can be the entry value whatever the
        // range. In the second case 7 is itself above the maximum and is still brought back.
        m_edit->SetMin(0);
        m_edit->SetMax(0);
        m_edit->set_text(u"7");
        m_edit->SetMin(c.min);
        m_edit->SetMax(c.max);
        UnicodeString message;
        if (c.message != nullptr)
            expect_message(&message);
        type_and_leave(c.typed);
        EXPECT_EQ(message, UnicodeString(c.message != nullptr ? c.message : u""));
        EXPECT_EQ(m_edit->Text(), UnicodeString(c.shown));
        EXPECT_EQ(m_edit->Focused(), c.message != nullptr);
        // After a refusal the edit still has the focus. The bounds are cleared before leaving, or
        // the 7 could fail the check again and open a box that nobody answers.
        m_edit->SetMin(0);
        m_edit->SetMax(0);
        m_other->SetFocus();
        process_messages();
    }
}

TEST_F(NumberEditTest, EscapeBringsBackTheEntryTextAndSkipsTheCheck)
{
    m_edit->SetMax(10);
    m_edit->set_text(u"5");
    m_edit->SetFocus();
    user_input::type(u"50");
    // Without Escape the typed number would be above 10 and leaving would open the message box,
    // for which no answer is prepared here.
    user_input::key(VK_ESCAPE);
    process_messages();
    m_other->SetFocus();
    process_messages();
    EXPECT_EQ(m_edit->Text(), UnicodeString(u"5"));
    EXPECT_FALSE(m_edit->Focused());
    EXPECT_FALSE(m_edit->ModifiedValue());
}

TEST_F(NumberEditTest, ModifiedValueFollowsTheValueWhileTheModifiedFlagAlsoSeesDecimals)
{
    m_edit->set_char_range(u"0123456789-,");
    m_edit->set_text(u"2");
    m_edit->SetFocus();
    // End puts the caret after the 2, so the text becomes 2,0: edited, yet equal in value. The
    // comma has to be in the range, or the result would be 20.
    user_input::key(VK_END);
    user_input::type(u",0");
    process_messages();
    m_other->SetFocus();
    process_messages();
    EXPECT_EQ(m_edit->Text(), UnicodeString(u"2"));
    EXPECT_TRUE(m_edit->Modified());
    EXPECT_FALSE(m_edit->ModifiedValue());

    type_and_leave(u"3");
    EXPECT_TRUE(m_edit->ModifiedValue());
    // Both marks compare with the state on entering, not with the first value: 3 typed over 3
    // clears what the previous visit set.
    type_and_leave(u"3");
    EXPECT_FALSE(m_edit->ModifiedValue());
    EXPECT_FALSE(m_edit->Modified());
}

TEST(NumberEditTextTest, TheBoundGoesIntoOneFloatingConversionOrFollowsTheText)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    // The text is used as a format only if it has exactly one floating conversion with at most two
    // digits of width and of precision; %% is a plain percent sign. Anything else stays as it is,
    // with the bound after it. The apostrophe asks for the user's separators, so %'.2lf gives
    // 10,50 where %.2f gives 10.50.
    const Case cases[] = {
        {u"Max %lf", u"Max 10.500000"},
        {u"Max %.2f!", u"Max 10.50!"},
        {u"Max %+08.1lf", u"Max +00010.5"},
        {u"100%% max %g", u"100% max 10.5"},
        {u"Max %'.2lf", u"Max 10,50"},
        {u"Max %s", u"Max %s 10,5"},
        {u"Between %f and %f", u"Between %f and %f 10,5"},
        {u"%n%f", u"%n%f 10,5"},
        {u"%999999f", u"%999999f 10,5"},
        // Width and precision take two digits at most.
        {u"[%12.2f]", u"[       10.50]"},
        {u"[%.10f]", u"[10.5000000000]"},
        {u"%100f", u"%100f 10,5"},
        {u"%.100f", u"%.100f 10,5"},
        {u"No number", u"No number 10,5"},
        {u"Ends in %", u"Ends in % 10,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_bound_text(c.text, 10.5), UnicodeString(c.expected));
}

TEST(NumberEditTextTest, BigBoundsReadInDigitGroups)
{
    struct Case {
        const char16_t* text;
        double bound;
        const char16_t* expected;
    };
    // Groups of three are parted by no-break spaces, and the minus is not counted as a digit.
    // 1234567.25 lies exactly between two tenths and goes to the even one, ,2. A bound put after
    // the text is grouped too.
    const Case cases[] = {
        {u"Highest %'.0lf", 2147483647, u"Highest 2\u00A0147\u00A0483\u00A0647"},
        {u"Lowest %'.0lf", -1000, u"Lowest -1\u00A0000"},
        {u"Highest %'.0lf", 999, u"Highest 999"},
        {u"Highest %'.1f", 1234567.25, u"Highest 1\u00A0234\u00A0567,2"},
        {u"Highest", 4294967295, u"Highest 4\u00A0294\u00A0967\u00A0295"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_bound_text(c.text, c.bound), UnicodeString(c.expected)) << c.bound;
}

TEST_F(NumberEditTest, ATranslatedTextIsNeverUsedAsAFormat)
{
    SetLocalizationEvent([](const char* key) -> const char16_t* {
        // Every other key gets the caption that expect_message checks for.
        return std::string(key) == "editor.too_high_value" ? u"Too high: %s%s%n" : u"Błąd";
    });
    m_edit->SetMax(1);
    UnicodeString message;
    expect_message(&message);
    type_and_leave(u"3");
    EXPECT_EQ(message, UnicodeString(u"Too high: %s%s%n 1"));
    m_edit->SetMax(0);
    m_other->SetFocus();
    process_messages();
}

TEST_F(NumberEditTest, PictureOfFormattedEditsOneFocused)
{
    m_form.SetColor(clBtnFace);
    m_edit->set_char_range(u"0123456789-,");
    m_edit->set_format(u"#,##0.00");
    m_edit->set_text(u"1234567,891");
    m_other->set_char_range(u"0123456789-,");
    m_other->set_format(u"0.000");
    m_other->set_text(u"3,5");
    KV_number_edit* plain = add(70);
    plain->set_text(u"42");
    KV_number_edit* centred = add(100);
    centred->set_alignment(taCenter);
    centred->set_text(u"-17");
    m_other->set_color(2, clNavy);
    m_other->set_color(3, 0x00C0FFFF);
    m_other->SetFocus();
    process_messages();
    // The format is written with a comma for groups and a dot for decimals, but the text shows the
    // user's own signs; ,891 is rounded to ,89.
    EXPECT_EQ(m_edit->Text(), UnicodeString(u"1\u00A0234\u00A0567,89"));
    EXPECT_EQ(m_other->Color(), TColor(0x00C0FFFF));
    EXPECT_EQ(m_other->Text(), UnicodeString(u"3,500"));
    EXPECT_NE(GetWindowLongW(m_edit->Handle(), GWL_STYLE) & ES_RIGHT, 0);
    EXPECT_NE(GetWindowLongW(centred->Handle(), GWL_STYLE) & ES_CENTER, 0);
    ASSERT_TRUE(save_window_png(m_form, std::string(BRENSO_PICTURE_DIR) + "/number_edits.png"));
}

TEST_F(NumberEditTest, HandlersMayChangeTheShownTextAndReplaceTheCheck)
{
    m_edit->OnFormat = [](TObject*, double value, UnicodeString& text) {
        if (value > 100)
            text += u" (!)";
    };
    m_edit->set_value(150);
    EXPECT_EQ(m_edit->Text(), UnicodeString(u"150 (!)"));
    // The value is still 150, although the shown text now has a suffix that is no part of a
    // number.
    EXPECT_DOUBLE_EQ(m_edit->get_value(), 150);

    // The handler's answer stands in for the range check: no message, and the edit keeps the focus.
    m_edit->SetMax(10);
    bool refuse = true;
    m_edit->OnPerformCheck = [&](TObject*, bool& check, bool& result) {
        check = false;
        result = !refuse;
    };
    // The handler overrules the range both ways: 5 is within the maximum of 10 but refused, and 50
    // is above it but accepted.
    type_and_leave(u"5");
    EXPECT_TRUE(m_edit->Focused());
    refuse = false;
    type_and_leave(u"50");
    EXPECT_FALSE(m_edit->Focused());
    EXPECT_EQ(m_edit->Text(), UnicodeString(u"50"));
}

// A new edit shows its lower bound, 0, and takes digits and the minus sign only.
TEST_F(NumberEditTest, ANewEditShowsZeroAndTakesDigitsAndTheMinus)
{
    KV_number_edit* fresh = add(70);
    EXPECT_EQ(fresh->Text(), UnicodeString(u"0"));
    EXPECT_EQ(fresh->CharRange(), UnicodeString(u"0123456789-"));
    EXPECT_FALSE(fresh->ModifiedValue());
    EXPECT_FALSE(fresh->is_format_stored());
}
