#pragma once
// A font description: face name, size, colour and style.

#include "platform/vcl/Events.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TPersistent.h"
#include "platform/vcl/UnicodeString.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;
// The character set a font asks for: DEFAULT_CHARSET (1), EASTEUROPE_CHARSET (238)...
using TFontCharset = unsigned char;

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
    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset charset);

    void Assign(const TPersistent& source) override;
    // Charset, Color, Height, Name and Style.
    const TPropList* PublishedProps() const override;

    TNotifyEvent OnChange;

private:
    void changed();

    UnicodeString m_name{u"Tahoma"};
    int m_height{-11};
    TColor m_color{clWindowText};
    TFontStyles m_style;
    TFontCharset m_charset{1};
};
