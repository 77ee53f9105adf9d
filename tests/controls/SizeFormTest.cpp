// The sizing form base: minimums held while dragging, size deltas, the sizing flag, the typing
// mode asked from the application, and the window helpers beside it.

#include "controls/FormHelpers.h"
#include "controls/IndexCounter.h"
#include "controls/KV_Panel.h"
#include "controls/KV_combo.h"
#include "controls/KV_multi_edit.h"
#include "controls/KV_standard_edit.h"
#include "controls/TSizeForm.h"
#include "controls/WindowSizing.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TRadioButton.h"
#include "platform/vcl/TScreen.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemColors.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/ShellItems.h"
#include "platform/win/WindowRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::WindowTest;

// The forms share class-wide and global settings: the message hook, the debug mode, the default
// fonts with their callback, and the sizing flag. Tests change them freely, and TearDown puts them
// back.
class SizeFormTest : public WindowTest {
protected:
    // Runs even after a failed ASSERT has left the test body early, which a reset at the end of
    // the body would not.
    void TearDown() override
    {
        // The hook and the design callback capture locals of the test body by reference. Those are
        // gone by now, so neither may stay behind for the next form to call.
        Application->OnMessage = nullptr;
        TSizeForm::isDebugMode = false;
        TSizeForm::set_default_elem_font(nullptr, nullptr, nullptr, nullptr, nullptr);
        is_window_sizing = false;
        WindowTest::TearDown();
    }

    // The form has no owner, so the unique_ptr alone deletes it.
    static std::unique_ptr<TSizeForm> make_form() { return std::unique_ptr<TSizeForm>(make_object<TSizeForm>(true)); }
};

// One drag: the edge as WM_SIZING passes it in wParam, and the rectangle the form must write back.
struct SizingCase {
    WPARAM edge;
    RECT expected;
};

// A sizeable form has a 3-pixel frame and a 23-pixel caption: a 300 × 200 client area is 306 × 229
// outside. The drag rectangle (100, 100)–(300, 250) is too small both ways.
const SizingCase kSizingCases[] = {
    {WMSZ_LEFT, {-6, 100, 300, 329}},         {WMSZ_RIGHT, {100, 100, 406, 329}},
    {WMSZ_TOP, {100, 21, 406, 250}},          {WMSZ_TOPLEFT, {-6, 21, 300, 250}},
    {WMSZ_TOPRIGHT, {100, 21, 406, 250}},     {WMSZ_BOTTOM, {100, 100, 406, 329}},
    {WMSZ_BOTTOMLEFT, {-6, 100, 300, 329}},   {WMSZ_BOTTOMRIGHT, {100, 100, 406, 329}},
};

}

// The side being dragged gives way and the opposite one stays. From (100, 100)–(300, 250),
// dragging the left edge gives 300 - 306 = -6 and dragging the top gives 250 - 229 = 21. A
// direction that is not being dragged grows to the right or downwards, to 100 + 306 = 406 or 100 +
// 229 = 329.
TEST_F(SizeFormTest, SizingStopsAtTheMinimumOnTheDraggedEdge)
{
    auto form = make_form();
    form->construct_form(300, 200);
    for (const SizingCase& c : kSizingCases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge);
        // Made anew for each edge, since the form writes its correction into the rectangle it is
        // sent.
        RECT drag{100, 100, 300, 250};
        SendMessageW(form->Handle(), WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&drag));
        EXPECT_EQ(drag.left, c.expected.left);
        EXPECT_EQ(drag.top, c.expected.top);
        EXPECT_EQ(drag.right, c.expected.right);
        EXPECT_EQ(drag.bottom, c.expected.bottom);
    }

    // Already above 306 × 229, so it must come back untouched.
    RECT large{0, 0, 500, 400};
    SendMessageW(form->Handle(), WM_SIZING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&large));
    EXPECT_EQ(large.left, 0);
    EXPECT_EQ(large.right, 500);

    // construct_form was not called, so there is no minimum and even one pixel passes.
    auto unlimited = make_form();
    RECT tiny{10, 10, 11, 11};
    SendMessageW(unlimited->Handle(), WM_SIZING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&tiny));
    EXPECT_EQ(tiny.left, 10);
    EXPECT_EQ(tiny.bottom, 11);
}

