// The window automation as a script drives it: a small form of the platform's controls, a modal
// child form and the common dialogs, reached only through the automation's actions.

#include "platform/automation/Automation.h"
#include "platform/automation/KeyNames.h"
#include "platform/dx/TcxColorComboBox.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/testing/AutomationTestHost.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TColorDialog.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomGrid.h"
#include "platform/vcl/TDateTimePicker.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TListView.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using test_support::AutomationTestHost;

namespace {

// Builds a control inside its parent. The parent is also passed as the owner, which frees the
// control with it, so callers may keep plain pointers. The text is set after the name because
// naming a VCL control can change its text; an empty caption thus stays empty.
template <typename Control>
Control* add(TWinControl* parent, const char16_t* name, const char16_t* caption, int top, int left = 10)
{
    auto* control = new Control(parent);
    control->SetParent(parent);
    control->SetName(name);
    control->SetTextBuf(caption);
    control->SetBounds(left, top, 120, 24);
    return control;
}

TMenuItem* add_entry(TMenuItem* parent, const char16_t* caption, std::function<void()> clicked = {})
{
    auto* entry = new TMenuItem(nullptr);
    entry->SetCaption(caption);
    // Calling an empty std::function throws, so an entry without an action, such as the head of a
    // submenu, gets no handler at all.
    if (clicked)
        entry->OnClick = [clicked](TObject*) { clicked(); };
    parent->Add(entry);
    return entry;
}

// The details form: a note, OK and Cancel, and a button that asks for a confirmation in a
// further modal form.
class DetailsForm : public TForm {
public:
    // A button with a modal result closes the form when pressed, and ShowModal returns that
    // result. OK and Cancel therefore need no handlers of their own.
    explicit DetailsForm(TComponent* owner) : TForm(owner, 0)
    {
        SetName(u"frm_details");
        SetCaption(u"Details");
        SetBounds(50, 50, 300, 200);
        note = add<TEdit>(this, u"ed_note", u"", 10);
        add<TButton>(this, u"btn_ok", u"OK", 40)->SetModalResult(mrOk);
        add<TButton>(this, u"btn_cancel", u"Cancel", 70)->SetModalResult(mrCancel);
        // The handler blocks in ShowModal until the inner form closes, so the confirmation can
        // live on the stack and the Details form stays open behind it.
        add<TButton>(this, u"btn_deeper", u"Deeper...", 100)->OnClick = [this](TObject*) {
            TForm confirm(nullptr, 0);
            confirm.SetName(u"frm_confirm");
            confirm.SetCaption(u"Confirm");
            confirm.SetBounds(80, 80, 200, 100);
            // The caption is OK as on the Details form, although the names differ, so an action
            // that presses OK depends on which window is current.
            add<TButton>(&confirm, u"btn_yes", u"OK", 10)->SetModalResult(mrOk);
            confirmed = confirm.ShowModal();
        };
    }

