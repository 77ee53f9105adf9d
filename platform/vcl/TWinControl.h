#pragma once
// A control with a window of its own and child controls. Its window handle names a platform
// window record, created when first asked for from the parameters CreateParams fills; messages
// sent or posted to the handle arrive at WndProc.

#include "platform/vcl/PointerList.h"
#include "platform/vcl/TControl.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/WindowRecords.h"

#include <vector>

struct TCreateParams {
    UnicodeString Caption;
    DWORD Style{0};
    DWORD ExStyle{0};
    int X{0};
    int Y{0};
    int Width{0};
    int Height{0};
    HWND WndParent{nullptr};
    // The class styles of the window (CS_OWNDC).
    struct {
        UINT style{0};
    } WindowClass;
};

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    // Frees the child controls, then the window.
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    TControl* Controls(int index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // True for the control itself and for any control below it.
    bool ContainsControl(const TControl* control) const;

    HWND Handle();
    bool HandleAllocated() const { return m_handle != nullptr; }
    void HandleNeeded() { (void)Handle(); }
    // Frees the window (and those of the children); the next Handle() makes a new one.
    void DestroyHandle();
    void RecreateWnd() { DestroyHandle(); }
    // The window that a control without a parent control lives in or, for a form, stays above.
    // Placed into a window of this platform, the control is that window's child as the user sees
    // it: it lies in its client area, is painted with it and takes the mouse there.
    HWND ParentWindow() const { return m_parent_window; }
    void SetParentWindow(HWND window);
    TWinControl* placed_in() const override;
    // The controls without a parent control placed into this control's window, oldest first.
    std::vector<TWinControl*> placed_controls() const;

    bool TabStop() const { return m_tab_stop; }
    void SetTabStop(bool tabStop) { m_tab_stop = tabStop; }
    // The place among the parent's windowed children in the tab order (-1 without a parent); a
    // new child comes last. Setting it moves the control there, clamped to the list.
    int TabOrder() const;
    void SetTabOrder(int order);
    // Appends the windowed controls below this one in tab order, each followed by its own.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // The control after (or before) `current` in the tab-order list, wrapping at the end, that
    // can take the focus, has TabStop when `checkTabStop` and is a direct child when
    // `checkParent`; null when none. A `current` not in the list starts at the end.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
    // Focuses that control for `current`, with checkParent the opposite of checkTabStop.
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    // Visible and enabled, with every parent up to the form visible and enabled.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Gives the control the keyboard focus and makes it its form's active control.
    virtual void SetFocus();
    // Visible, with every parent visible.
    bool Showing() const;

    void WndProc(TMessage& message) override;

    // The area the aligned children share, in client coordinates; the base leaves the client
    // rectangle as it is.
    virtual void AdjustClientRect(TRect& rect);
    // Places the aligned children again: top, bottom, left and right edges in child order, then
    // the client ones in what is left. Nothing moves while the control is loading.
    void Realign();
    // Paints the visible windowless children into the context, in the control's client
    // coordinates.
    void PaintControls(HDC dc);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    // Frees the window of a handle that exists (DestroyHandle's work); an override that keeps
    // something of the window lets go of it first.
    virtual void DestroyWnd();
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(char16_t& key);
    virtual void DoEnter();
    virtual void DoExit();
    // Also what the window itself does with a key or character its handlers left standing
    // (WM_KEYDOWN, WM_CHAR), and the dialog code it answers (WM_GETDLGCODE: none here).
    void DefaultHandler(TMessage& message) override;
    // Fills the client area with the control's colour.
    void paint_control(TCanvas& canvas) override;
    // The visible children, clipped to the client area: the windowless ones first, as they lie
    // under the windowed ones on the screen, and the controls placed into the window last.
    void paint_children(TCanvas& canvas) override;

private:
    // WM_SETFOCUS: the control becomes its form's active control, and is entered unless it already
    // was (the focus comes back from another window).
    void focus_arrived();
    // WM_KILLFOCUS: the control is left when the focus goes to `next` in the same form; focus that
    // goes to another window, or to none, leaves it entered.
    void focus_left(TWinControl* next);
    // Hands a mouse message to the windowless child that holds the capture or, without a capture,
    // to the one under the point; false when there is none.
    bool route_mouse(TMessage& message);
    // WM_ERASEBKGND and WM_PAINT carrying a context in wParam: the background, or the control
    // itself, painted into it.
    bool paint_into(TMessage& message);
    // CN_KEYDOWN: a key that is the short cut of an entry of the popup menu of the control or of
    // a parent clicks that entry; true when one did.
    bool use_short_cut(const TMessage& message);
    // CN_KEYDOWN: Tab, Enter and Escape go to the form as a dialog key unless the control asks
    // for them (WM_GETDLGCODE); true when the form used the key.
    bool use_dialog_key(const TMessage& message);
    // The window went away under the control (its parent window was destroyed).
    void forget_handle();
    // Sends the first WM_SIZE a new window owes once it shows, then the children's theirs.
    void send_owed_sizes();

    PointerList<TControl> m_controls;
    // The windowed children in tab order (kept as controls, so a child being freed still leaves).
    PointerList<TControl> m_tab_list;
    HWND m_handle{nullptr};
    HWND m_parent_window{nullptr};
    bool m_tab_stop{false};
    bool m_aligning{false};
    // A real window gets WM_SIZE when it is created visible or first shown, not only on a resize.
    bool m_size_owed{false};
};

// The windowed control whose window the handle names, or null.
TWinControl* FindControl(HWND window);