TEST_F(SizeFormTest, ASingleMinimumHoldsItsOwnSideOnlyAndTheSizingIsAnswered)
{
    // Only a minimum width: the width stops, the 150-pixel height is free.
    auto wide = make_form();
    // A 0 means no minimum for that side.
    wide->construct_form(300, 0);
    RECT drag{100, 100, 300, 250};
    EXPECT_EQ(SendMessageW(wide->Handle(), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&drag)), TRUE);
    EXPECT_EQ(drag.right, 406);
    EXPECT_EQ(drag.bottom, 250);

    // Only a minimum height: the reverse.
    auto tall = make_form();
    tall->construct_form(0, 200);
    // The first message has changed the rectangle, so it is set back before it serves again.
    drag = RECT{100, 100, 300, 250};
    EXPECT_EQ(SendMessageW(tall->Handle(), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&drag)), TRUE);
    EXPECT_EQ(drag.right, 300);
    EXPECT_EQ(drag.bottom, 329);

    // A sizing message without a rectangle changes nothing and is still answered.
    EXPECT_EQ(SendMessageW(tall->Handle(), WM_SIZING, WMSZ_LEFT, 0), TRUE);
}

TEST_F(SizeFormTest, SizeDeltasAreReportedOnceAndTheMinimumIsKept)
{
    auto form = make_form();
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    // The client size is set beforehand because construct_form takes it as the starting point for
    // the deltas: the first question answers 0, not 400 and 300.
    form->construct_form(350, 250);
    // Starting from -1 shows that both values are written even when nothing changed.
    int dx = -1, dy = -1;
    form->size_dxdy(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    form->SetClientWidth(450);
    form->SetClientHeight(100);
    form->size_dxdy(dx, dy);
    // The width went from 400 to 450. The height of 100 is first raised to the minimum of 250, and
    // 250 - 300 gives -50.
    EXPECT_EQ(dx, 50);
    EXPECT_EQ(dy, -50);  // grown back to the minimum first
    EXPECT_EQ(form->ClientHeight(), 250);
    // Each question makes the present size the new starting point, so asking again without a
    // change gives 0.
    form->size_dxdy(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    // One side changing alone is a change too.
    form->SetClientWidth(470);
    form->size_dxdy(dx, dy);
    EXPECT_EQ(dx, 20);
    EXPECT_EQ(dy, 0);
    form->SetClientHeight(260);
    form->size_dxdy(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 10);

    // The second argument picks the side. A value that is neither MIN_WIDTH nor MIN_HEIGHT is
    // ignored when setting and answered with 0 when asking.
    form->set_min_dimentions(500, MIN_WIDTH);
    form->set_min_dimentions(900, 7);  // neither minimum
    EXPECT_EQ(form->get_min_dimentions(MIN_WIDTH), 500);
    EXPECT_EQ(form->get_min_dimentions(MIN_HEIGHT), 250);
    EXPECT_EQ(form->get_min_dimentions(7), 0);
    // The client width was last set to 470, below the new minimum of 500.
    form->reset_dimentions();
    EXPECT_EQ(form->ClientWidth(), 500);
}

TEST_F(SizeFormTest, MoveAndSizeLoopRaisesTheLibraryFlagAndTheBackgroundIsNeverErased)
{
    auto form = make_form();
    // Windows sends this pair around a whole move or size loop, so the flag stays up between the
    // two messages and not just during one.
    SendMessageW(form->Handle(), WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_TRUE(is_window_sizing);
    SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_FALSE(is_window_sizing);
    // A non-zero answer tells Windows that the background is dealt with, so it does not paint over
    // the form and cause flicker.
    EXPECT_EQ(SendMessageW(form->Handle(), WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(SizeFormTest, FormsHaveNoOwnerAndOnlyTheDebugModeGivesANamePanel)
{
    TComponent owner(nullptr);
    // The component passed in does not become the owner, which leaves the deletion to the
    // unique_ptr.
    auto from_class = std::unique_ptr<TSizeForm>(make_object<TSizeForm>(&owner));
    EXPECT_EQ(from_class->Owner(), nullptr);
    EXPECT_EQ(from_class->name_panel(), nullptr);
    EXPECT_EQ(make_form()->Owner(), nullptr);

    // Has to be set before the form is made, since that is when the panel is created.
    TSizeForm::isDebugMode = true;
    auto form = std::unique_ptr<TSizeForm>(make_object<TSizeForm>());
    ASSERT_NE(form->name_panel(), nullptr);
    EXPECT_EQ(form->name_panel()->Parent(), form.get());
    // The panel is a strip of 20 pixels along the bottom of the client area.
    EXPECT_EQ(form->name_panel()->Top(), form->ClientHeight() - 20);
    form->createPanelName();  // replaces the first one
    // Counts the form's direct children of this class; a second createPanelName that kept the old
    // panel would give 2.
    int panels = 0;
    for (int i = 0; i < form->ControlCount(); ++i)
        panels += dynamic_cast<KV_Panel*>(form->Controls(i)) != nullptr;
    EXPECT_EQ(panels, 1);

    // A form built in code is named and sized after its constructor: the panel follows on showing.
    auto built = make_form();
    built->SetName(u"dlg_built");
    built->SetClientHeight(300);
    ASSERT_NE(built->name_panel(), nullptr);
    built->Show();
    // The caption is the form's name with a T in front. It has 10 characters at 8 pixels each, so
    // the panel is 80 wide, and it starts at 300 - 20 = 280.
    EXPECT_EQ(built->name_panel()->Caption(), UnicodeString(u"Tdlg_built"));
    EXPECT_EQ(built->name_panel()->BoundsRect(), TRect(0, 280, 8 * 10, 300));
}

TEST_F(SizeFormTest, DesignCallbackGetsTheFontsTheFormCopiedWhenItWasMade)
{
    // What the callback was last given, in its own order.
    struct Design {
        TControl* control{nullptr};
        bool on{false};
        KV_FONT* screenFonts{nullptr};
        TEXT_ELEM* screenElem{nullptr};
        KV_FONT* printerFonts{nullptr};
        TEXT_ELEM* printerElem{nullptr};
        // Compares all six members, so one check covers the control, the flag and the order of the
        // four pointers.
        bool operator==(const Design&) const = default;
    };
    // Declared before the form, so it outlives the form and any call the form makes to the
    // callback.
    std::vector<Design> calls;
    // Four distinct pointers, so that a swap of any two shows.
    auto* fonts = reinterpret_cast<KV_FONT*>(0x10);
    // These addresses point at nothing. The test only compares them, and nothing along the way may
    // read through them.
    auto* elem = reinterpret_cast<TEXT_ELEM*>(0x20);
    auto* printerFonts = reinterpret_cast<KV_FONT*>(0x30);
    auto* printerElem = reinterpret_cast<TEXT_ELEM*>(0x40);
    TSizeForm::set_default_elem_font(
        [&](TControl* control, bool on, KV_FONT* screen, TEXT_ELEM* screenElem, KV_FONT* printer, TEXT_ELEM* printerE) {
            calls.push_back({control, on, screen, screenElem, printer, printerE});
        },
        fonts, elem, printerFonts, printerElem);
    auto form = make_form();
    // A later change of the class-wide values does not reach a form already made.
    TSizeForm::set_default_elem_font(TSizeForm::m_stat_update_design, nullptr, nullptr, nullptr, nullptr);
    // Showing the form calls the callback once, for the form as a whole.
    form->Show();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Design{form.get(), true, fonts, elem, printerFonts, printerElem}));

    // The form's own fonts replace what it copied, each in its place.
    TPanel panel(nullptr);
    // Screen and printer change places compared with what the form copied, so a pointer left over
    // from before would show.
    form->set_elem_font(printerFonts, printerElem, fonts, elem);
    form->update_design_control(&panel);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], (Design{&panel, true, printerFonts, printerElem, fonts, elem}));

    TComponent owner(nullptr);
    // The class-wide fonts are null by now. The callback must still be called, with four null
    // pointers, so it has to cope with them.
    auto uninitialised = std::unique_ptr<TSizeForm>(make_object<TSizeForm>(&owner));
    uninitialised->update_design();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], (Design{uninitialised.get(), true, nullptr, nullptr, nullptr, nullptr}));
    form->Hide();
}