    TEdit* note;
    // Stays mrNone as long as the confirmation has not been closed, which tells a form that was
    // not asked from one that was cancelled.
    int confirmed{mrNone};
};

// The fixture builds the orders form and leaves it shown, with no window chosen for the automation
// yet. The handlers record what reached them in the counters, lists and texts below, so a test can
// compare the effect of an action with the text it returned. Controls are found by caption, name
// or hint, so renaming one here breaks the actions and the expected listings.
class AutomationTest : public test_support::WindowTest {
protected:
    AutomationTest()
    {
        // The host is constructed before the automation, which takes it by reference, so the way
        // back from host to automation can only be set here.
        m_host.automation = &m_automation;
        m_form.SetName(u"frm_orders");
        m_form.SetCaption(u"Orders");
        m_form.SetBounds(0, 0, 420, 470);
        add<TButton>(&m_form, u"btn_add", u"&Add", 10)->OnClick = [this](TObject*) { ++m_adds; };
        add<TButton>(&m_form, u"btn_remove", u"Remove", 40)->SetEnabled(false);
        auto* panel = add<TPanel>(&m_form, u"pnl_off", u"", 70);
        panel->SetEnabled(false);
        // The button itself stays enabled; only its panel is disabled. A press must still be
        // refused, while the printed listing marks the panel alone as disabled.
        add<TButton>(panel, u"btn_inner", u"Inner", 0, 0)->SetHint(u"Inside");
        add<TEdit>(&m_form, u"ed_hidden", u"", 100)->SetVisible(false);
        m_urgent = add<TCheckBox>(&m_form, u"chk_urgent", u"Urgent", 130);
        // Counting the clicks shows whether setting the box to the state it already has clicks it
        // again.
        m_urgent->OnClick = [this](TObject*) { ++m_urgent_clicks; };
        m_name = add<TEdit>(&m_form, u"ed_name", u"", 160);
        m_truck = add<TComboBox>(&m_form, u"cb_truck", u"", 190);
        m_truck->SetStyle(csDropDownList);
        for (const char16_t* truck : {u"Flatbed", u"Semi", u"Lowloader"})
            m_truck->Items()->Add(truck);
        // Keeps each index reported, not just the last one, so the steps between two picks can be
        // checked.
        m_truck->OnSelect = [this](TObject*) { m_picked.push_back(m_truck->ItemIndex()); };
        m_color = new TcxColorComboBox(&m_form);
        m_color->SetParent(&m_form);
        m_color->SetName(u"cc_color");
        m_color->SetBounds(10, 220, 120, 24);
        // Blue is the one colour added here by hand. With free colours allowed as well, a test can
        // reach both the list and the colour dialog.
        m_color->AddCustomColor(clBlue, u"Blue");
        m_color->SetAllowSelectColor(true);
        m_date = add<TDateTimePicker>(&m_form, u"dp_date", u"", 250);
        m_date->SetDate(EncodeDate(2024, 1, 2));

        auto* more = add<TButton>(&m_form, u"btn_more", u"More", 10, 150);
        m_menu = new TPopupMenu(&m_form);
        m_menu->SetName(u"pm_more");
        TMenuItem* export_entry = add_entry(m_menu->Items(), u"Export");
        add_entry(export_entry, u"PDF", [this] { m_menu_clicks.push_back("PDF"); });
        // The entry has a handler although it is disabled: a press that got through would show up
        // in m_menu_clicks.
        add_entry(m_menu->Items(), u"Print", [this] { m_menu_clicks.push_back("Print"); })->SetEnabled(false);
        more->OnClick = [this, more](TObject*) {
            // Popup takes screen coordinates, so the button's lower left corner is converted
            // first.
            TPoint at = more->ClientToScreen(TPoint{0, more->Height()});
            m_menu->Popup(at.X, at.Y);
        };
        add<TButton>(&m_form, u"btn_details", u"Details...", 40, 150)->OnClick = [this](TObject*) {
            DetailsForm details(nullptr);
            // The form lives only as long as this handler, so its results are copied to the
            // fixture once ShowModal has returned.
            m_details_result = details.ShowModal();
            m_note = details.note->Text();
            m_confirmed = details.confirmed;
        };
        add<TButton>(&m_form, u"btn_open", u"Open...", 70, 150)->OnClick = [this](TObject*) {
            TOpenDialog dialog(nullptr);
            dialog.SetTitle(u"Open orders");
            // The marker tells a cancelled dialog from one that did not run, which leaves m_opened
            // empty.
            m_opened = dialog.Execute() ? dialog.FileName() : UnicodeString(u"(cancelled)");
        };

        m_grid = new TStringGrid(&m_form);
        m_grid->SetParent(&m_form);
        m_grid->SetName(u"grid_orders");
        m_grid->SetBounds(150, 110, 250, 100);
        m_grid->SetColCount(3);
        m_grid->SetRowCount(8);
        const char16_t* cells[][3] = {{u"", u"Number", u"Truck"}, {u"", u"1", u"Semi"}, {u"", u"2", u"Flatbed"}};
        // Row 0 is the header, which leaves seven rows of data. The table above covers rows 0 to
        // 2, and the row test keeps the index within it; from row 3 on, each cell holds its row
        // number, so row 3 prints as 3 and 3.
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 3; ++col)
                m_grid->SetCells(col, row, row < 3 ? UnicodeString(cells[row][col]) : IntToStr(row));
        }
        m_form.Show();
    }

    void TearDown() override
    {
        // An answer still queued means that the window, dialog or menu it was meant for did not
        // open, even if the test's other checks passed.
        EXPECT_EQ(m_host.unused_answers(), 0u) << "answers were left unused";
        WindowTest::TearDown();
    }

    // Returns an empty text when the action succeeds and the error message otherwise, so tests
    // compare with u"" for success.
    UnicodeString run(std::vector<UnicodeString> action) { return m_host.run(action); }

    // The order of these three members matters: the automation refers to the host and must be
    // built after it. Members are destroyed in reverse, so the automation ends first, while the
    // host and the form still exist.
    TForm m_form{nullptr, 0};
    AutomationTestHost m_host;
    Automation m_automation{m_host};
    TCheckBox* m_urgent{nullptr};
    TEdit* m_name{nullptr};
    TComboBox* m_truck{nullptr};
    TcxColorComboBox* m_color{nullptr};
    TDateTimePicker* m_date{nullptr};
    TPopupMenu* m_menu{nullptr};
    TStringGrid* m_grid{nullptr};
    int m_adds{0};
    int m_urgent_clicks{0};
    std::vector<int> m_picked;
    std::vector<std::string> m_menu_clicks;
    // Holds mrNone until the Details form has been closed, then the result it closed with.
    int m_details_result{mrNone};
    int m_confirmed{mrNone};
    UnicodeString m_note;
    UnicodeString m_opened;
};

