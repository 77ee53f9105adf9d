// The library's message box as the user meets it: the buttons a set of flags and the caption
// prefixes make, where they stand, what a click, Enter, Escape and the close box answer, how wide
// the box grows for its text, and the "do not show again" check box. The question box with two
// extra buttons lands in message_box.png.

#include "common/Localization.h"
#include "common/MessageBoxKV.h"
#include "controls/KV_FONT.h"
#include "controls/KV_Panel.h"
#include "controls/Tdlg_message.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Accessibility.h"
#include "platform/win/Fonts.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/WinEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::WindowTest;

// How the user leaves the box.
enum class Leave { Click, Enter, Escape, CloseBox };

// What the user saw.
struct Seen {
    // Copies rather than pointers, because the box and its controls are gone when the tests look
    // at these values.
    std::vector<std::u16string> captions;
    // The component names of the buttons and of the text lines, in order.
    std::vector<std::u16string> names;
    std::vector<TPoint> places;
    std::vector<int> widths;
    // Stays -1 when no button is the box's default one; the same holds for the cancel button.
    int default_index{-1};
    int cancel_index{-1};
    std::vector<bool> shields;
    int client_width{0};
    int label_count{0};
    std::vector<int> label_heights;
    bool icon_shown{false};
    int buttons_panel_height{0};
    int check_top{0};
};

// Drives the modal box from inside its own modal call: show() registers what the user will do,
// opens the box and returns its answer, while m_seen keeps what was on screen.
class MessageBoxTest : public WindowTest {
protected:
    void TearDown() override
    {
        // The width test narrows the desktop, so its size is put back here for the tests that
        // follow, whatever the outcome of the test.
        Screen->set_size(1920, 1080);
        WindowTest::TearDown();
    }

    // Shows the box; the user looks at it, optionally works with it, and leaves it.
    int show(const char16_t* text, int flags, const char16_t* extra, const char16_t* texts, Leave leave, int button = 0,
             bool* dont_show = nullptr, const std::function<void(Tdlg_message&)>& work = {})
    {
        // Registered before the box opens, because MessageBoxKV returns only after the box has
        // been left. The handler plays the user while the box is shown.
        m_user.answer_modal(mrCancel, [&](TCustomForm& form) {
            // A reference cast, so a form of another class throws instead of being looked at as a
            // message box.
            auto& box = dynamic_cast<Tdlg_message&>(form);
            // Taken before the test's own work, so m_seen describes the box as it first appeared
            // and not what the work did to it.
            m_seen = look_at(box);
            if (work)
                work(box);
            switch (leave) {
            case Leave::Click:
                // The index counts from 0 over the standard buttons first and then the extra ones.
                box.Buttons(button)->Click();
                break;
            case Leave::Enter:
            case Leave::Escape:
                // The key goes through the application's messages, so it tests how the form treats
                // Enter and Escape and not just a button's click.
                user_input::key(leave == Leave::Enter ? VK_RETURN : VK_ESCAPE);
                Application->ProcessMessages();
                break;
            case Leave::CloseBox:
                // Sent, not posted, so the form has handled the close before the handler returns.
                SendMessageW(box.Handle(), WM_CLOSE, 0, 0);
                break;
            }
        });
        return MessageBoxKV(text, u"Plan", flags, extra, texts, dont_show);
    }

    // Reads the box through its public controls. Names of the buttons come first in the list and
    // those of the text lines after them, which the naming test relies on.
    static Seen look_at(Tdlg_message& box)
    {
        Seen seen;
        for (int i = 0; i < box.ButtonCount(); ++i) {
            TButton* button = box.Buttons(i);
            seen.captions.push_back(button->Caption().str());
            seen.names.push_back(button->Name().str());
            seen.places.push_back(TPoint{button->Left(), button->Top()});
            seen.widths.push_back(button->Width());
            seen.shields.push_back(button->ElevationRequired());
            // Compares pointers with the box's own idea of its default button, then checks that
            // the button agrees and has the focus. One button can hold both roles, as a lone OK
            // does.
            if (button == box.DefaultButton()) {
                EXPECT_TRUE(button->Default());
                EXPECT_TRUE(button->Focused());
                seen.default_index = i;
            }
            if (button == box.CancelButton()) {
                EXPECT_TRUE(button->Cancel());
                seen.cancel_index = i;
            }
        }
        seen.client_width = box.ClientWidth();
        seen.label_count = box.LabelCount();
        for (int i = 0; i < box.LabelCount(); ++i) {
            seen.label_heights.push_back(box.Labels(i)->Height());
            seen.names.push_back(box.Labels(i)->Name().str());
        }
        seen.icon_shown = box.pnl_icon->Visible();
        seen.buttons_panel_height = box.pnl_btns->Height();
        seen.check_top = box.check_dont_show->Top();
        return seen;
    }

