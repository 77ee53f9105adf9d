// Mouse, keyboard and wheel input as the user gives it: routed by capture and focus, with the
// keys really held.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TGraphicControl.h"
#include "platform/vcl/TMouse.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"

#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

// Feeds simulated mouse, key and wheel input to a shown form and checks which control hears it, at
// which point and with which keys held. The user_input calls queue the input, process_messages
// delivers it, and the handlers write what they get as text, so one list comparison checks both
// content and order. The mouse test collects in the fixture's m_log through take_log; the other
// two fill a vector of their own.
std::string shift_text(TShiftState shift)
{
    std::string text;
    // The array order fixes the order in the text, whichever key went down first: Ctrl and the
    // left button give "Ctrl+Left", and none of the five gives an empty string.
    const std::pair<TShiftStateItem, const char*> names[] = {
        {ssShift, "Shift"}, {ssCtrl, "Ctrl"}, {ssAlt, "Alt"}, {ssLeft, "Left"}, {ssRight, "Right"}};
    for (auto [item, name] : names) {
        if (shift.Contains(item))
            text += text.empty() ? name : std::string("+") + name;
    }
    return text;
}

class InputTest : public WindowTest {
protected:
    InputTest()
    {
        // Without a border the client area starts at the form's own corner, so client point 4,4 is
        // screen point 44,34.
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(40, 30, 200, 100);
        m_form.Show();
    }

    // Writes what the control's mouse handlers receive into the log, named.
    void record_mouse(TControl& control, const std::string& name)
    {
        auto point = [](int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); };
        // The handlers copy name and point, since both are gone once record_mouse returns; this is
        // captured for m_log.
        control.OnMouseDown = [=, this](TObject*, TMouseButton, TShiftState shift, int x, int y) {
            m_log.push_back(name + " down" + point(x, y) + " " + shift_text(shift));
        };
        control.OnMouseMove = [=, this](TObject*, TShiftState, int x, int y) { m_log.push_back(name + " move" + point(x, y)); };
        control.OnMouseUp = [=, this](TObject*, TMouseButton, TShiftState, int x, int y) {
            m_log.push_back(name + " up" + point(x, y));
        };
        control.OnClick = [=, this](TObject*) { m_log.push_back(name + " click"); };
        control.OnDblClick = [=, this](TObject*) { m_log.push_back(name + " double click"); };
    }

    std::vector<std::string> take_log()
    {
        // Pumping comes first, or queued input would turn up in the next check; the exchange then
        // leaves the log empty, so each call answers only what is new.
        process_messages();
        return std::exchange(m_log, {});
    }

    TForm m_form{nullptr, 0};
    std::vector<std::string> m_log;
};

}

TEST_F(InputTest, MovesAndTheButtonUpGoToTheControlThatTookTheButtonDown)
{
    auto* graphic = new TGraphicControl(&m_form);  // windowless: its parent's window routes to it
    graphic->SetParent(&m_form);
    graphic->SetBounds(10, 10, 50, 30);
    auto* windowed = new TCustomControl(&m_form);
    windowed->SetParent(&m_form);
    windowed->SetBounds(100, 10, 50, 30);
    record_mouse(*graphic, "graphic");
    record_mouse(*windowed, "windowed");

    user_input::click(*graphic, {5, 5});
    // The second press reports the double click ahead of its own down, and its release makes no
    // second click.
    user_input::press_again();
    user_input::release();
    EXPECT_EQ(take_log(), (std::vector<std::string>{"graphic move 5,5", "graphic down 5,5 Left", "graphic up 5,5",
                                                    "graphic click", "graphic double click", "graphic down 5,5 Left",
                                                    "graphic up 5,5"}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Dragged off onto the other control and let go there: no click, and the other hears nothing.
    user_input::move_to(*graphic, {5, 5});
    user_input::press();
    // The windowed control's 5,5 is 105,15 on the form; less the graphic control's origin 10,10
    // that makes 95,5, outside its width of 50.
    user_input::move_to(*windowed, {5, 5});
    user_input::release();
    user_input::move_to(*windowed, {6, 6});
    EXPECT_EQ(take_log(), (std::vector<std::string>{"graphic move 5,5", "graphic down 5,5 Left", "graphic move 95,5",
                                                    "graphic up 95,5", "windowed move 6,6"}));

    // A windowed control keeps the mouse the same way.
    user_input::press(mbRight);
    // The same sum the other way: form point 15,15 less the origin 100,10 gives -85,5, so captured
    // coordinates can be negative.
    user_input::move_to(*graphic, {5, 5});
    user_input::release(mbRight);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"windowed down 6,6 Right", "windowed move -85,5", "windowed up -85,5"}));

    // A control freed while it holds the capture lets go of it.
    user_input::press();
    EXPECT_EQ(take_log(), (std::vector<std::string>{"graphic down 5,5 Left"}));
    EXPECT_EQ(GetCaptureControl(), graphic);
    // Deleted by hand although the form owns it, to end its life between the press and the
    // release.
    delete graphic;
    EXPECT_EQ(GetCaptureControl(), nullptr);
    user_input::release();
    EXPECT_EQ(take_log(), (std::vector<std::string>{}));
}

