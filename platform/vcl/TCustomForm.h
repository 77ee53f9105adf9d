#pragma once
// A top-level window with a caption and a frame: shown, hidden, closed, or shown modally and
// answered by the user (the scripted user in tests). Its handle names a popup window record owned
// by the application, or a child record of its ParentWindow.

#include "platform/vcl/BorderStyle.h"
#include "platform/vcl/TWinControl.h"

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// fsStayOnTop keeps the form above all other windows (WS_EX_TOPMOST).
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
// The buttons of the caption bar; without biSystemMenu there is no system menu and no close box.
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = Set<TBorderIcon>;
// The states of a form that its code may ask about; fsModal while ShowModal runs.
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = Set<TFormStateItem>;
using TModalResult = int;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
// What a click into an inactive form does: maDefault activates it, as maActivate does; the "eat"
// answers drop the click.
enum TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };
using TMouseActivateEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                                               int HitTest, TMouseActivate& MouseActivate)>;

constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;

// Posted to a form by Release; the form frees itself when it arrives.
constexpr UINT CM_RELEASE = CM_BASE + 33;

class TCustomForm : public TWinControl {
public:
    // Both build the form in code: the first stands for a form from its designed resource, the
    // second (the integer is only a marker) for a new, empty form.
    explicit TCustomForm(TComponent* owner);
    TCustomForm(TComponent* owner, int dummy);
    ~TCustomForm() override;

    using TControl::Caption;
    using TControl::SetCaption;

    TFormBorderStyle BorderStyle() const { return m_border_style; }
    void SetBorderStyle(TFormBorderStyle style);
    TFormStyle FormStyle() const { return m_form_style; }
    void SetFormStyle(TFormStyle style);
    TBorderIcons BorderIcons() const { return m_border_icons; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position) { m_position = position; }

    // Maximised, the form covers the primary monitor's work area; minimised, it keeps its bounds.
    // The normal bounds are kept meanwhile (GetWindowPlacement answers them), and bounds set
    // while the form is not normal become its normal bounds.
    TWindowState WindowState() const { return m_window_state; }
    void SetWindowState(TWindowState state);
    void SetBounds(int left, int top, int width, int height) override;

    int ClientWidth() const override;
    int ClientHeight() const override;
    TPoint ClientOffset() const override;

    // The control that has the focus while the form is the active window, and gets it back
    // whenever the form becomes active again.
    TWinControl* ActiveControl() const { return m_active_control; }
    // Null clears it. A control that cannot take the focus raises EInvalidOperation. The focus
    // moves there only while the form is the active window.
    void SetActiveControl(TWinControl* control);
    // Makes the control the active one and a shown form the active window, so it gets the keys.
    void FocusControl(TWinControl* control);
    // A shown top-level form that is not the active window becomes it (its active control takes
    // the focus); otherwise the active control, or the form, takes the focus.
    void SetFocus() override;
    // The form is the window the keys go to.
    bool Active() const;

    // Makes the form visible, with OnShow, and brings a top-level one to the front as the active
    // window, which it already is when it was shown before.
    void Show() override;
    void Hide() override;
    // Asks OnCloseQuery, then OnClose with caHide; hides, or frees the form later for caFree.
    void Close();
    // Frees the form once the posted message arrives (Application->ProcessMessages).
    void Release();
    // Shows the form, lets the user answer it and answers its modal result; raises
    // EInvalidOperation for a form that is already visible.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return m_modal_result; }
    void SetModalResult(TModalResult result) { m_modal_result = result; }
    bool Modal() const { return m_modal; }
    // Only fsModal is kept.
    TFormState FormState() const { return m_modal ? TFormState{fsModal} : TFormState{}; }

    void AfterConstruction() override;
    void WndProc(TMessage& message) override;
    // Drops the active control when it, or a control holding it, leaves the form.
    void forget_control(TControl* control);
    // The control (or one holding it) can no longer keep the focus: it stops being the active
    // control, and a focus inside it moves to the form.
    void DefocusControl(TWinControl* control);
    // The control whose enter event was raised last and whose exit event was not: the focus that
    // leaves for another window and comes back raises neither, as the keys only visited there.
    TWinControl* entered_control() const { return m_entered; }
    void set_entered_control(TWinControl* control) { m_entered = control; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    // The form became the active window (WM_ACTIVATE): when it is shown, made active
    // (SetActiveWindow), or clicked while another window was active.
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    // A click into the form while another window is active (WM_MOUSEACTIVATE), before the form
    // is activated; X and Y are the pointer's screen position.
    TMouseActivateEvent OnMouseActivate;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    void CreateParams(TCreateParams& params) override;
    virtual void DoCreate();
    virtual void DoShow();
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual bool CloseQuery();
    // CM_DIALOGKEY: Tab (without Ctrl) moves the focus to the next tab stop, Shift+Tab to the one
    // before; Enter clicks the default button, Escape the cancel button. True when used.
    virtual bool DialogKey(WORD key);
    void VisibleChanging() override;
    void paint_control(TCanvas& canvas) override;

private:
    int frame_width() const;
    int caption_height() const;
    // Activation gives the focus to the active control, or to the first tab stop when there is
    // none, unless the focus already lies in the form.
    void focus_on_activation();
    // A hidden active form hands the activation to the shown form activated last before it.
    void pass_activation_on();

    TFormBorderStyle m_border_style{bsSizeable};
    TFormStyle m_form_style{fsNormal};
    TBorderIcons m_border_icons{biSystemMenu, biMinimize, biMaximize};
    TPosition m_position{poDefaultPosOnly};
    TWinControl* m_active_control{nullptr};
    TWinControl* m_entered{nullptr};
    TModalResult m_modal_result{mrNone};
    bool m_modal{false};
    TWindowState m_window_state{wsNormal};
    TRect m_normal_bounds;
};

// The form a control lies on: the top of its parent chain when that is a form, else null.
TCustomForm* GetParentForm(TControl* control);
