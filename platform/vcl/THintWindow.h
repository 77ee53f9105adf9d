#pragma once
// A pop-up window that shows a short text above every other window without taking the focus.
// It has no parent: its bounds are in screen coordinates, and it is painted to a picture of its
// own (save_window_png), never into the form under it.

#include "platform/vcl/TCustomControl.h"

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* owner);
    ~THintWindow() override;

    using TControl::Caption;
    using TControl::SetCaption;

    // Shows the text in the rectangle (screen coordinates), moved inside the desktop where it
    // would leave it, above every window and without activating it.
    virtual void ActivateHint(const TRect& rect, const UnicodeString& hint);
    // Hides the hint and frees its window; the next ActivateHint makes a new one.
    void ReleaseHandle();
    // The rectangle, at the origin, that the text needs when word-wrapped at maxWidth, with the
    // margins Paint keeps. `data` is for classes that show more than the text.
    virtual TRect CalcHintRect(int maxWidth, const UnicodeString& hint, void* data);

    // With double buffering the window is painted into an image of its size first and then
    // copied, so a half-drawn hint is never seen.
    bool DoubleBuffered() const { return m_double_buffered; }
    void SetDoubleBuffered(bool value) { m_double_buffered = value; }

    // The canvas measures text at any time; while the window is painted, it draws on it. It
    // starts with the window's font and follows changes of it.
    TCanvas* Canvas() { return TCustomControl::Canvas(); }

protected:
    // A top-most, bordered pop-up tool window.
    void CreateParams(TCreateParams& params) override;
    // The text word-wrapped inside a 2-pixel margin, in the font's colour.
    void Paint() override;
    void paint_control(TCanvas& canvas) override;
    void WndProc(TMessage& message) override;

private:
    void paint_on(TCanvas& target);
    // The measuring context the canvas keeps while the window is not painted.
    void attach_measuring_context();

    HDC m_measure_dc{nullptr};
    bool m_double_buffered{false};
};
