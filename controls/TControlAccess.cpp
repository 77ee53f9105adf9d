/*
 * Copies a control's text out through a buffer sized from its reported length, and passes new text
 * in.
 */
#include "controls/TControlAccess.h"

#include <vector>

namespace vcl {

UnicodeString TControlAccess::Caption() const
{
    // The extra unit holds the terminating null.
    std::vector<char16_t> buffer(static_cast<size_t>(m_control->GetTextLen()) + 1);
    int length = m_control->GetTextBuf(buffer.data(), static_cast<int>(buffer.size()));
    return UnicodeString(buffer.data(), length);
}

void TControlAccess::SetCaption(const UnicodeString& caption) { m_control->SetTextBuf(caption.c_str()); }

}