namespace {

// Records the typing mode the form was given when it was made.
class ModeForm : public TSizeForm {
public:
    // Recording works only because the mode is given after construction: a virtual call from the
    // TSizeForm constructor would not reach this override. The base is still called so that the
    // form behaves as usual.
    void set_insert_mode(bool on) override
    {
        modes.push_back(on);
        TSizeForm::set_insert_mode(on);
    }
    std::vector<bool> modes;
};

}

TEST_F(SizeFormTest, TypingModeIsAskedFromTheApplicationWhenTheFormIsMade)
{
    // Without a hook the form starts in insert mode. With one, 0 in lParam means overwrite and
    // other values, here 1 and 7, mean insert.
    struct Case {
        bool hook;
        LPARAM answer;
        bool insert;
    } const cases[] = {{false, 1, true}, {true, 1, true}, {true, 0, false}, {true, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hook " << c.hook << " answer " << c.answer);
        std::vector<MSG> asked;
        std::vector<bool> handledOnEntry;
        Application->OnMessage = nullptr;
        if (c.hook)
            Application->OnMessage = [&](MSG& message, bool& handled) {
                // Copied before the answer is written, so that the checks below see the question
                // as the form asked it.
                asked.push_back(message);
                handledOnEntry.push_back(handled);
                // The answer travels back in lParam of the same message; handled is left false and
                // the answer still counts.
                message.lParam = c.answer;
            };
        auto form = std::unique_ptr<ModeForm>(make_object<ModeForm>());
        // A list of exactly one entry: the form is given its mode once, not a default first and a
        // correction after.
        EXPECT_EQ(form->modes, std::vector<bool>{c.insert});
        if (c.hook) {
            // Guards the reads of the first entry below.
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].message, 5028u);
            EXPECT_EQ(asked[0].hwnd, Application->Handle());
            EXPECT_EQ(asked[0].wParam, 0u);
            EXPECT_EQ(asked[0].lParam, 1);  // insert mode unless the hook says otherwise
            EXPECT_EQ(handledOnEntry, std::vector<bool>{false});
        }
    }
}

