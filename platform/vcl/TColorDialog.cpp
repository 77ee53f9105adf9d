/*
 * Offers the current colour as text, has the application ask for an answer and parses it back;
 * m_color changes only when the answer is a valid RGB value.
 */
#include "platform/vcl/TColorDialog.h"

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"

#include <cstdint>

#include <cstdio>

UnicodeString ColorDialogText(TColor color)
{
    char text[16];
    // The cast keeps all 32 bits: clRed gives $000000FF, clBtnFace gives $FF00000F.
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
    return UnicodeString::FromUtf8(text);
}

bool TColorDialog::Execute()
{
    UnicodeString value = ColorDialogText(m_color);
    if (!Application->ask_dialog(CommonDialog::Color, m_title, value))
        return false;
    std::int64_t chosen = 0;
    try {
        chosen = StrToInt64(value);
    } catch (const EConvertError&) {
        return false;
    }
    // Only plain RGB values pass; one with bits above the low 24 counts as a cancel.
    if (chosen < 0 || chosen > 0xFFFFFF)
        return false;
    m_color = TColor(chosen);
    return true;
}
