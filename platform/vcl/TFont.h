#pragma once
// A font description: face name, size, colour and style.

#include "platform/vcl/Events.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TPersistent.h"
#include "platform/vcl/UnicodeString.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;

class TFont : public TPersistent {
public:
    static constexpr int kPixelsPerInch = 96;

    const UnicodeString& Name() const { return m_name; }
    void SetName(const UnicodeString& name);
    // The size in points; Height is the character height in pixels, negative as the platform keeps it.
    int Size() const;
    void SetSize(int points);
    int Height() const { return m_height; }
    void SetHeight(int height);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);

    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    void changed();

    UnicodeString m_name{u"Tahoma"};
    int m_height{-11};
    TColor m_color{clWindowText};
    TFontStyles m_style;
};
