#pragma once
// A date in a box with a calendar button. The text is the date in FormatSettings' short date
// format, within MinDate and MaxDate. Up and Down move the date a day, F4 and Alt+Down open and
// close the calendar (Enter and Escape close an open one, Escape still reaching the control's own
// key handling; OnCloseUp follows each closing). Typed digits fill the day, month and year apart,
// in the format's order (year, month, day when the text begins with four digits and a separator):
// a run of separators (the format's own, '.', '/', '-' and blanks, "1. 4." as "1.4.") or a full
// part (two digits, four of a year) goes on to the next part, and a part not typed keeps the date
// shown when the typing began. The date shown follows the longest beginning of the typed text that
// names a day (Backspace takes back the last key typed; an emptied text shows the starting date
// again and is no typing any more). Only the whole text is ever taken: Enter, Tab, Up, Down,
// closing the calendar and leaving the picker end the typing, and a typed text that names no day
// (one with another character in it, one that begins with a separator, or without a digit) or one
// outside MinDate and MaxDate then puts the shown date back. Up and Down then step from the date
// the typing ended with, or not at all when the text was refused.

#include "platform/vcl/TDateTime.h"
#include "platform/vcl/TWinControl.h"

#include <cmath>

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);

    // The date without a time of day; setting it ends a typing and raises OnChange when the date
    // changes.
    TDateTime Date() const { return m_date; }
    void SetDate(TDateTime date);
    using TControl::Text;
    // A text that reads as a date sets the date, as SetDate does; any other is ignored.
    void SetText(const UnicodeString& text);
    // The least and the greatest date the user can type or step to; the years 1 to 9999 unless
    // set. A date set by the program is not held to them.
    TDateTime MinDate() const { return m_min_date; }
    void SetMinDate(TDateTime date) { m_min_date = TDateTime(std::floor(date.Val)); }
    TDateTime MaxDate() const { return m_max_date; }
    void SetMaxDate(TDateTime date) { m_max_date = TDateTime(std::floor(date.Val)); }
    // Drops what was typed and has not ended yet, putting back the date shown when it began, with
    // no word: for an edit that is being discarded.
    void DropTyping();
    // Ends what was typed as Enter does, for an owner that takes the date by another way than the
    // picker's keys: its date stays, or the shown date comes back with the refusal (false).
    bool EndTyping() { return commit_typed(); }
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
    // Typed text that named no day was dropped and the date put back; the picker's owner may say so.
    virtual void typed_date_refused(const UnicodeString& typed) { (void)typed; }
    void paint_control(TCanvas& canvas) override;

private:
    // The date the typed digits and separators name over the shown date's parts; false for a
    // text that names no day (31 February, month 13, a fourth part, a year of three digits, a
    // letter, no digit at all) or a day outside MinDate and MaxDate.
    bool typed_date(const UnicodeString& typed, TDateTime shown, TDateTime& date) const;
    // Ends a typing: its date stays, or the shown one comes back, typed_date_refused hears and
    // the answer is false.
    bool commit_typed();
    // The date of the longest beginning of the typed text that names a day, or the date shown when
    // the typing began.
    TDateTime shown_while_typing() const;
    // Shows the date without ending a typing.
    void show_date(TDateTime date);

    TDateTime m_date;
    TDateTime m_min_date;
    TDateTime m_max_date;
    bool m_dropped_down{false};
    // What the user typed since the typing began, and the date shown when it began.
    UnicodeString m_typed;
    TDateTime m_typed_over;
};
