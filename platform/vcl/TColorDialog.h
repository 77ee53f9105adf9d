#pragma once
// The colour dialog, answered by the user at the screen (the scripted user in tests, the session
// script in talmera) with a colour or a cancel; without a user it is cancelled. The colour
// travels as text: "$" and the 0x00BBGGRR value in hexadecimal (or a decimal number).

#include "platform/vcl/TColor.h"
#include "platform/vcl/TComponent.h"

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* owner) : TComponent(owner) {}

    // The colour offered first, and the one chosen after Execute answered true.
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; }
    const UnicodeString& Title() const { return m_title; }
    void SetTitle(const UnicodeString& title) { m_title = title; }

    // True when the user chose a colour, which Color then holds; an answer that is no colour
    // counts as a cancel.
    bool Execute();

private:
    TColor m_color{clBlack};
    UnicodeString m_title{u"Color"};
};

// The text the dialog exchanges for a colour.
UnicodeString ColorDialogText(TColor color);
