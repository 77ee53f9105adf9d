#pragma once
// A button without a window of its own: pressed while the left button is held on it, clicked when
// it is let go over it, and kept down while Down is set. A flat button shows its face only while
// it is down; the glyph is drawn centred.

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TGraphicControl.h"

#include <memory>

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    bool Down() const { return m_down; }
    void SetDown(bool down);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    // The picture on the button (owned; assigning copies it).
    TBitmap* Glyph() { return m_glyph.get(); }
    void SetGlyph(const TBitmap* glyph);
    // The state the button is painted in.
    TButtonState State() const { return m_state; }
    // The pointer is over the button.
    bool MouseInControl() const { return m_mouse_in_control; }

    // Clicks the button as the user would, when it is enabled.
    void Click() override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WndProc(TMessage& message) override;
    void Paint() override;
    TButtonState m_state{bsUp};

private:
    std::unique_ptr<TBitmap> m_glyph;
    bool m_down{false};
    bool m_flat{false};
    bool m_mouse_in_control{false};
};