// The automation answers for the user while it lives and then puts back the user it found.
TEST_F(AutomationTest, AnAutomationPutsBackTheUserItFound)
{
    ASSERT_EQ(Application->user(), &m_automation);
    {
        AutomationTestHost host;
        // Declared after its host, so at the end of the block it is destroyed first and hands the
        // user's place back to the fixture's automation.
        Automation inner{host};
        EXPECT_EQ(Application->user(), &inner);
    }
    EXPECT_EQ(Application->user(), &m_automation);
}

TEST_F(AutomationTest, ControlsThatTheUserCannotReachRefuse)
{
    // This form is not shown. The automation can still tell it from a caption that no window has,
    // and the two get different errors.
    TForm hidden(nullptr, 0);
    hidden.SetCaption(u"Hidden");
    struct Case {
        std::vector<UnicodeString> action;
        const char16_t* error;
    };
    // The cases run in order against one automation. The first needs that no window is current
    // yet, and the fourth chooses Orders by its name, which the later ones rely on; an empty error
    // stands for success. Moving a case can therefore change its message.
    const Case cases[] = {
        {{u"press", u"Add"}, u"no window is current: choose one with window CAPTION"},
        {{u"window", u"Hidden"}, u"the window \"Hidden\" is hidden"},
        {{u"window", u"Nowhere"}, u"no window \"Nowhere\"; the open windows are \"Orders\" (frm_orders)"},
        {{u"window", u"frm_orders"}, u""},
        {{u"press", u"Remove"}, u"the control \"Remove\" is disabled"},
        // Disabled with its panel, found by its hint.
        {{u"press", u"Inside"}, u"the control \"Inside\" is disabled"},
        {{u"type", u"x", u"in", u"ed_hidden"}, u"the control \"ed_hidden\" is hidden"},
        {{u"press", u"Nothing"}, u"the window \"Orders\" has no control \"Nothing\""},
        {{u"pick", u"Tanker", u"in", u"cb_truck"},
         u"the combo box \"cb_truck\" has no entry \"Tanker\"; it has \"Flatbed\", \"Semi\", \"Lowloader\""},
        {{u"set", u"Urgent", u"maybe"}, u"a check box is set yes or no, not \"maybe\""},
        {{u"press", u"Add", u"in", u"Add"}, u"pressing \"Add\" opened no menu"},
        {{u"press", u"Print", u"in", u"More"}, u"the menu entry \"Print\" is disabled"},
        {{u"press", u"Nope", u"in", u"More"}, u"the menu \"pm_more\" has no entry \"Nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action[0] + u" " + c.action[1]);
        EXPECT_EQ(run(c.action), c.error);
    }
    // The list of key names comes from the constant, so a new key name needs no change here.
    EXPECT_EQ(run({u"key", u"Hyper+A"}),
              u"unknown key \"Hyper+A\"; keys are " + UnicodeString(kKeyNamesHelp) + u", with Shift+, Ctrl+ or Alt+ before them");
    // Only the press that found no menu reached a handler.
    EXPECT_EQ(m_adds, 1);
    // More does open its menu twice, but Print is disabled and Nope does not exist, so neither
    // press may click an entry.
    EXPECT_TRUE(m_menu_clicks.empty());
    // The refused value "maybe" must leave the box as it was.
    EXPECT_FALSE(m_urgent->Checked());
}

TEST_F(AutomationTest, ActionsReachTheHandlersAsTheUsersInputDoes)
{
    ASSERT_EQ(run({u"window", u"Orders"}), u"");
    EXPECT_EQ(run({u"press", u"Add"}), u"");
    EXPECT_EQ(m_adds, 1);

    EXPECT_EQ(run({u"set", u"Urgent", u"yes"}), u"");
    // The box is already checked and is now addressed by its name. Setting it again succeeds
    // without a click, so the count below stays at 1.
    EXPECT_EQ(run({u"set", u"chk_urgent", u"yes"}), u"");
    EXPECT_TRUE(m_urgent->Checked());
    EXPECT_EQ(m_urgent_clicks, 1);

    EXPECT_EQ(run({u"type", u"Ab", u"in", u"ed_name"}), u"");
    EXPECT_EQ(m_name->Text(), u"Ab");
    // In the VCL an edit's Modified flag is raised by the user's typing and cleared when the
    // program assigns the text, so this shows that the text came in as input.
    EXPECT_TRUE(m_name->Modified());
    // Set replaces what is there, so "Ab" becomes "Zed"; typing adds to it, so "!" then gives
    // "Zed!".
    EXPECT_EQ(run({u"set", u"ed_name", u"Zed"}), u"");
    EXPECT_EQ(m_name->Text(), u"Zed");
    // Typing goes to the focused control.
    EXPECT_EQ(run({u"type", u"!"}), u"");
    EXPECT_EQ(m_name->Text(), u"Zed!");

    EXPECT_EQ(run({u"pick", u"Lowloader", u"in", u"cb_truck"}), u"");
    EXPECT_EQ(run({u"pick", u"Semi", u"in", u"cb_truck"}), u"");
    EXPECT_EQ(m_truck->ItemIndex(), 1);
    // The selection moves one entry at a time: from none through 0 and 1 to Lowloader at 2, then
    // back to Semi at 1. OnSelect sees the entries passed on the way too.
    EXPECT_EQ(m_picked, (std::vector<int>{0, 1, 2, 1}));

    // A listed colour is picked from the list; another one in the colour dialog.
    EXPECT_EQ(run({u"set", u"cc_color", u"#0000FF"}), u"");
    EXPECT_EQ(m_color->ColorValue(), clBlue);
    EXPECT_EQ(run({u"set", u"cc_color", u"#123456"}), u"");
    // A TColor keeps red in its lowest byte and blue in its highest, the reverse of #RRGGBB: red
    // 12, green 34 and blue 56 give 0x563412.
    EXPECT_EQ(m_color->ColorValue(), TColor(0x563412));

    // The text is read day first, so this is the fifth of June and not the sixth of May.
    EXPECT_EQ(run({u"set", u"dp_date", u"05.06.2024"}), u"");
    EXPECT_EQ(m_date->Date(), EncodeDate(2024, 6, 5));

    // Tab leaves the date picker for the next tab stop.
    EXPECT_EQ(run({u"key", u"Tab"}), u"");
    EXPECT_FALSE(m_date->Focused());

    // PDF sits in the submenu under Export, and the action names it without its parent.
    EXPECT_EQ(run({u"press", u"PDF", u"in", u"More"}), u"");
    EXPECT_EQ(m_menu_clicks, (std::vector<std::string>{"PDF"}));
}

TEST_F(AutomationTest, NestedModalWindowsTakeTheActionsUntilTheyClose)
{
    ASSERT_EQ(run({u"window", u"Orders"}), u"");
    // Each call queues the actions for one modal window, in the order the windows open: this list
    // goes to Details and the next to Confirm. The press of Deeper... does not finish until
    // Confirm has closed, so the OK after it acts on Details again.
    m_host.inside_modal({{u"type", u"fragile", u"in", u"ed_note"}, {u"press", u"Deeper..."}, {u"press", u"OK"}});
    // The press of Add is meant to fail. The error is logged and the list goes on to close the
    // window.
    m_host.inside_modal({{u"print", u"windows"}, {u"press", u"Add"}, {u"close"}});

    // The call returns only after both modal forms have closed, so the results can be checked
    // right away.
    EXPECT_EQ(run({u"press", u"Details..."}), u"");

    EXPECT_EQ(m_details_result, mrOk);
    EXPECT_EQ(m_note, u"fragile");
    // Closing a modal form without one of its buttons counts as Cancel.
    EXPECT_EQ(m_confirmed, mrCancel);
    EXPECT_EQ(m_adds, 0);
    // The order shows the nesting: a press is reported before the modal window it opens, and that
    // window's actions all come before its closing line. The result of print goes to the host's
    // printed list and not to this log.
    const std::vector<std::string> expected = {
        "> window Orders",
        "said: the window \"Orders\" is current",
        "> press Details...",
        "said: pressed \"Details...\"",
        "modal \"Details\"",
        "> type fragile in ed_note",
        "said: typed \"fragile\"",
        "> press Deeper...",
        "said: pressed \"Deeper...\"",
        "modal \"Confirm\"",
        "> print windows",
        // The inner window has only its own controls.
        "> press Add",
        "error: the window \"Confirm\" has no control \"Add\"",
        "> close",
        "said: closed the window \"Confirm\"",
        "closed \"Confirm\"",
        "> press OK",
        "said: pressed \"OK\"",
        "closed \"Details\"",
    };
    EXPECT_EQ(m_host.log, expected);
    // Each modal window disables the windows behind it.
    EXPECT_EQ(m_host.printed, (std::vector<std::string>{"window \"Orders\" (frm_orders) 420x470 disabled",
                                                        "window \"Details\" (frm_details) 300x200 modal disabled",
                                                        "window \"Confirm\" (frm_confirm) 200x100 modal"}));
    // Back in the window the actions started in.
    EXPECT_EQ(m_automation.current(), &m_form);
}

TEST_F(AutomationTest, AnsweredModalWindowEndsAtOnce)
{
    ASSERT_EQ(run({u"window", u"Orders"}), u"");
    // The answer stands in for a list of actions: the form closes with this result without a
    // button being pressed.
    m_host.answer_modal(mrCancel);
    EXPECT_EQ(run({u"press", u"Details..."}), u"");
    EXPECT_EQ(m_details_result, mrCancel);
}

TEST_F(AutomationTest, UnansweredDialogIsCancelledAndAnAnsweredOneChooses)
{
    ASSERT_EQ(run({u"window", u"Orders"}), u"");
    // With no answer queued, Execute returns false and the host notes the dialog by its title, so
    // a script does not hang on it.
    EXPECT_EQ(run({u"press", u"Open..."}), u"");
    EXPECT_EQ(m_opened, u"(cancelled)");
    EXPECT_EQ(m_host.unanswered, (std::vector<std::string>{"dialog \"Open orders\""}));

    // The answer serves the next dialog that opens and is used up by it; TearDown would report it
    // otherwise.
    m_host.answer_dialog(UnicodeString(u"/data/orders.csv"));
    EXPECT_EQ(run({u"press", u"Open..."}), u"");
    EXPECT_EQ(m_opened, u"/data/orders.csv");

    // A colour answered "#RRGGBB" reaches the dialog as the platform's colour text.
    m_host.answer_dialog(UnicodeString(u"#FF8000"));
    TColorDialog colors(nullptr);
    ASSERT_TRUE(colors.Execute());
    // Red FF, green 80 and blue 00 are stored with red lowest, which gives 0x0080FF.
    EXPECT_EQ(colors.Color(), TColor(0x0080FF));
}

TEST_F(AutomationTest, MenuOpenedByTheProgramTakesTheHostsEntry)
{
    m_host.answer_menu(u"PDF");
    // One answer is queued for two openings. The first takes PDF, and the second finds none, is
    // noted by the menu's name and clicks nothing.
    m_menu->Popup(0, 0);
    m_menu->Popup(0, 0);
    EXPECT_EQ(m_menu_clicks, (std::vector<std::string>{"PDF"}));
    EXPECT_EQ(m_host.unanswered, (std::vector<std::string>{"menu \"pm_more\""}));
}

TEST_F(AutomationTest, BarPopupMenuOfAButtonTakesTheEntryAndCloses)
{
    TdxBarCustomPopupMenu tools(nullptr);
    tools.SetName(u"bm_tools");
    std::vector<std::string> clicked;
    TdxBarButton recolour(nullptr), latch(nullptr);
    recolour.SetCaption(u"Recolour");
    recolour.OnClick = [&](TObject*) { clicked.push_back("Recolour"); };
    latch.SetCaption(u"Latch");
    latch.SetEnabled(false);
    tools.ItemLinks()->Add(&recolour);
    tools.ItemLinks()->Add(&latch);
    auto* button = add<TButton>(&m_form, u"btn_tools", u"Tools", 100, 150);
    // The handler refers to the local menu, while the button belongs to the form, which outlives
    // this test. That is why the button is deleted at the end.
    button->OnClick = [&](TObject*) { tools.Popup(0, 0); };

    ASSERT_EQ(run({u"window", u"Orders"}), u"");
    EXPECT_EQ(run({u"press", u"Recolour", u"in", u"Tools"}), u"");
    EXPECT_EQ(run({u"press", u"Latch", u"in", u"Tools"}), u"the menu entry \"Latch\" is disabled");
    EXPECT_EQ(run({u"press", u"Nope", u"in", u"Tools"}), u"the menu \"bm_tools\" has no entry \"Nope\"");
    EXPECT_EQ(clicked, (std::vector<std::string>{"Recolour"}));
    // The last two presses were refused, and the menu must be closed after those as well.
    EXPECT_FALSE(tools.IsShowing());
    delete button;
}

TEST_F(AutomationTest, GridCellsAreClickedByCaptionAndPrinted)
{
    ASSERT_EQ(run({u"window", u"Orders"}), u"");
    // Rows are counted from 1 below the header, and a column is found by its header text. Truck is
    // the third column, so its index is 2.
    EXPECT_EQ(run({u"cell", u"2", u"Truck"}), u"");
    EXPECT_EQ(m_grid->Row(), 2);
    EXPECT_EQ(m_grid->Col(), 2);
    // Rows below the visible ones are scrolled to.
    EXPECT_EQ(run({u"cell", u"7", u"Number"}), u"");
    EXPECT_EQ(m_grid->Row(), 7);
    // The top row can exceed 1 only if the grid has scrolled, as row 0 is the fixed header.
    EXPECT_GT(m_grid->TopRow(), 1);
    // The header is not counted: of the eight rows set up, seven can be clicked.
    EXPECT_EQ(run({u"cell", u"8", u"Number"}), u"the grid \"grid_orders\" has 7 rows, not 8");
    EXPECT_EQ(run({u"cell", u"1", u"Weight"}), u"the grid \"grid_orders\" has no column \"Weight\"");
    // The word check in place of a column asks for a row's check box, which this grid does not
    // have.
    EXPECT_EQ(run({u"cell", u"1", u"check"}), u"the grid \"grid_orders\" has no row checks");

    // Scrolls back to the top, so that the listing below starts at row 1. The click that follows
    // makes row 1 the current one and gives the grid the focus.
    m_grid->SetTopRow(1);
    EXPECT_EQ(run({u"cell", u"1", u"Truck"}), u"");
    m_color->SetColorValue(TColor(0x563412));  // red 12, green 34, blue 56
    ASSERT_EQ(run({u"print", u"window"}), u"");
    // Children are indented under their parent. For the grid, only the rows in view are listed,
    // here 1 to 3 of 7; the sign > marks the current row, and the empty first column is left out.
    // Controls added to the fixture must be added here too, in the same order.
    const std::vector<std::string> expected = {
        "window \"Orders\" (frm_orders) 420x470",
        "  button btn_add \"Add\"",
        "  button btn_remove \"Remove\" disabled",
        "  panel pnl_off disabled",
        "    button btn_inner \"Inner\"",
        "  edit ed_hidden \"\" hidden",
        "  check box chk_urgent \"Urgent\" [ ]",
        "  edit ed_name \"\"",
        "  combo cb_truck \"\"",
        "  colour combo cc_color #123456",
        "  date dp_date \"02.01.2024\"",
        "  button btn_more \"More\"",
        "  button btn_details \"Details...\"",
        "  button btn_open \"Open...\"",
        "  grid grid_orders focused",
        "    header | Number | Truck",
        "    row 1 > 1 | Semi",
        "    row 2 2 | Flatbed",
        "    row 3 3 | 3",
        "    rows 1-3 of 7",
        "    scroll bars: vertical",
        "  menu pm_more: \"Export > PDF\", \"Print\" disabled",
    };
    EXPECT_EQ(m_host.printed, expected);

    test_support::TemporaryFolder folder;
    std::string picture = (folder.path() / "orders.png").string();
    EXPECT_EQ(run({u"screenshot", UnicodeString::FromUtf8(picture)}), u"");
    EXPECT_GT(std::filesystem::file_size(picture), 0u);
}

TEST_F(AutomationTest, TabsArePickedByClickingThemAndShowTheirSkin)
{
    TForm form(nullptr, 0);
    form.SetName(u"frm_tabs");
    form.SetCaption(u"Tabs");
    form.SetBounds(0, 0, 300, 200);
    auto* tabs = new TcxTabControl(&form);
    tabs->SetParent(&form);
    tabs->SetName(u"tab_lists");
    tabs->SetAlign(alClient);
    for (const char16_t* caption : {u"First", u"Second", u"Third"})
        tabs->Tabs()->Add(caption);
    // A look and feel in native style follows the system's theme, so it is switched off for the
    // skin to apply.
    tabs->LookAndFeel()->SetNativeStyle(false);
    tabs->LookAndFeel()->SetSkinName(u"Office2013White");
    auto* page = new TPanel(&form);
    page->SetParent(tabs);
    page->SetName(u"pnl_page");
    page->SetAlign(alClient);
    std::vector<int> changes;
    // Set once the tabs exist, so that filling the control adds nothing to the list.
    tabs->OnChange = [&](TObject*) { changes.push_back(tabs->TabIndex()); };
    form.Show();

    ASSERT_EQ(run({u"window", u"Tabs"}), u"");
    EXPECT_EQ(run({u"pick", u"Third", u"in", u"tab_lists"}), u"");
    EXPECT_EQ(run({u"pick", u"Second", u"in", u"tab_lists"}), u"");
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
    EXPECT_EQ(run({u"pick", u"Fourth", u"in", u"tab_lists"}),
              u"the tab control \"tab_lists\" has no tab \"Fourth\"; it has \"First\", \"Second\", \"Third\"");
    // The page lies below the row of tabs, which takes the clicks.
    EXPECT_GE(page->Top(), tabs->TabRect(0).Bottom);
    // A point five pixels inside the page must hit no tab; -1 is the answer for none.
    EXPECT_EQ(tabs->IndexOfTabAt(2, page->Top() + 5), -1);

    ASSERT_EQ(run({u"print", u"window"}), u"");
    ASSERT_GE(m_host.printed.size(), 2u);
    // Entry 0 is the line of the window itself, so the tab control comes at 1.
    EXPECT_EQ(m_host.printed[1], "  tabs tab_lists \"Second\" skin Office2013White");
    form.Hide();
}

TEST(KeyNamesTest, KeysParseWithTheirModifiers)
{
    struct Case {
        const char16_t* text;
        bool parses;
        WORD key;
        // The modifiers in the order they are written: Ctrl+Alt+F12 gives VK_CONTROL, then
        // VK_MENU, the code for Alt.
        std::vector<WORD> modifiers;
    };
    // Names are matched whatever their case. A letter's key code is its capital, so "a" gives 'A'
    // without adding Shift. The function keys have consecutive codes, which makes F12 VK_F1 + 11,
    // and F13 is already refused.
    const Case cases[] = {
        {u"Enter", true, VK_RETURN, {}},
        {u"shift+tab", true, VK_TAB, {VK_SHIFT}},
        {u"Ctrl+Alt+F12", true, VK_F1 + 11, {VK_CONTROL, VK_MENU}},
        {u"PageDown", true, VK_NEXT, {}},
        {u"a", true, 'A', {}},
        {u"Ctrl+7", true, '7', {VK_CONTROL}},
        {u"F13", false, 0, {}},
        {u"Shift+", false, 0, {}},
        {u"Hyper+A", false, 0, {}},
        {u"", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeString(c.text));
        KeyStroke stroke;
        ASSERT_EQ(parse_key_stroke(c.text, stroke), c.parses);
        // For a refused text the contents of stroke are not checked, so callers should not rely on
        // them.
        if (c.parses) {
            EXPECT_EQ(stroke.key, c.key);
            EXPECT_EQ(stroke.modifiers, c.modifiers);
        }
    }
}

}

