#pragma once
// Reaches a control's caption (its text, which most control classes keep protected) and its hint,
// so that localisation can read and replace them on any control.

#include "platform/vcl/TControl.h"

namespace vcl {

class TControlAccess {
public:
    explicit TControlAccess(TControl* control) : m_control(control) {}

    TControl* control() const { return m_control; }
    UnicodeString Caption() const;
    void SetCaption(const UnicodeString& caption);
    UnicodeString Hint() const { return m_control->Hint(); }
    void SetHint(const UnicodeString& hint) { m_control->SetHint(hint); }

private:
    TControl* m_control;
};

}
