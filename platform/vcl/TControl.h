#pragma once
// A control: a component with a place in its parent, visible and enabled states, text, hint,
// font and colour. Messages reach it through Perform and WndProc, which dispatches them to the
// typed handlers below; a control without a window of its own gets its mouse messages from its
// parent.

#include "platform/vcl/Cursors.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMessage.h"
#include "platform/vcl/Types.h"

#include <functional>

class TCanvas;
class TPopupMenu;
class TWinControl;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
// Where a control keeps itself in its parent's client area (after AdjustClientRect): along an
// edge, with its own height or width, or filling what the others leave.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// How text lies across its space.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Limits on a control's size; 0 sets none.
struct TSizeConstraints {
    int MinWidth{0};
    int MinHeight{0};
    int MaxWidth{0};
    int MaxHeight{0};
};
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// MousePos is in screen coordinates; a handler that used the turn sets Handled.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    // Leaves the parent.
    ~TControl() override;

    TWinControl* Parent() const { return m_parent; }
    // Moves the control to the end of the new parent's controls; null takes it out.
    virtual void SetParent(TWinControl* parent);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    void SetWidth(int width) { SetBounds(m_left, m_top, width, m_height); }
    void SetHeight(int height) { SetBounds(m_left, m_top, m_width, height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return TRect(m_left, m_top, m_left + m_width, m_top + m_height); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    // Applied by SetBounds; a change applies at once.
    TSizeConstraints* Constraints() { return &m_constraints; }
    void SetConstraints(const TSizeConstraints& constraints);
    bool AutoSize() const { return m_auto_size; }
    // Turning it on takes the automatic size at once.
    virtual void SetAutoSize(bool autoSize);
    void Loaded() override;

    // The client area; the whole control unless a class keeps a frame around it.
    virtual int ClientWidth() const { return m_width; }
    virtual int ClientHeight() const { return m_height; }
    void SetClientWidth(int width) { SetWidth(m_width - ClientWidth() + width); }
    void SetClientHeight(int height) { SetHeight(m_height - ClientHeight() + height); }
    TRect ClientRect() const { return TRect(0, 0, ClientWidth(), ClientHeight()); }
    // Where the client area's top-left corner lies within the control.
    virtual TPoint ClientOffset() const { return {}; }
    // The client point in screen coordinates: parents' client origins added up, up to the window
    // a control without a parent is placed in (placed_in) when that is one of the platform's.
    TPoint ClientToScreen(const TPoint& point) const;
    // The windowed control whose window this control, having no parent control, was placed
    // into by its ParentWindow; null for any other control, or a window not of this platform.
    virtual TWinControl* placed_in() const { return nullptr; }
    TPoint ScreenToClient(const TPoint& point) const;

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    virtual void Show() { SetVisible(true); }
    virtual void Hide() { SetVisible(false); }
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);

    const UnicodeString& Hint() const { return m_hint; }
    void SetHint(const UnicodeString& hint) { m_hint = hint; }
    bool ShowHint() const { return m_show_hint; }
    void SetShowHint(bool show) { m_show_hint = show; }

    TFont* Font() { return &m_font; }
    const TFont* Font() const { return &m_font; }
    void SetFont(const TFont* font);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool ParentColor() const { return m_parent_color; }
    void SetParentColor(bool parentColor);
    bool ParentFont() const { return m_parent_font; }
    void SetParentFont(bool parentFont);

    // The text (caption) through messages, as any code may reach it.
    int GetTextLen();
    // Copies at most size - 1 characters and a NUL; answers the number copied.
    int GetTextBuf(char16_t* buffer, int size);
    void SetTextBuf(const char16_t* buffer);

    LRESULT Perform(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual void WndProc(TMessage& message);

    // Asks for a repaint through CM_INVALIDATE: the control counts it, and a windowed control with
    // a window marks its whole client area invalid (there is no screen to repaint).
    void Invalidate();
    void Repaint() { Invalidate(); }
    void Update() {}
    int InvalidationCount() const { return m_invalidations; }

    // Draws the control (and a windowed control's children) onto the canvas with its top-left
    // corner at the point of the canvas: the viewport origin moves there and drawing is clipped
    // to the control, both restored afterwards. A windowed control with a window then gets
    // WM_NCPAINT, with GetWindowDC answering the canvas's context, to draw its frame.
    void PaintTo(TCanvas* canvas, int x, int y);

    // True while the control gets the mouse messages wherever the pointer is (SetCaptureControl).
    // A control takes the capture with a button press and gives it up when no button is held.
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    // The cursor over the control, as last set.
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor) { m_cursor = cursor; }

    // The menu the control offers (not owned; let go when it is freed).
    TPopupMenu* PopupMenu() const { return m_popup_menu; }
    void SetPopupMenu(TPopupMenu* menu);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    // After the size changed.
    TNotifyEvent OnResize;

protected:
    // The caption or text, which the classes that show it publish.
    const UnicodeString& Caption() const { return m_text; }
    void SetCaption(const UnicodeString& caption) { SetText(caption); }
    const UnicodeString& Text() const { return m_text; }
    void SetText(const UnicodeString& text);

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    // The wheel turned while the control had the focus (or a child passed the turn on); true when
    // it was used. A turn nobody uses goes on to the parent.
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    // What the base DoMouseWheel asks when OnMouseWheel left a turn unused: towards the user
    // (down) or away from the user (up); true when used. The base uses none.
    virtual bool DoMouseWheelDown(TShiftState, TPoint) { return false; }
    virtual bool DoMouseWheelUp(TShiftState, TPoint) { return false; }
    void Notification(TComponent* component, TOperation operation) override;
    // Answers what no handler took: the text messages.
    virtual void DefaultHandler(TMessage& message);
    virtual void TextChanged() { Invalidate(); }
    virtual void VisibleChanging() {}
    virtual void ParentChanged() {}
    // The size changed; the base raises OnResize.
    virtual void Resize();
    // Asked by DoAdjustSize with the current size, which it may change; false keeps the control
    // as it is. The base agrees to the size it was given.
    virtual bool CanAutoSize(int& newWidth, int& newHeight);
    // While AutoSize is set, takes the size CanAutoSize answers.
    void DoAdjustSize();

    // Draws the control itself in its own coordinates; the base fills nothing.
    virtual void paint_control(TCanvas& canvas);
    // Draws what lies on the control after paint_control; windowed controls draw their children.
    virtual void paint_children(TCanvas&) {}

    // The colour the control is drawn in: its own, or its parent's while ParentColor is set.
    TColor EffectiveColor() const;

private:
    friend class TWinControl;
    void adopt_parent_font();
    // Gives up the capture after a button-up that leaves no button held (`keys`: the message's).
    void release_capture_after(WPARAM keys);

    // The parent places its aligned children again.
    void realign_parent();
    // Tells the control the pointer left (CM_MOUSELEAVE) and the one it is now over that it came
    // (CM_MOUSEENTER), on a mouse move at the client point.
    void track_pointer(int x, int y);

    TWinControl* m_parent{nullptr};
    TPopupMenu* m_popup_menu{nullptr};
    TAlign m_align{alNone};
    TSizeConstraints m_constraints;
    bool m_auto_size{false};
    int m_left{0};
    int m_top{0};
    int m_width{0};
    int m_height{0};
    bool m_visible{true};
    bool m_enabled{true};
    bool m_show_hint{false};
    bool m_parent_color{false};
    bool m_parent_font{true};
    bool m_mouse_pressed{false};
    UnicodeString m_text;
    UnicodeString m_hint;
    TFont m_font;
    TColor m_color{clWindow};
    TCursor m_cursor{crDefault};
    int m_invalidations{0};
};

// The shift state of a mouse message's key bits, with Alt from the key state.
TShiftState KeysToShiftState(WPARAM keys);
// The shift state of a key message: Shift and Ctrl from the key state, Alt from the key data.
TShiftState KeyDataToShiftState(LPARAM keyData);

// The control that gets the mouse messages: a windowed one through its window's capture, a
// windowless one through its parent's. Null releases the capture.
void SetCaptureControl(TControl* control);
// The control holding the capture, or null when no control of this program has it.
TControl* GetCaptureControl();