TEST_F(SizeFormTest, TypingModeReachesEditsInsideNestedPanels)
{
    auto form = make_form();
    // The form owns all these controls and frees them. SetParent alone builds the tree that the
    // mode has to travel down.
    auto* outer = new KV_Panel(form.get());
    outer->SetParent(form.get());
    auto* inner = new KV_Panel(form.get());
    inner->SetParent(outer);
    // Two panels deep, as is the combo, so a walk over the form's direct children would miss them
    // both.
    auto* deep = new KV_standard_edit(form.get());
    deep->SetParent(inner);
    auto* memo = new KV_multi_edit(form.get());
    memo->SetParent(outer);
    auto* combo = new KV_combo(form.get());
    combo->SetParent(inner);
    auto* top = new KV_standard_edit(form.get());
    top->SetParent(form.get());
    // Both values are tried, so a control that merely happens to start in the expected mode fails
    // on the other one.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        form->set_insert_mode(on);
        EXPECT_EQ(deep->InsertMode(), on);
        EXPECT_EQ(memo->InsertMode(), on);
        EXPECT_EQ(combo->InsertMode(), on);
        EXPECT_EQ(top->InsertMode(), on);
    }
    // The free function, which takes the control to start from; null is allowed.
    set_insert_mode(nullptr, false);  // nothing to do
}