    test_support::FixedFontMetrics m_fixed;
    Seen m_seen;
};

// One set of flags and texts with the buttons it makes and the answers it gives. Default and
// cancel indexes count from 0 over the whole row of buttons.
struct ButtonsCase {
    const char* name;
    int flags;
    // Captions of additional buttons, separated by |, where a leading $ marks the default button
    // and a leading # the cancel button.
    const char16_t* extra;
    // Replacement captions for the standard buttons, separated by |. An empty part keeps the
    // standard caption, so "||Zamknij" changes just the third.
    const char16_t* texts;
    std::vector<std::u16string> captions;
    int default_index;
    int cancel_index;
    // Answers of Enter, Escape and the close box.
    int enter, escape, close;
};

// Standard buttons answer 1 for OK, 2 for cancel, 6 for yes and 7 for no; extra buttons answer -1,
// -2 and so on. In "$A|#B|$C|#D" the later marks replace the earlier ones, so Enter presses C for
// -3 and Escape presses D for -4. With "$#Dalej" just the $ is taken: the # stays in the caption
// and Escape still goes to OK, which answers 1.
const ButtonsCase kButtonsCases[] = {
    {"WarningOk", 0x30, nullptr, nullptr, {u"OK"}, 0, 0, 1, 1, 1},
    {"QuestionYesNo", 0x24, nullptr, nullptr, {u"Tak", u"Nie"}, 0, 1, 6, 7, 7},
    {"OkCancel", 0x01, nullptr, nullptr, {u"OK", u"Anuluj"}, 0, 1, 1, 2, 2},
    {"YesNoCancelWithAThirdText", 0x03, nullptr, u"||Zamknij", {u"Tak", u"Nie", u"Zamknij"}, 0, 2, 6, 2, 2},
    {"CancelAndDefaultPrefixes", 0x00, u"#$Dalej", nullptr, {u"OK", u"Dalej"}, 1, 1, -1, -1, -1},
    {"PrefixesInTheOtherOrder", 0x00, u"$#Dalej", nullptr, {u"OK", u"#Dalej"}, 1, 0, -1, 1, 1},
    {"LaterMarksWin", 0x00, u"$A|#B|$C|#D", nullptr, {u"OK", u"A", u"B", u"C", u"D"}, 3, 4, -3, -4, -4},
    {"UnsupportedSetTwoShowsOk", 0x02, nullptr, nullptr, {u"OK"}, 0, 0, 1, 1, 1},
    {"UnsupportedSetFiveShowsOk", 0x15, nullptr, nullptr, {u"OK"}, 0, 0, 1, 1, 1},
    {"SetAboveFiveShowsOk", 0x0B, u"Inny", nullptr, {u"OK", u"Inny"}, 0, 0, 1, 1, 1},
};

class MessageBoxButtonsTest : public MessageBoxTest, public testing::WithParamInterface<ButtonsCase> {};

}

// Opens the same box three times, once for each way of leaving it. The look is checked after the
// first, and the close box is expected to answer like Escape.
TEST_P(MessageBoxButtonsTest, CaptionsRolesAndAnswers)
{
    const ButtonsCase& c = GetParam();
    EXPECT_EQ(show(u"Zapisać?", c.flags, c.extra, c.texts, Leave::Enter), c.enter);
    EXPECT_EQ(m_seen.captions, c.captions);
    EXPECT_EQ(m_seen.default_index, c.default_index);
    EXPECT_EQ(m_seen.cancel_index, c.cancel_index);
    EXPECT_EQ(show(u"Zapisać?", c.flags, c.extra, c.texts, Leave::Escape), c.escape);
    EXPECT_EQ(show(u"Zapisać?", c.flags, c.extra, c.texts, Leave::CloseBox), c.close);
}

// The case name becomes part of the test's name, so names in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Flags, MessageBoxButtonsTest, testing::ValuesIn(kButtonsCases),
                         [](const testing::TestParamInfo<ButtonsCase>& info) { return info.param.name; });

TEST_F(MessageBoxTest, ClicksAnswerTheStandardCodesAndTheExtraButtonsCountDown)
{
    EXPECT_EQ(show(u"?", 0x03, nullptr, nullptr, Leave::Click, 1), IDNO);
    // Yes and no take indexes 0 and 1, so the extra buttons are 2 and 3 and answer -1 and -2.
    EXPECT_EQ(show(u"?", 0x04, u"Raz|Dwa", nullptr, Leave::Click, 2), -1);
    EXPECT_EQ(show(u"?", 0x04, u"Raz|Dwa", nullptr, Leave::Click, 3), -2);
    // The ~ prefix is removed from the caption and marks the button as one that needs elevation,
    // which shows as its shield.
    EXPECT_EQ(show(u"?", 0x00, u"~Jako administrator", nullptr, Leave::Click, 1), -1);
    EXPECT_EQ(m_seen.captions[1], u"Jako administrator");
    EXPECT_EQ(m_seen.shields, (std::vector<bool>{false, true}));
}