TEST_F(InputTest, KeyAndMouseHandlersGetTheKeysHeldWhenTheirMessageWasMade)
{
    auto* edit = new TEdit(&m_form);
    edit->SetParent(&m_form);
    m_form.SetActiveControl(edit);
    std::vector<std::string> seen;
    edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
        // The thread's state is that of the message; the queued input already let Shift go.
        bool asyncShift = GetAsyncKeyState(VK_SHIFT) < 0;
        // The key code is written as a raw character: letters read as themselves, while VK_SHIFT,
        // VK_CONTROL and VK_MENU come out as \x10, \x11 and \x12.
        seen.push_back(std::string(1, char(key)) + " " + shift_text(shift) + (asyncShift ? " async-shift" : ""));
    };
    edit->OnMouseDown = [&](TObject*, TMouseButton, TShiftState shift, int, int) { seen.push_back("mouse " + shift_text(shift)); };

    // Everything up to process_messages is queued in one go, so by the time a handler runs the
    // keys are physically up again. Pumping in between would hide the difference between the two
    // key states.
    user_input::key_down(VK_SHIFT);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // nothing is taken from the queue yet
    user_input::key('A');
    user_input::key_up(VK_SHIFT);
    user_input::key('B');
    user_input::key_down(VK_CONTROL);
    user_input::click(*edit, {3, 3});
    user_input::key_up(VK_CONTROL);
    user_input::key_down(VK_MENU);
    user_input::key('C');
    user_input::key_up(VK_MENU);
    process_messages();

    // No entry carries "async-shift", and "B " has no Shift although it was queued in the same
    // batch as "A Shift".
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(1, char(VK_SHIFT)) + " Shift", "A Shift", "B ", "\x11 Ctrl",
                                              "mouse Ctrl+Left", "\x12 Alt", "C Alt"}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);
}

TEST_F(InputTest, TypedCharactersAndTheWheelGoToTheFocusedControlAndTheWheelUpToItsParents)
{
    auto* under = new TEdit(&m_form);
    under->SetParent(&m_form);
    auto* focused = new TEdit(&m_form);
    focused->SetParent(&m_form);
    // Moved down so that the pointer can be over one edit while the other has the focus.
    focused->SetTop(50);
    m_form.SetActiveControl(focused);
    std::vector<std::string> seen;
    bool focusedUses = true;
    auto wheel = [&](const char* name, bool* uses) {
        // The flag is captured as a pointer and read at each event, so changing focusedUses later
        // alters the handler already installed; a null pointer means the event is never used up.
        return [&seen, name, uses](TObject*, TShiftState shift, int delta, TPoint at, bool& handled) {
            seen.push_back(std::string(name) + " " + std::to_string(delta) + " at " + std::to_string(at.X) + "," +
                           std::to_string(at.Y) + " " + shift_text(shift));
            handled = uses != nullptr && *uses;
        };
    };
    under->OnMouseWheel = wheel("under", nullptr);
    focused->OnMouseWheel = wheel("focused", &focusedUses);
    m_form.OnMouseWheel = wheel("form", nullptr);

    user_input::move_to(*under, {4, 4});
    user_input::type(u"ok");
    user_input::wheel(-WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(focused->Text(), UnicodeString(u"ok"));
    EXPECT_EQ(under->Text(), UnicodeString());
    // Screen point: the form at 40,30 and the control at its origin.
    EXPECT_EQ(seen, (std::vector<std::string>{"focused -120 at 44,34 "}));

    seen.clear();
    // Left unhandled, the wheel goes on to the form; the edit under the pointer still hears
    // nothing.
    focusedUses = false;
    user_input::key_down(VK_SHIFT);
    // Two notches arrive as a single event of 240, not as two of 120.
    user_input::wheel(2 * WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(seen, (std::vector<std::string>{"focused 240 at 44,34 Shift", "form 240 at 44,34 Shift"}));
}