TEST_F(AutomationTest, PickFocusesFirstAndPicksListItemsByNumber)
{
    // The list fills itself when it takes the focus, as a click gives it.
    auto* filled = add<TComboBox>(&m_form, u"cb_filled", u"", 280);
    // The entries exist only once the box has been entered, so a pick that searched the list
    // before focusing it would not find south. Clearing first keeps a second entry from doubling
    // them.
    filled->OnEnter = [filled](TObject*) {
        filled->Items()->Clear();
        for (const char16_t* entry : {u"north", u"south"})
            filled->Items()->Add(entry);
    };
    auto* pictures = add<TListView>(&m_form, u"lv_pictures", u"", 310);
    pictures->SetBounds(10, 310, 200, 120);
    // The items get a picture but no caption, which leaves the number as the way to pick one.
    for (int i = 0; i < 3; ++i)
        pictures->Items()->Add()->SetImageIndex(i);
    ASSERT_EQ(run({u"window", u"Orders"}), u"");

    EXPECT_EQ(run({u"pick", u"south", u"in", u"cb_filled"}), u"");
    EXPECT_EQ(filled->ItemIndex(), 1);
    EXPECT_EQ(run({u"pick", u"#2", u"in", u"lv_pictures"}), u"");
    EXPECT_EQ(pictures->ItemIndex(), 2);
    // Numbers start at 0, so with three items #2 is the last and #3 is out of range.
    EXPECT_EQ(run({u"pick", u"#3", u"in", u"lv_pictures"}), u"the list view \"lv_pictures\" has 3 items, not #3");
    EXPECT_EQ(run({u"pick", u"#x", u"in", u"lv_pictures"}), u"an item is picked by its number from 0, as #N, not \"#x\"");
    m_host.printed.clear();
    ASSERT_EQ(run({u"print", u"window"}), u"");
    EXPECT_NE(std::find(m_host.printed.begin(), m_host.printed.end(), "  list view lv_pictures 3 items, selected #2 focused"),
              m_host.printed.end());

    // A number of two digits is read whole.
    for (int i = 3; i < 13; ++i)
        pictures->Items()->Add()->SetImageIndex(i);
    // There are thirteen items now, so #12 is the last one; stopping after the first digit would
    // pick item 1.
    EXPECT_EQ(run({u"pick", u"#12", u"in", u"lv_pictures"}), u"");
    EXPECT_EQ(pictures->ItemIndex(), 12);
}