// Buttons are 108 pixels apart and rows 33, and the panel is 8 + 33 per row high: 74 for two rows,
// 107 for three. A shorter last row is centred under the full ones: one button of three moves
// right by 108, two of three by 54, hence 62 and 170.
TEST_F(MessageBoxTest, ButtonRowsOfTwoForFourButtonsElseOfThreeWithTheLastRowCentred)
{
    struct Case {
        int flags;
        const char16_t* extra;
        std::vector<TPoint> places;
        int panel_height;
    };
    const Case cases[] = {
        {0x04, u"Raz|Dwa", {{8, 8}, {116, 8}, {8, 41}, {116, 41}}, 74},
        {0x03, u"A|B|C", {{8, 8}, {116, 8}, {224, 8}, {8, 41}, {116, 41}, {224, 41}}, 74},
        {0x03, u"A|B|C|D", {{8, 8}, {116, 8}, {224, 8}, {8, 41}, {116, 41}, {224, 41}, {116, 74}}, 107},
        {0x04, u"A|B|C", {{8, 8}, {116, 8}, {224, 8}, {62, 41}, {170, 41}}, 74},
    };
    for (const Case& c : cases) {
        // The number of buttons identifies the case, as the four cases have 4, 6, 7 and 5 of them.
        SCOPED_TRACE(testing::Message() << c.places.size() << " buttons");
        show(u"?", c.flags, c.extra, nullptr, Leave::Escape);
        EXPECT_EQ(m_seen.places, c.places);
        EXPECT_EQ(m_seen.buttons_panel_height, c.panel_height);
    }
    // The buttons are named from 1 in their order, standard ones first, and so are the lines.
    show(u"Ala\n\nkot", 0x04, u"Raz", nullptr, Leave::Escape);
    EXPECT_EQ(m_seen.names, (std::vector<std::u16string>{u"Btn1", u"Btn2", u"Btn3", u"Txt1", u"Txt2", u"Txt3"}));
}

TEST_F(MessageBoxTest, ALongCaptionWidensItsButtonAndPushesItsRowRight)
{
    // 16 characters of 6 pixels + 8.
    show(u"?", 0x03, nullptr, u"Zdecydowanie tak", Leave::Escape);
    EXPECT_EQ(m_seen.widths, (std::vector<int>{104, 100, 100}));
    // The second button starts after the widened first one: 8 + 104 + 8 = 120. The third follows
    // at the usual 108, because the other two keep the least width of 100.
    EXPECT_EQ(m_seen.places, (std::vector<TPoint>{{8, 8}, {120, 8}, {228, 8}}));
}

TEST_F(MessageBoxTest, WidthFollowsTheTextTheButtonsAndTheCheckBox)
{
    // No icon: the text's 5 × 6 pixels and the borders are narrower than one button's 116.
    show(u"Hello", 0x00, nullptr, nullptr, Leave::Enter);
    // One button of 100 with 8 on both sides; the text would need just 5 * 6 + 24 = 54.
    EXPECT_EQ(m_seen.client_width, 116);
    EXPECT_FALSE(m_seen.icon_shown);
    // 60 characters, the borders and the icon's 56.
    show(std::u16string(60, u'x').c_str(), 0x40, nullptr, nullptr, Leave::Enter);
    EXPECT_EQ(m_seen.client_width, 360 + 24 + 56);
    EXPECT_TRUE(m_seen.icon_shown);

    // Starts as true on purpose: the value passed in does not tick the check box, so leaving it
    // alone writes false back.
    bool dont_show = true;
    show(u"Hello", 0x00, nullptr, nullptr, Leave::Enter, 0, &dont_show);
    // Text and button need no more than 116 here, so the 400 comes from the check box alone.
    EXPECT_EQ(m_seen.client_width, 400);
    EXPECT_FALSE(dont_show);
    // The check box, 20 high, is centred in the panel of one button row, 41 high.
    EXPECT_EQ(m_seen.check_top, (41 - 20) / 2);

    // A very long line stops at 520, or at half a narrower desktop, and wraps.
    std::u16string words;
    // 240 characters of 6 pixels are 1440 pixels, far beyond either limit.
    for (int i = 0; i < 40; ++i)
        words += u"słowo ";
    show(words.c_str(), 0x10, nullptr, nullptr, Leave::Enter);
    EXPECT_EQ(m_seen.client_width, 520);
    // Half of 800 is below 520, so the desktop sets the limit now.
    Screen->set_size(800, 600);
    show(words.c_str(), 0x10, nullptr, nullptr, Leave::Enter);
    EXPECT_EQ(m_seen.client_width, 400);
    ASSERT_EQ(m_seen.label_count, 1);
    // The wrapped text stays a single label, which has to be higher than three lines of the
    // 11-pixel font.
    EXPECT_GT(m_seen.label_heights[0], 3 * 11);
}

