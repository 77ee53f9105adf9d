// Session scripts that drive a plug-in's own windows: this program stands in for the plug-in and
// exports the platform's automation entry, so the runner reaches its forms as it reaches the real
// plug-in's. Modal windows run the lines that follow them, echoed indented; a dialog nobody
// answered fails the script at its end.

#include "HostUiTestSupport.h"
#include "platform/viewer/SessionRunner.h"
#include "platform/vcl/InputQuery.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TColorDialog.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TOpenDialog.h"

#include <sstream>
#include <string>

using talmera::ActionResult;

namespace {

// The tests compare the runner's whole error text, so this must match its usage message for a bad
// answer line character for character. A change to that wording, or a new kind of answer, has to
// be repeated here.
constexpr const char* kAnswerUsageForTest =
    "answer yes|no|cancel|ok, answer file|folder PATH, answer color #RRGGBB, answer text TEXT, "
    "answer dialog cancel, answer window ok|cancel, or answer menu CAPTION";

// The parent is also the owner, so the button is freed with its form and callers don't delete it.
// The caption is what the scripts use to find the button. Buttons are 24 high, so tops of 10, 40
// and 70 keep them from overlapping.
TButton* add_button(TWinControl* parent, const char16_t* caption, int top)
{
    auto* button = new TButton(parent);
    button->SetParent(parent);
    button->SetCaption(caption);
    button->SetBounds(10, top, 100, 24);
    return button;
}

// The form has three buttons, and each opens something modal and stores the outcome in a member.
// The dialogs are local to the click handlers and are gone once the script ends, so the tests read
// these members instead.
class SessionWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        host_ui_test::add_plugin(m_viewer);
        m_form.SetName(u"frm_orders");
        m_form.SetCaption(u"Orders");
        m_form.SetBounds(0, 0, 300, 200);
        add_button(&m_form, u"Details...", 10)->OnClick = [this](TObject*) {
            TForm details(nullptr, 0);
            details.SetCaption(u"Details");
            details.SetBounds(20, 20, 200, 150);
            auto* note = new TEdit(&details);
            note->SetParent(&details);
            note->SetName(u"ed_note");
            note->SetBounds(10, 10, 100, 24);
            // No click handler is needed: a button with a modal result closes its modal form, and
            // ShowModal returns that value.
            add_button(&details, u"OK", 40)->SetModalResult(mrOk);
            // This runs while ShowModal below is still waiting, so the colour dialog is nested
            // inside the Details window.
            add_button(&details, u"Colour...", 70)->OnClick = [this](TObject*) {
                TColorDialog colors(nullptr);
                m_color = colors.Execute() ? colors.Color() : clNone;
            };
            // The script lines after the press run inside this call. The handler goes on only when
            // the window has closed.
            m_result = details.ShowModal();
            // The edit belongs to details, so its text must be read before the handler returns and
            // destroys the form. It is read after a cancel too.
            m_note = note->Text();
        };
        add_button(&m_form, u"Open...", 40)->OnClick = [this](TObject*) {
            TOpenDialog dialog(nullptr);
            dialog.SetTitle(u"Open orders");
            // The marker tells a cancelled dialog from a button that was not pressed, which leaves
            // the member empty.
            m_opened = dialog.Execute() ? dialog.FileName() : UnicodeString(u"(cancelled)");
        };
        add_button(&m_form, u"Rename...", 70)->OnClick = [this](TObject*) {
            UnicodeString name = u"Orders";
            m_name = InputQuery(u"name", u"enter", name) ? name : UnicodeString(u"(cancelled)");
        };
        // Tests compare this with a count taken just before the script, so activations during
        // setup don't matter.
        m_form.OnActivate = [this](TObject*) { ++m_activations; };
        m_form.Show();
    }

    void TearDown() override { m_viewer.remove_plugins(); }

    // Errors start with the script name given here, as in "s:2: ...". Repeated calls in one test
    // share the runner, and m_out keeps the output of them all.
    ActionResult run(const std::string& script) { return m_runner.run(script, "s"); }

    talmera::Viewer m_viewer;
    std::ostringstream m_out;
    // Built from the viewer and the stream, so it must be declared after both; it is then also
    // destroyed before them.
    talmera::SessionRunner m_runner{m_viewer, m_out};
    TForm m_form{nullptr, 0};
    int m_result{mrNone};
    UnicodeString m_note;
    UnicodeString m_opened;
    TColor m_color{clNone};
    UnicodeString m_name;
    int m_activations{0};
};

}

