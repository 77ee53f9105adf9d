#pragma once
// A button without a window of its own: pressed while the left button is held on it (it looks
// pressed only while the pointer stays over it), clicked when it is let go over it, and kept down
// while Down is set. Buttons of one parent that share a GroupIndex other than 0 act as a group:
// a click puts the button down and the others of the group up; a down button comes up (by a
// click or by SetDown) only when AllowAllUp is set. A flat button shows its face only while it is down or under
// the pointer; the glyph is drawn centred.

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TGraphicControl.h"

#include <memory>

// bsDown: pressed by the mouse; bsExclusive: kept down (Down).
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    using TControl::Caption;
    using TControl::SetCaption;

    bool Down() const { return m_down; }
    // In a group, putting one button down puts the others up; with GroupIndex 0 the button
    // cannot stay down.
    void SetDown(bool down);
    int GroupIndex() const { return m_group_index; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return m_allow_all_up; }
    void SetAllowAllUp(bool allow);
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
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WndProc(TMessage& message) override;
    void Paint() override;
    TButtonState m_state{bsUp};

private:
    TButtonState resting_state() const { return m_down ? bsExclusive : bsUp; }
    // The other buttons of the group come up.
    void release_group();

    std::unique_ptr<TBitmap> m_glyph;
    int m_group_index{0};
    bool m_down{false};
    bool m_allow_all_up{false};
    bool m_flat{false};
    bool m_mouse_in_control{false};
    // The left button went down on the button and is still held.
    bool m_dragging{false};
};