TEST_F(SizeFormTest, ActiveControlIsSetOnlyWhereItCanBeFocused)
{
    auto form = make_form();
    auto* panel = new KV_Panel(form.get());
    panel->SetParent(form.get());
    auto* edit = new KV_standard_edit(form.get());
    edit->SetParent(panel);
    // The edit itself remains visible; it is the hidden parent that keeps it from taking the
    // focus.
    panel->SetVisible(false);
    // The request is dropped, not remembered: after the panel is shown, it has to be made again.
    form->set_active_control(edit);
    EXPECT_EQ(form->get_active_control(), nullptr);
    panel->SetVisible(true);
    form->set_active_control(edit);
    EXPECT_EQ(form->get_active_control(), edit);
    form->set_active_control(nullptr);
    EXPECT_EQ(form->get_active_control(), nullptr);
}

TEST(FormHelpersTest, CentringOnTheScreenOrAnArea)
{
    EXPECT_EQ(Screen->Width(), 1920);
    // A size of -1 stands for the screen: (1920 - 200) / 2 = 860.
    EXPECT_EQ(get_center_x_left(200, -1), 860);
    // Something wider than its area hangs over evenly on both sides, (200 - 300) / 2 = -50, and is
    // not held at 0.
    EXPECT_EQ(get_center_x_left(300, 200), -50);
    // Half of 19 is rounded down to 9.
    EXPECT_EQ(get_center_y_top(81, 100), 9);
    EXPECT_EQ(get_center_y_top(80, -1), 500);
    TRect r;
    // A positive amount grows the rectangle on both sides and a negative one shrinks it: 10 - 2
    // and 20 + 2 across, 10 + 3 and 20 - 3 down.
    resize_rect(r, TRect(10, 10, 20, 20), 2, -3);
    EXPECT_EQ(r, TRect(8, 13, 22, 17));
}

TEST_F(SizeFormTest, CenterWindowPlacesAtOneThirdOfTheFreeHeight)
{
    auto form = make_form();
    form->SetBounds(5, 5, 400, 300);
    EXPECT_TRUE(center_window(form->Handle()));
    // Across, the window is centred: (1920 - 400) / 2 = 760. Down, a third of the free height lies
    // above it: (1080 - 300) / 3 = 260. Its size is kept.
    EXPECT_EQ(form->BoundsRect(), TRect(760, 260, 1160, 560));
}

TEST_F(SizeFormTest, NextDialogControlWrapsBothWaysAndGivesUpWithoutTabStops)
{
    auto form = make_form();
    std::vector<KV_standard_edit*> edits;
    for (int i = 0; i < 4; ++i) {
        edits.push_back(new KV_standard_edit(form.get()));
        edits.back()->SetParent(form.get());
    }
    // Takes the second edit out of the round, so the steps between the first and the third have to
    // skip it in both directions.
    edits[1]->SetTabStop(false);
    EXPECT_EQ(get_next_dialog_control(form.get(), edits[0], true), edits[2]);
    EXPECT_EQ(get_next_dialog_control(form.get(), edits[2], false), edits[0]);
    EXPECT_EQ(get_next_dialog_control(form.get(), edits[3], true), edits[0]);
    EXPECT_EQ(get_next_dialog_control(form.get(), edits[0], false), edits[3]);
    EXPECT_EQ(get_next_dialog_control(nullptr, edits[0], true), nullptr);
    // The form is not one of its own controls, so there is no place to start from.
    EXPECT_EQ(get_next_dialog_control(form.get(), form.get(), true), nullptr);
    edits[2]->SetTabStop(false);
    edits[3]->SetTabStop(false);
    // With one tab stop left, the search comes round to the control it started from and returns
    // it.
    EXPECT_EQ(get_next_dialog_control(form.get(), edits[0], true), edits[0]);
    EXPECT_EQ(get_next_dialog_control(form.get(), edits[0], false), edits[0]);
    edits[0]->SetTabStop(false);
    // The search must end after one round even when nothing qualifies.
    EXPECT_EQ(get_next_dialog_control(form.get(), edits[0], true), nullptr);

    // The form's own step goes the same way through the tab stops and moves the focus.
    edits[0]->SetTabStop(true);
    // The second and fourth edits are still without a tab stop, so the step goes between the first
    // and the third.
    edits[2]->SetTabStop(true);
    form->Show();
    form->SelectTabStopped(edits[0], true);
    EXPECT_EQ(form->ActiveControl(), edits[2]);
    form->SelectTabStopped(edits[2], false);
    EXPECT_EQ(form->ActiveControl(), edits[0]);
    form->Hide();
}