TEST_F(SessionWindowsTest, ModalWindowRunsTheNextLinesIndentedUntilItCloses)
{
    ActionResult result = run("window Orders\n"
                              "press Details...\n"
                              "type fragile in ed_note\n"
                              "answer color #00FF00\n"
                              "press Colour...\n"
                              "print window\n"
                              "expect edit ed_note \"fragile\" focused\n"
                              "press OK\n"
                              "print windows\n"
                              "expect window \"Orders\" (frm_orders) 300x200\n");
    ASSERT_TRUE(result) << result.error << "\n" << m_out.str();
    EXPECT_EQ(m_result, mrOk);
    EXPECT_EQ(m_note, u"fragile");
    // TColor keeps red in its lowest byte, unlike the #RRGGBB of the script. Pure green sits in
    // the middle byte and reads the same in both.
    EXPECT_EQ(m_color, TColor(0x00FF00));
    const std::string out = m_out.str();
    EXPECT_NE(out.find("2> press Details...\n"
                       "  pressed \"Details...\"\n"
                       "  the modal window \"Details\" is current; the next lines run inside it\n"
                       "  3> type fragile in ed_note\n"
                       "    typed \"fragile\"\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  8> press OK\n"
                       "    pressed \"OK\"\n"
                       "  the modal window \"Details\" closed\n"
                       "9> print windows\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("    the colour dialog \"Color\" chose #00FF00\n"), std::string::npos) << out;
}

// Behind a modal window the plug-in's other windows and the viewer's take nothing: each line aimed
// at them says so and the script goes on; keys go to the modal window's focused control. When it
// closes, the window that was active takes input again.
TEST_F(SessionWindowsTest, LinesAimedBehindAModalWindowChangeNothingAndTheScriptGoesOn)
{
    ActionResult result = run("window Orders\n"
                              "press Details...\n"
                              "window Orders\n"
                              "press Rename...\n"
                              "type late\n"
                              "click Orders\n"
                              "save held.tlm\n"
                              "print windows\n"
                              "expect window \"Orders\" (frm_orders) 300x200 disabled\n"
                              "window Details\n"
                              "press OK\n"
                              "print windows\n"
                              "expect window \"Orders\" (frm_orders) 300x200\n");
    ASSERT_TRUE(result) << result.error << "\n" << m_out.str();
    EXPECT_EQ(m_result, mrOk);
    // The text was typed after "window Orders", yet it landed in the edit on Details, because keys
    // follow the modal window.
    EXPECT_EQ(m_note, u"late");
    // An empty name means the handler did not run at all; a cancelled input dialog would have left
    // "(cancelled)".
    EXPECT_EQ(m_name, UnicodeString()) << "Rename was not pressed";
    EXPECT_EQ(GetActiveWindow(), m_form.Handle());
    const std::string out = m_out.str();
    for (const char* said : {
             "  3> window Orders\n"
             "    the window \"Orders\" is disabled while the modal window \"Details\" is shown: nothing changes\n",
             "  4> press Rename...\n"
             "    the window \"Orders\" is disabled while the modal window \"Details\" is shown: nothing changes\n",
             "  5> type late\n"
             "    typed \"late\" in the window \"Details\", which has the keys\n",
             "  6> click Orders\n"
             "    the viewer's window is disabled while the modal window \"Details\" is shown: nothing changes\n",
             "  7> save held.tlm\n"
             "    the viewer's window is disabled while the modal window \"Details\" is shown: nothing changes\n",
         })
        EXPECT_NE(out.find(said), std::string::npos) << said << "\n" << out;
    EXPECT_TRUE(m_viewer.main_window_enabled());
}