// A window printed lists the entries of its bar menus after its controls, a disabled one marked.
TEST_F(AutomationTest, APrintedWindowListsItsBarMenusEntries)
{
    TdxBarButton recolour(nullptr), latch(nullptr);
    recolour.SetCaption(u"Recolour");
    latch.SetCaption(u"Latch");
    latch.SetEnabled(false);
    // The menu is owned by the form, which ties it to the window being printed.
    auto* tools = new TdxBarCustomPopupMenu(&m_form);
    tools->SetName(u"bm_tools");
    tools->ItemLinks()->Add(&recolour);
    tools->ItemLinks()->Add(&latch);
    ASSERT_EQ(run({u"window", u"Orders"}), u"");
    m_host.printed.clear();
    ASSERT_EQ(run({u"print", u"window"}), u"");
    ASSERT_FALSE(m_host.printed.empty());
    EXPECT_EQ(m_host.printed.back(), "  menu bm_tools: \"Recolour\", \"Latch\" disabled");
    // The form would free the menu only after this test's body, when the two local buttons it
    // links to are gone, so it is deleted here while they still exist.
    delete tools;

    // What print takes: a window, the windows, the clipboard, or a placed window by its handle.
    const UnicodeString usage = u"usage: print window, print windows or print clipboard";
    // A word too many, an incomplete request and a missing object all get the same usage text.
    EXPECT_EQ(run({u"print", u"window", u"now"}), usage);
    EXPECT_EQ(run({u"print", u"placed"}), usage);
    EXPECT_EQ(run({u"print"}), usage);
}