TEST_F(MessageBoxTest, ButtonsMoveRightUnderAMessageWiderThanThey)
{
    // The rows move by the client width less the buttons' width (the widest left + 108).
    struct Case {
        const char* name;
        int flags;
        const char16_t* extra;
        std::u16string text;
        bool dont_show;
        int client_width;
        std::vector<TPoint> places;
    };
    // In the first case one button takes 116 of 440, so it moves by 324 from 8 to 332. With 24
    // characters the text needs 224, the same as two columns of buttons, and nothing moves; the
    // 25th character adds 6 pixels to both rows.
    const Case cases[] = {
        // Six pixels a character, the borders' 24 and the icon's 56.
        {"OneButtonUnderALongLine", 0x40, nullptr, std::u16string(60, u'x'), false, 440, {{332, 8}}},
        {"TwoRowsAsWideAsTheText", 0x44, u"Raz|Dwa", std::u16string(24, u'x'), false, 224,
         {{8, 8}, {116, 8}, {8, 41}, {116, 41}}},
        {"TwoRowsOneCharacterNarrower", 0x44, u"Raz|Dwa", std::u16string(25, u'x'), false, 230,
         {{14, 8}, {122, 8}, {14, 41}, {122, 41}}},
        {"TheCheckBoxWidensTheBox", 0x00, nullptr, u"Hello", true, 400, {{292, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool dont_show = false;
        // The check box appears when a pointer is passed, so the cases without it hand over null.
        show(c.text.c_str(), c.flags, c.extra, nullptr, Leave::Enter, 0, c.dont_show ? &dont_show : nullptr);
        EXPECT_EQ(m_seen.client_width, c.client_width);
        EXPECT_EQ(m_seen.places, c.places);
    }
}

TEST_F(MessageBoxTest, TrailingEmptyLinesGoInnerOnesStayAndAnEmptyTextShowsOneLine)
{
    struct Case {
        const char16_t* text;
        int lines;
    };
    // Trailing breaks are dropped before the lines are counted, a break between two lines keeps
    // its empty line, and a carriage return with line feed counts as one break. Null behaves like
    // an empty text.
    const Case cases[] = {{u"Ala\n\n", 1}, {u"Ala\n\nkot", 3}, {u"Ala\r\nkot", 2}, {u"", 1}, {u"\n\n", 1}, {nullptr, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(show(c.text, 0x00, nullptr, nullptr, Leave::Enter), IDOK);
        EXPECT_EQ(m_seen.label_count, c.lines);
    }
}

TEST_F(MessageBoxTest, AMessageWithoutTextStillSizesItsPanels)
{
    struct Look {
        int main, space, buttons, client;
    };
    // Takes the heights while the box is open, since the panels are gone once show() returns.
    auto look_of = [](Tdlg_message& box) {
        return Look{box.pnl_main->Height(), box.pnl_space->Height(), box.pnl_btns->Height(), box.ClientHeight()};
    };
    // The box with a one-line text is the yardstick: the boxes without text below must come out
    // with the same four heights.
    Look line{};
    show(u"Ala", 0x00, nullptr, nullptr, Leave::Enter, 0, nullptr, [&](Tdlg_message& box) { line = look_of(box); });
    // One button row: 8 + 33 under the text; the box is as high as its two panels.
    EXPECT_EQ(line.buttons, 41);
    EXPECT_EQ(line.client, line.buttons + line.main);
    // 103 is the client height of the form as designed, so this shows that the box was really
    // resized.
    EXPECT_NE(line.client, 103);
    // The cast gives the null the same type as the literals; without it the list's element type
    // could not be deduced.
    for (const char16_t* text : {u"", u"\n\n", static_cast<const char16_t*>(nullptr)}) {
        SCOPED_TRACE(text == nullptr ? "null" : "empty");
        Look empty{};
        show(text, 0x00, nullptr, nullptr, Leave::Enter, 0, nullptr, [&](Tdlg_message& box) { empty = look_of(box); });
        EXPECT_EQ(empty.main, line.main);
        EXPECT_EQ(empty.space, line.space);
        EXPECT_EQ(empty.buttons, line.buttons);
        EXPECT_EQ(empty.client, line.client);
    }

    // Shown as it was built, without a message: no line, no button; the space beside the icon
    // centres the (absent) text: (32 - 25) / 2 = 3, and the box shrinks to its two panels.
    Tdlg_message bare;
    Look shown{};
    m_user.answer_modal(mrCancel, [&](TCustomForm&) { shown = look_of(bare); });
    // Opened directly instead of through MessageBoxKV, so no message has filled the form.
    bare.ShowModal();
    EXPECT_EQ(shown.main, 56);
    EXPECT_EQ(shown.space, 3);
    EXPECT_EQ(shown.buttons, 20);
    EXPECT_EQ(shown.client, 76);
}

TEST_F(MessageBoxTest, TheCheckBoxStateIsWrittenBackEvenAfterTheCloseBox)
{
    bool dont_show = false;
    int answer = show(u"Usunąć?", 0x24, nullptr, nullptr, Leave::CloseBox, 0, &dont_show, [](Tdlg_message& box) {
        EXPECT_TRUE(box.check_dont_show->Visible());
        EXPECT_EQ(box.check_dont_show->Caption(), UnicodeString(GetLocalizationText(TXT_CHECK_DONT_SHOW_AGAIN)));
        // The tick is made by the work step, before the close box is used, and must reach the
        // caller although the answer is the cancel button's.
        box.check_dont_show->Click();
    });
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(dont_show);
}

TEST_F(MessageBoxTest, TheBoxStaysOnTopAndTellsScreenReadersWhenActivated)
{
    // Drops the events of earlier boxes, so the first two in the list belong to this one.
    win_testing::clear_win_events();
    HWND window = nullptr;
    show(u"Uwaga", 0x30, nullptr, nullptr, Leave::Enter, 0, nullptr, [&](Tdlg_message& box) {
        // Kept as a plain value for comparing with the event after the box is gone; the handle is
        // not used as a window by then.
        window = box.Handle();
        EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        EXPECT_EQ(box.Caption(), UnicodeString(u"Plan"));
        EXPECT_EQ(box.MessageText(), UnicodeString(u"Uwaga"));
    });
    const auto& events = win_testing::win_events();
    // At least two, because the events of leaving the box may follow; just the order of the first
    // two matters.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].event, EVENT_OBJECT_SELECTION);
    EXPECT_EQ(events[1].event, EVENT_OBJECT_FOCUS);
    EXPECT_EQ(events[1].window, window);
    EXPECT_EQ(events[1].idObject, OBJID_CLIENT);
}

TEST_F(MessageBoxTest, ScreenReaderReadsTheWholeMessageAndNeverTheFreedBox)
{
    // Declared outside the handler to keep a reference beyond the box's life, as a screen reader
    // might.
    IAccessible* object = nullptr;
    show(u"Plik zapisano.\nCzy otworzyć go teraz?", 0x24, nullptr, nullptr, Leave::Escape, 0, nullptr, [&](Tdlg_message& box) {
        win_testing::clear_win_events();
        // Only the client area has an object; the first request announces the box.
        EXPECT_EQ(SendMessageW(box.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(-1)), 0);
        EXPECT_TRUE(win_testing::win_events().empty());
        // Asks twice: both requests must yield an object, but just the first may announce the box,
        // so two events are expected after the loop and not four.
        for (int request = 0; request < 2; ++request) {
            LRESULT answer = SendMessageW(box.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
            IAccessible* got = nullptr;
            // A failure here leaves only the handler, not the test, which is why the pointer is
            // checked again after the box has closed.
            ASSERT_EQ(ObjectFromLresult(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&got)), S_OK);
            if (object != nullptr)
                object->Release();
            // A successful request hands out a reference of its own. The one from the earlier
            // request is released first, so a single reference is left for the end of the test.
            object = got;
        }
        const auto& events = win_testing::win_events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].event, EVENT_OBJECT_SELECTION);
        EXPECT_EQ(events[1].event, EVENT_OBJECT_FOCUS);
        EXPECT_EQ(events[1].window, box.Handle());
        EXPECT_EQ(events[1].idChild, CHILDID_SELF);

        // The child identifier for the object itself, which the accessibility calls expect as a
        // 32-bit integer variant.
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        ASSERT_EQ(object->get_accName(self, &name), S_OK);
        // The name is the whole text with its line break, although the box shows it as two labels.
        EXPECT_EQ(std::u16string(name, SysStringLen(name)), u"Plik zapisano.\nCzy otworzyć go teraz?");
        // The caller owns the returned string.
        SysFreeString(name);
        VARIANT answer;
        EXPECT_EQ(object->get_accRole(self, &answer), S_OK);
        EXPECT_EQ(answer.lVal, ROLE_SYSTEM_WINDOW);
        // The box's own state comes from its window; it has no children and nothing selected.
        EXPECT_EQ(object->get_accState(self, &answer), S_OK);
        EXPECT_EQ(answer.vt, VT_I4);
        long count = -1;
        EXPECT_EQ(object->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 0);
        // There are no children, so identifier 1 has to be refused as an invalid argument.
        VARIANT child = self;
        child.lVal = 1;
        EXPECT_EQ(object->get_accState(child, &answer), E_INVALIDARG);
        EXPECT_EQ(object->get_accSelection(&answer), S_OK);
        EXPECT_EQ(answer.lVal, CHILDID_SELF);

        // Activated again, the box is read again.
        win_testing::clear_win_events();
        // Calls the activation handler directly, which raises the same pair of events a second
        // time.
        box.FormActivate(&box);
        EXPECT_EQ(win_testing::win_events().size(), 2u);
    });
    // Ends the test when the handler got no object, as the calls below would go through a null
    // pointer.
    ASSERT_NE(object, nullptr);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    // The object has outlived its box. It must answer that it is disconnected and leave the name
    // null rather than reach for the freed form.
    EXPECT_EQ(object->get_accName(self, &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(name, nullptr);
    // A count of zero shows that this was the last reference, so neither the box nor the requests
    // kept one.
    EXPECT_EQ(object->Release(), 0u);
}

TEST_F(MessageBoxTest, WithoutTheSystemMessageFontTheDesignFontStays)
{
    // The metrics setting outlives the box, so it is switched back right after the box closes and
    // before the checks.
    win_testing::set_nonclient_metrics_available(false);
    UnicodeString face;
    show(u"?", 0x00, nullptr, nullptr, Leave::Enter, 0, nullptr, [&](Tdlg_message& box) { face = box.Font()->Name(); });
    win_testing::set_nonclient_metrics_available(true);
    EXPECT_EQ(face, UnicodeString(u"Tahoma"));

    win_testing::set_message_font(win::make_font(u"Verdana", -15));
    int height = 0;
    show(u"?", 0x00, nullptr, nullptr, Leave::Enter, 0, nullptr, [&](Tdlg_message& box) {
        face = box.Font()->Name();
        // The text lines must take the system's message font too, not just the form.
        height = box.Labels(0)->Font()->Height();
    });
    win_testing::set_message_font(win::make_font(u"Tahoma", -11));
    EXPECT_EQ(face, UnicodeString(u"Verdana"));
    EXPECT_EQ(height, -15);

    // The message font's weight and slant come along; a plain one leaves both off.
    for (const bool styled : {true, false}) {
        SCOPED_TRACE(styled);
        win_testing::set_message_font(win::make_font(u"Verdana", -13, styled, styled));
        TFontStyles style;
        show(u"?", 0x00, nullptr, nullptr, Leave::Enter, 0, nullptr, [&](Tdlg_message& box) { style = box.Font()->Style(); });
        win_testing::set_message_font(win::make_font(u"Tahoma", -11));
        EXPECT_EQ(style.Contains(fsBold), styled);
        EXPECT_EQ(style.Contains(fsItalic), styled);
    }
}

TEST_F(MessageBoxTest, TheNonVisualLibrarysMessagesReachTheBox)
{
    // This overload takes its extra captions as a string list instead of one text divided by |.
    TStringList names;
    names.Add(u"Ponów");
    bool flag = false;
    m_user.answer_modal(mrCancel, [](TCustomForm& form) {
        auto& box = dynamic_cast<Tdlg_message&>(form);
        // OK and the one extra button; the handler must not go on to index 1 if that one is
        // absent.
        ASSERT_EQ(box.ButtonCount(), 2);
        EXPECT_EQ(box.Buttons(1)->Caption(), UnicodeString(u"Ponów"));
        EXPECT_TRUE(box.check_dont_show->Visible());
        box.Buttons(1)->Click();
    });
    // The extra button answers -1 here as well, so both ways into the box share the same answer
    // codes.
    EXPECT_EQ(MessageBoxKV(UnicodeString(u"Drukarka"), UnicodeString(u"Błąd"), MB_ICONERROR | MB_OK, &names, nullptr, &flag), -1);
}

namespace {

// Serves by its address alone: the test installs it as the earlier hook and compares pointers,
// without calling it.
int other_dialog(const UnicodeString&, const UnicodeString&, UINT, const TStrings*, const TStrings*, bool*) { return IDABORT; }

}

// Installing the library's box keeps the hook that was there, whatever it is, and uninstalling
// puts that one back. The library's box is installed while this program runs; the case leaves it
// so.
TEST(MessageBoxHookTest, UninstallingTheLibrarysBoxPutsBackTheHookItFound)
{
    // Takes out the box that is installed while the program runs, so that the test can place its
    // own hook underneath.
    uninstall_message_box_kv();
    const MessageBoxKVFunction outer = set_message_box_kv(&other_dialog);
    install_message_box_kv();
    // Setting a hook returns the one before it, so the current hook is read by setting null and
    // putting the result straight back.
    const MessageBoxKVFunction library = set_message_box_kv(nullptr);
    set_message_box_kv(library);
    EXPECT_NE(library, nullptr);
    EXPECT_NE(library, &other_dialog);

    uninstall_message_box_kv();
    // Puts back the hook from before the test, and the returned value proves that uninstalling had
    // restored other_dialog.
    EXPECT_EQ(set_message_box_kv(outer), &other_dialog);
    install_message_box_kv();
    // Sets the hook to what it should already be; getting the same pointer back shows that the
    // library's box is installed again.
    EXPECT_EQ(set_message_box_kv(library), library);
}

TEST_F(MessageBoxTest, PictureOfAQuestionWithExtraButtonsAndTheCheckBox)
{
    bool dont_show = false;
    bool saved = false;
    show(u"Plan zawiera niezapisane zmiany.\nCzy zapisać je przed zamknięciem?\nZmiany można też wysłać do kolegi.", 0x24,
         u"Wyślij|Pokaż zmiany", nullptr, Leave::Click, 0, &dont_show, [&](Tdlg_message& box) {
             EXPECT_EQ(box.LabelCount(), 3);
             // System icons are shared, so loading the icon again gives the same handle and
             // comparing handles is enough.
             EXPECT_TRUE(box.image->Picture()->Icon()->Handle() == LoadIconW(nullptr, IDI_QUESTION));
             // Saved before the comparison, so the picture is there to look at even when the
             // comparison fails.
             saved = save_window_png(box, std::string(BRENSO_PICTURE_DIR) + "/message_box.png");
             // Icon, lines, buttons, check box and separator where the reference has them.
             EXPECT_TRUE(test_support::window_matches_reference(
                 box, std::string(BRENSO_TEST_DATA_DIR) + "/controls/pictures/message_box.png", BRENSO_PICTURE_DIR, {24, 0.0002}));
         });
    // Also fails when the work step did not run, because the flag starts as false.
    EXPECT_TRUE(saved);
    EXPECT_EQ(m_seen.captions, (std::vector<std::u16string>{u"Tak", u"Nie", u"Wyślij", u"Pokaż zmiany"}));
}

// A colour given to the box paints the form itself as well as its panels.
TEST_F(MessageBoxTest, AGivenColourPaintsTheForm)
{
    // Starts with a colour the test does not expect, so a handler that was not called fails the
    // check.
    TColor seen = clNone;
    m_user.answer_modal(mrCancel, [&](TCustomForm& form) { seen = form.Color(); });
    Tdlg_message box;
    // Called on the box itself, because show() has no parameter for the colour.
    box.Execute(u"Plan", u"?", 0, nullptr, nullptr, clYellow);
    EXPECT_EQ(seen, clYellow);
}

// The form as designed, before a message fills it: every control of the layout at its place.
TEST_F(MessageBoxTest, TheDesignedFormHoldsItsControlsInTheirPlaces)
{
    Tdlg_message box;
    EXPECT_EQ(box.ClientWidth(), 251);
    EXPECT_EQ(box.ClientHeight(), 103);
    EXPECT_EQ(box.Color(), clBtnFace);
    EXPECT_EQ(box.Position(), poScreenCenter);
    EXPECT_EQ(box.BorderStyle(), bsDialog);
    // Positions are relative to the parent panel. The panels fit together: the line ends at 81 + 2
    // = 83 where the button panel begins, that one ends at 103, and the icon's 56 and the
    // message's 195 make up the width of 251.
    const struct {
        const char* name;
        TControl* control;
        TAlign align;
        int left, top, width, height;
    } kLayout[] = {
        {"pnl_btns", box.pnl_btns, alBottom, 0, 83, 251, 20},
        {"check_dont_show", box.check_dont_show, alNone, 9, 0, 179, 20},
        {"pnl_main", box.pnl_main, alTop, 0, 0, 251, 56},
        {"pnl_icon", box.pnl_icon, alLeft, 0, 0, 56, 56},
        {"image", box.image, alNone, 12, 12, 32, 32},
        {"pnl_message", box.pnl_message, alClient, 56, 0, 195, 56},
        {"pnl_space", box.pnl_space, alTop, 12, 12, 171, 1},
        {"pnl_line", box.pnl_line, alBottom, 0, 81, 251, 2},
    };
    for (const auto& row : kLayout) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->Align(), row.align);
        EXPECT_EQ(row.control->Left(), row.left);
        EXPECT_EQ(row.control->Top(), row.top);
        EXPECT_EQ(row.control->Width(), row.width);
        EXPECT_EQ(row.control->Height(), row.height);
    }
    EXPECT_EQ(box.pnl_btns->Tag(), 2);
    EXPECT_FALSE(box.check_dont_show->Visible());
    // The border of 12 explains the inner places: 12 + 32 + 12 = 56 for the icon, and 195 - 24 =
    // 171 for the spacer in the message panel.
    EXPECT_EQ(box.pnl_icon->BorderWidth(), 12);
    EXPECT_EQ(box.pnl_message->BorderWidth(), 12);
    EXPECT_EQ(box.pnl_line->BevelOuter(), bvLowered);
    EXPECT_EQ(box.pnl_main->BevelOuter(), bvNone);
}

// With the sizing forms' element fonts set, a button is as wide as its caption in the font that
// the screen's text element selects; measuring it leaves no drawing object behind. Without a font
// in that entry the form's font measures.
TEST_F(MessageBoxTest, ButtonsMeasureTheirCaptionsInTheElementFont)
{
    // Owns the two fonts and undoes the static setting when the test ends, also after a failed
    // assertion. The setting goes first, so that it does not point at deleted fonts or at this
    // local object.
    struct ElementFonts {
        ~ElementFonts()
        {
            TSizeForm::set_default_elem_font(TSizeForm::m_stat_update_design, nullptr, nullptr, nullptr, nullptr);
            for (KV_FONT& font : fonts)
                DeleteObject(font.font);
        }
        KV_FONT fonts[2]{};
        // The 1 is the index into the font table, so the second font has to be used.
        TEXT_ELEM element{"Komunikat", 1, clBlack, clWhite};
    } elements;
    // Two different sizes, so a button measured in the wrong entry would get another width.
    const LOGFONTW wide = win::make_font(u"Tahoma", -30), narrower = win::make_font(u"Tahoma", -20);
    elements.fonts[0].font = CreateFontIndirectW(&wide);
    elements.fonts[1].font = CreateFontIndirectW(&narrower);
    TSizeForm::set_default_elem_font(TSizeForm::m_stat_update_design, elements.fonts, &elements.element, nullptr, nullptr);

    show(u"?", 0x03, nullptr, u"Zdecydowanie tak", Leave::Escape);
    // Counted after a first showing, so that objects made once and kept do not look like a leak;
    // the second showing must give back whatever it creates.
    const std::size_t live = win::live_object_count();
    show(u"?", 0x03, nullptr, u"Zdecydowanie tak", Leave::Escape);
    EXPECT_EQ(win::live_object_count(), live);
    // 16 characters of 10 pixels + 8; the short captions keep the least width.
    EXPECT_EQ(m_seen.widths, (std::vector<int>{168, 100, 100}));
    // 8 + 168 + 8 = 184, and the third button again stands 108 further on.
    EXPECT_EQ(m_seen.places, (std::vector<TPoint>{{8, 8}, {184, 8}, {292, 8}}));

    DeleteObject(elements.fonts[1].font);
    // The entry is still selected but holds no font, so measuring falls back to the form's 6
    // pixels a character: 16 * 6 + 8 = 104. The null also keeps the destructor from deleting the
    // same font twice.
    elements.fonts[1].font = nullptr;
    show(u"?", 0x03, nullptr, u"Zdecydowanie tak", Leave::Escape);
    EXPECT_EQ(m_seen.widths, (std::vector<int>{104, 100, 100}));
    // A font table without a text element is not used either.
    TSizeForm::set_default_elem_font(TSizeForm::m_stat_update_design, elements.fonts, nullptr, nullptr, nullptr);
    show(u"?", 0x03, nullptr, u"Zdecydowanie tak", Leave::Escape);
    EXPECT_EQ(m_seen.widths, (std::vector<int>{104, 100, 100}));
}

// The icon bits alone choose the system icon; other values of them show none and hide its panel.
TEST_F(MessageBoxTest, TheIconBitsChooseTheSystemIcon)
{
    // The icon is chosen by flags & 0xF0: 0x113 gives 0x10 and 0x24 gives 0x20, whatever the other
    // bits say. Combined bits such as 0x50 match none of the four values and give 0, not the icon
    // of one of their parts.
    const struct {
        int flags;
        int id;
    } kIcons[] = {{0x10, 32513}, {0x20, 32514}, {0x30, 32515}, {0x40, 32516}, {0x00, 0},
                  {0x50, 0},     {0xF0, 0},     {0x113, 32513}, {0x24, 32514}};
    for (const auto& c : kIcons) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        EXPECT_EQ(Tdlg_message::GetIconId(c.flags), c.id);
        HICON shown = nullptr;
        show(u"?", c.flags, nullptr, nullptr, Leave::Escape, 0, nullptr,
             [&](Tdlg_message& box) { shown = box.image->Picture()->Icon()->Handle(); });
        EXPECT_EQ(m_seen.icon_shown, c.id != 0);
        // Without an icon its panel is hidden, so the handle in the image does not matter and is
        // not compared.
        if (c.id != 0) {
            EXPECT_EQ(shown, LoadIconW(nullptr, MAKEINTRESOURCEW(c.id)));
        }
    }
}
