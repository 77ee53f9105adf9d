#pragma once
// How a control of the maker is drawn: the system's native look, or a named skin.

#include "platform/vcl/UnicodeString.h"

class TcxLookAndFeel {
public:
    bool NativeStyle() const { return m_native_style; }
    void SetNativeStyle(bool native) { m_native_style = native; }
    const UnicodeString& SkinName() const { return m_skin_name; }
    void SetSkinName(const UnicodeString& name) { m_skin_name = name; }

private:
    bool m_native_style{true};
    UnicodeString m_skin_name;
};
