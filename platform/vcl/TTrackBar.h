#pragma once
// A horizontal track bar: a thumb on a channel between Min and Max, with a tick at every
// position. The user drags the thumb, clicks the channel beside it to move by a page, or steps
// with the arrow keys, Page Up and Page Down, Home and End. Every change of Position raises
// OnChange, whether the user or the code made it.

#include "platform/vcl/Events.h"
#include "platform/vcl/TWinControl.h"

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* owner);

    int Min() const { return m_min; }
    // Max follows a Min above it, and Position stays inside the range.
    void SetMin(int value);
    int Max() const { return m_max; }
    // Min follows a Max below it, and Position stays inside the range.
    void SetMax(int value);
    int Position() const { return m_position; }
    // Clamped to the range.
    void SetPosition(int value);
    // The step of Page Up and Page Down and of a click beside the thumb.
    int PageSize() const { return m_page_size; }
    void SetPageSize(int size) { m_page_size = size; }
    // Whether the selection range is drawn in the channel; this track bar keeps none.
    bool ShowSelRange() const { return m_show_sel_range; }
    void SetShowSelRange(bool show);

    // The thumb's rectangle at a position, in client coordinates.
    TRect ThumbRect(int position) const;

    TNotifyEvent OnChange;

protected:
    virtual void Changed();
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DefaultHandler(TMessage& message) override;
    void paint_control(TCanvas& canvas) override;

private:
    // The channel's left and right ends, where the thumb's centre stands at Min and at Max.
    int channel_left() const;
    int channel_right() const;
    int x_of(int position) const;
    // The position whose place is nearest to x.
    int position_at(int x) const;

    int m_min{0};
    int m_max{10};
    int m_position{0};
    int m_page_size{2};
    bool m_show_sel_range{true};
    bool m_dragging{false};
};
