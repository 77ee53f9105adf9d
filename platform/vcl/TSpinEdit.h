#pragma once
// An edit for a whole number with two small buttons at its right end: the upper one (or the Up
// key) adds Increment, the lower one (or the Down key) takes it away. The number may also be
// typed; OnChange comes with every change of the text, as in any edit.

#include "platform/vcl/TEdit.h"

class TSpinEdit : public TCustomEdit {
public:
    explicit TSpinEdit(TComponent* owner);

    int MinValue() const { return m_min_value; }
    void SetMinValue(int value) { m_min_value = value; }
    int MaxValue() const { return m_max_value; }
    void SetMaxValue(int value) { m_max_value = value; }
    int Increment() const { return m_increment; }
    void SetIncrement(int increment) { m_increment = increment; }
    // The typed number kept inside MinValue and MaxValue (unless both are equal); MinValue for a
    // text that is no number.
    int Value() const;
    // Shows the value, kept inside the range.
    void SetValue(int value);

    // The rectangles of the two buttons, in client coordinates.
    TRect UpButtonRect() const;
    TRect DownButtonRect() const;

protected:
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void paint_control(TCanvas& canvas) override;
    TRect text_rect() const override;

private:
    int checked(int value) const;

    int m_min_value{0};
    int m_max_value{0};
    int m_increment{1};
};