TEST(IndexCounterTest, LettersThenDoubledThenTripled)
{
    IndexCounter counter;
    std::vector<std::u16string> texts;
    // The number of calls covers two full alphabets and one more. Text i is the letter i % 26
    // repeated i / 26 + 1 times: 27 gives BB and 52 gives AAA.
    for (int i = 0; i < 53; ++i)
        texts.push_back(counter.get_text().c_str());
    EXPECT_EQ(texts[0], u"A");
    EXPECT_EQ(texts[25], u"Z");
    EXPECT_EQ(texts[26], u"AA");
    EXPECT_EQ(texts[27], u"BB");
    EXPECT_EQ(texts[51], u"ZZ");
    EXPECT_EQ(texts[52], u"AAA");
}

TEST(FormHelpersTest, DefaultBrowserAsksAboutAFreshProbeAndRefusesPaths)
{
    test_support::TemporaryFolder temp;
    // Sends the probe file into this test's own folder, where whatever is left behind can be
    // counted.
    test_support::ScopedEnvironment tmpdir("TMPDIR", temp.path().string());
    // Stands where a probe with a fixed name might go. It must survive with its 14 bytes, so the
    // probe has to find a name that is still free.
    std::filesystem::path existing = temp.write("tmp.pdf", "someone's file");
    win_testing::set_file_association(u".pdf", u"/usr/bin/pdf-viewer");

    // The old text shows that the result is always replaced: by the program on success, by an
    // empty string on failure.
    UnicodeString program(u"stale");
    EXPECT_TRUE(get_default_browser(program, u"pdf"));
    EXPECT_EQ(program, UnicodeString(u"/usr/bin/pdf-viewer"));
    EXPECT_EQ(std::filesystem::file_size(existing), 14u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);  // the probe is gone

    EXPECT_FALSE(get_default_browser(program, u"odt"));
    EXPECT_EQ(program, UnicodeString());
    // The extension becomes part of a file name. A slash, a backslash or two dots could lead out
    // of the temporary folder, so these are refused before a file is made.
    for (const char16_t* refused : {u"../x", u"a/b", u"..", u"x\\y"}) {
        SCOPED_TRACE(win::utf16_to_utf8(refused));
        EXPECT_FALSE(get_default_browser(program, refused));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
    win_testing::set_file_association(u".pdf", u"");
}

// A temporary folder whose path just fits the buffer (259 characters with its slash) leaves no
// room for a file name inside it: the question fails cleanly and nothing is left behind.
TEST(FormHelpersTest, DefaultBrowserGivesUpInATemporaryFolderWithNoRoomForANameInside)
{
    test_support::TemporaryFolder temp;
    std::filesystem::path folder = temp.path();
    while (folder.string().size() < 258) {
        // Fills the path to exactly 258 characters, counting the slash that /= adds. A start of 30
        // leaves room for 227, so 100 are added and make 131; then 126 more make 258. The steps
        // keep each folder name at 200 characters or fewer, below the usual limit of 255 for one
        // name.
        const std::size_t room = 257 - folder.string().size();
        folder /= std::string(room > 200 ? 100 : room, 'd');
    }
    // The rest means something only at this very length, so the test stops if the temporary path
    // was too long to begin with.
    ASSERT_EQ(folder.string().size(), 258u);
    std::filesystem::create_directories(folder);
    test_support::ScopedEnvironment tmpdir("TMPDIR", folder.string());
    win_testing::set_file_association(u".pdf", u"/usr/bin/pdf-viewer");

    UnicodeString program(u"stale");
    EXPECT_FALSE(get_default_browser(program, u"pdf"));
    EXPECT_EQ(program, UnicodeString());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    win_testing::set_file_association(u".pdf", u"");
}

TEST(FormHelpersTest, ButtonFramesLinesAndCanvasSnapshots)
{
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    TCanvas* c = bitmap.Canvas();
    auto sys = [](int index) { return TColor(GetSysColor(index)); };

    // The brush is lent to the frame and given back as it was.
    c->Brush()->SetColor(clYellow);
    // Colour and style both differ from what a filled button face needs, so a brush that is not
    // given back shows.
    c->Brush()->SetStyle(bsClear);
    draw_button(c, false, TRect(0, 0, 10, 10));
    EXPECT_EQ(c->Brush()->Color(), clYellow);
    EXPECT_EQ(c->Brush()->Style(), bsClear);
    // A raised button is light at the top left and dark at the bottom right, with a softer shadow
    // one pixel further in. The rectangle's right and bottom are exclusive, so (9, 9) is its last
    // pixel.
    EXPECT_EQ(c->Pixels(0, 0), sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c->Pixels(9, 9), sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(c->Pixels(8, 8), sys(COLOR_BTNSHADOW));
    EXPECT_EQ(c->Pixels(4, 4), sys(COLOR_BTNFACE));
    // Pressed, the light and dark edges change places. The button stands to the right of the first
    // one, so neither paints over the other.
    draw_button(c, true, TRect(10, 0, 20, 10));
    EXPECT_EQ(c->Pixels(10, 0), sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(c->Pixels(19, 9), sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c->Pixels(11, 1), sys(COLOR_BTNSHADOW));
    EXPECT_EQ(c->Pixels(14, 4), sys(COLOR_BTNFACE));

    c->Pen()->SetColor(clBlue);
    // Runs from the top left corner to the bottom right one. The checks stay clear of the end
    // point, which GDI leaves out of a line.
    TRect diagonal(0, 10, 10, 20);
    draw_c_line(c, clRed, &diagonal);
    EXPECT_EQ(c->Pixels(0, 10), clRed);
    EXPECT_EQ(c->Pixels(8, 18), clRed);
    EXPECT_EQ(c->Pen()->Color(), clBlue);
    // Without a line or without a canvas nothing is drawn.
    draw_c_line(c, clGreen, nullptr);
    draw_c_line(nullptr, clGreen, &diagonal);
    EXPECT_EQ(c->Pixels(0, 10), clRed);
    EXPECT_EQ(c->Pen()->Color(), clBlue);

    TRect area(2, 2, 12, 8);
    // The caller owns the stream that comes back.
    std::unique_ptr<TMemoryStream> png(take_png_from_canvas(c, &area));
    ASSERT_NE(png, nullptr);
    ASSERT_GT(png->Size(), 8);
    // The stream is left at its end, so a reader has to go back to the start first.
    EXPECT_EQ(png->Position(), png->Size());
    EXPECT_EQ(std::memcmp(png->Memory(), "\x89PNG", 4), 0);
    TRect empty(0, 0, 0, 0);
    EXPECT_EQ(take_png_from_canvas(c, &empty), nullptr);
    // Without an area or without a canvas there is no picture.
    EXPECT_EQ(take_png_from_canvas(c, nullptr), nullptr);
    EXPECT_EQ(take_png_from_canvas(nullptr, &area), nullptr);
}

TEST(FormHelpersTest, RadioGroupsAnswerAndTakeTheTagOfTheButtonSwitchedOn)
{
    TGroupBox group(nullptr);
    group.SetBounds(0, 0, 200, 100);
    auto* nested = new TPanel(&group);  // radio buttons below a child do not count
    nested->SetParent(&group);
    auto* deep = new TRadioButton(&group);
    deep->SetParent(nested);
    deep->SetTag(9);
    // Switched on with a tag of its own, so a search that went below the direct children would
    // answer 9 instead of -1.
    deep->SetChecked(true);
    std::vector<TRadioButton*> radios;
    for (int tag : {3, 5, 7}) {
        auto* radio = new TRadioButton(&group);
        radio->SetParent(&group);
        radio->SetTag(tag);
        radio->SetLeft(10);
        radios.push_back(radio);
    }
    auto* twin = new TRadioButton(&group);  // a second button of tag 5: the first one wins
    twin->SetParent(&group);
    twin->SetTag(5);
    auto* check = new TCheckBox(&group);
    check->SetParent(&group);
    check->SetLeft(20);

    EXPECT_EQ(get_active_radio(&group), -1);
    set_active_radio(&group, 5);
    EXPECT_EQ(get_active_radio(&group), 5);
    EXPECT_TRUE(radios[1]->Checked());
    EXPECT_FALSE(twin->Checked());
    // Unlike set_active_radio before it, this goes the way of a user's click.
    radios[2]->Click();  // the user's click switches the others off
    EXPECT_FALSE(radios[1]->Checked());
    EXPECT_EQ(get_active_radio(&group), 7);
    // No direct child has the tag 9, so the choice stays at 7 instead of being cleared.
    set_active_radio(&group, 9);
    EXPECT_EQ(get_active_radio(&group), 7);
    EXPECT_TRUE(deep->Checked());
    EXPECT_EQ(get_active_radio(nullptr), -1);
    set_active_radio(nullptr, 3);

    update_groupbox_size(&group);
    // Each button reaches from its own left edge to 4 pixels before the right end of the client
    // area, so a different left gives a different width.
    EXPECT_EQ(radios[0]->Width(), group.ClientWidth() - 4 - 10);
    EXPECT_EQ(check->Width(), group.ClientWidth() - 4 - 20);
    // Only the buttons are stretched; the panel still has the width of a newly made one.
    EXPECT_EQ(nested->Width(), TPanel(nullptr).Width());
    update_groupbox_size(nullptr);
}

TEST(FormHelpersTest, BrowseToFileShowsAnExistingFileInTheFileManager)
{
    test_support::TemporaryFolder temp;
    std::filesystem::path file = temp.write("plan.xml", "<plan/>");
    // The record of shown files is shared by the whole process, so it is emptied before and after.
    win_testing::clear_shown_in_file_manager();
    UnicodeString path(win::utf8_to_utf16(file.string()));
    EXPECT_TRUE(browse_to_file(path));
    EXPECT_FALSE(browse_to_file(UnicodeString(win::utf8_to_utf16((temp.path() / "missing.xml").string()))));
    EXPECT_FALSE(browse_to_file(UnicodeString()));
    // A single entry: the missing file and the empty path were refused without reaching the file
    // manager.
    EXPECT_EQ(win_testing::shown_in_file_manager(), std::vector<std::u16string>{path.str()});
    win_testing::clear_shown_in_file_manager();
}

TEST(FormHelpersTest, ShowMessageTakesItsCaptionAndButtonsFromTheType)
{
    struct Case {
        int type;
        const char16_t* caption;
        UINT flags;
        int answer;
    };
    // Types 0 and 1 have a caption and an icon of their own. Others, here 2 and -1, fall back to
    // an empty caption and a plain OK box.
    const Case cases[] = {
        {0, u"Błąd", MB_ICONERROR | MB_OK, IDOK},
        {1, u"Uwaga", MB_ICONQUESTION | MB_OKCANCEL, IDCANCEL},
        {2, u"", MB_OK, IDOK},
        {-1, u"", MB_OK, IDOK},
    };
    // The screen's user is the host's script.
    talmera::Viewer viewer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The answer has to be waiting before the box opens, since show_message returns only once
        // the box is answered.
        viewer.dialogs().queue_message_box_answer(c.answer);
        // The text is put together as printf does it, so the arguments must match the format in
        // number and type. The user's choice comes back unchanged.
        EXPECT_EQ(show_message(c.type, nullptr, "Plik %s: %d", "a.csv", 3), c.answer);
        ASSERT_FALSE(viewer.dialogs().answered().empty());
        const auto& shown = viewer.dialogs().answered().back();
        EXPECT_EQ(shown.text, u"Plik a.csv: 3");
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.flags, c.flags);
    }
    // Each call opened one box only; one without an answer waiting would be listed here.
    EXPECT_TRUE(viewer.dialogs().unexpected().empty());
}
