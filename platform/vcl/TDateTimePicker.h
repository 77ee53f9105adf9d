#pragma once
// A date in a box with a calendar button. The text is the date in FormatSettings' short date
// format. Up and Down move the date a day, F4 and Alt+Down open and close the calendar (Enter and
// Escape close an open one, Escape still reaching the control's own key handling; OnCloseUp
// follows each closing). Typed digits and separators build a
// date text from scratch, which becomes the date as soon as it reads as one.

#include "platform/vcl/TDateTime.h"
#include "platform/vcl/TWinControl.h"

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);

    // The date without a time of day; setting it raises OnChange when it changes.
    TDateTime Date() const { return m_date; }
    void SetDate(TDateTime date);
    using TControl::Text;
    // A text that reads as a date sets the date; any other is ignored.
    void SetText(const UnicodeString& text);
    bool DroppedDown() const { return m_dropped_down; }
    void SetDroppedDown(bool dropped);

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    void DoEnter() override;
    // Leaving the control closes an open calendar.
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // Typing and WM_GETDLGCODE.
    void DefaultHandler(TMessage& message) override;
    virtual void Change();
    void paint_control(TCanvas& canvas) override;

private:
    TDateTime m_date;
    bool m_dropped_down{false};
    // What the user typed since the control got the focus or the date was stepped.
    UnicodeString m_typed;
};