TEST_F(SessionWindowsTest, AnsweredModalWindowEndsAtOnce)
{
    ActionResult result = run("window frm_orders\nanswer window cancel\npress Details...\nprint windows\n");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(m_result, mrCancel);
    EXPECT_NE(m_out.str().find("  the modal window \"Details\" answered cancel\n"), std::string::npos) << m_out.str();
}

TEST_F(SessionWindowsTest, ScriptEndingInsideAModalWindowFails)
{
    ActionResult result = run("window Orders\npress Details...\ntype x in ed_note\n");
    EXPECT_EQ(result.error, "s:2: the script ended inside the modal window \"Details\"");
    EXPECT_EQ(m_result, mrCancel);
}

TEST_F(SessionWindowsTest, FailingLineInsideAModalWindowStopsTheScript)
{
    ActionResult result = run("window Orders\npress Details...\npress Missing\npress OK\n");
    EXPECT_EQ(result.error, "s:3: the window \"Details\" has no control \"Missing\"");
    EXPECT_EQ(m_out.str().find("4> press OK"), std::string::npos) << m_out.str();
}

TEST_F(SessionWindowsTest, UnansweredDialogIsCancelledAndFailsTheScriptAtItsEnd)
{
    ActionResult result = run("window Orders\npress Open...\nanswer file /tmp/orders.csv\npress Open...\n"
                              "answer folder /tmp\n");
    EXPECT_EQ(result.error, "s:2: unexpected open file dialog \"Open orders\" cancelled: no answer was queued\n"
                            "s:5: the answer folder /tmp was never used: no dialog asked for it");
    // The second press replaced the "(cancelled)" left by the first.
    EXPECT_EQ(m_opened, u"/tmp/orders.csv");
}

TEST_F(SessionWindowsTest, WindowActionsAreCheckedBeforeTheScriptRuns)
{
    // Each of the six lines is malformed, and all are reported together. For example, "type a b"
    // has two words without "in"; a text with a blank needs quotes.
    ActionResult result = run("press\npress OK in\ntype a b\npick x y z\nanswer color red\nanswer window maybe\n");
    EXPECT_EQ(result.error, "s:1: usage: press CONTROL [in MENU], or press CONTROL after MS\n"
                            "s:2: usage: press CONTROL [in MENU], or press CONTROL after MS\n"
                            "s:3: usage: type TEXT [in CONTROL]\n"
                            "s:4: usage: pick ENTRY in CONTROL\n"
                            "s:5: usage: " +
                                std::string(kAnswerUsageForTest) + "\n" +
                            "s:6: usage: " + kAnswerUsageForTest);
    // No line was echoed, which shows that the check comes before the first action.
    EXPECT_EQ(m_out.str(), "");
}

TEST_F(SessionWindowsTest, InputQueryTakesTheAnsweredTextAndChoosingAWindowActivatesIt)
{
    // Showing a second form last takes activation away from Orders, so that choosing Orders in the
    // script has something to change.
    TForm other(nullptr, 0);
    other.SetCaption(u"Notes");
    other.SetBounds(400, 0, 100, 100);
    other.Show();
    const int before = m_activations;
    ActionResult result = run("window Orders\n"
                              "answer text \"Night shift\"\n"
                              "press Rename...\n");
    ASSERT_TRUE(result) << result.error << "\n" << m_out.str();
    // Only choosing the window counts; the input dialog opening and closing adds no further
    // activation.
    EXPECT_EQ(m_activations, before + 1);
    EXPECT_EQ(m_name, u"Night shift");
    EXPECT_NE(m_out.str().find("the input dialog \"name\" chose Night shift"), std::string::npos) << m_out.str();

    result = run("window Orders\nanswer dialog cancel\npress Rename...\n");
    ASSERT_TRUE(result) << result.error;
    // Orders was still active from the first run, so choosing it again leaves the count alone.
    EXPECT_EQ(m_activations, before + 1);
    EXPECT_EQ(m_name, u"(cancelled)");
}
