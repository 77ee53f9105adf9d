#pragma once
// The formatting object of one cell. The worksheet hands out one such object and re-aims it at
// every GetCell, so a caller asks again before each setting. Colours are 0xRRGGBB. Each setting
// gives the cell a format of its own, shared with every cell formatted alike.

#include "platform/vcl/UnicodeString.h"
#include "platform/xls/XLSTypes.h"

#include <cstdint>

class TXLSWorksheet;

class TXLSCell {
public:
    int Column() const { return m_column; }
    int Row() const { return m_row; }

    std::uint32_t FontColor() const;
    void SetFontColor(std::uint32_t rgb);
    UnicodeString FontName() const;
    void SetFontName(const UnicodeString& name);
    double FontSize() const;
    void SetFontSize(double points);
    TXFontStyles FontStyle() const;
    void SetFontStyle(TXFontStyles style);
    void SetFontCharset(int charset);

    // A solid fill.
    std::uint32_t CellColorRGB() const;
    void SetCellColorRGB(std::uint32_t rgb);

    TCellHorizAlignment HorizAlignment() const;
    void SetHorizAlignment(TCellHorizAlignment alignment);
    TCellVertAlignment VertAlignment() const;
    void SetVertAlignment(TCellVertAlignment alignment);
    bool WrapText() const;
    void SetWrapText(bool wrap);

    TCellBorderStyle BorderStyle(TXLSBorderSide side) const;
    void SetBorderStyle(TXLSBorderSide side, TCellBorderStyle style);
    // The side's colour as 0xRRGGBB, or the index palette colour.
    void SetBorderColorRGB(TXLSBorderSide side, std::uint32_t rgb);
    void SetBorderColor(TXLSBorderSide side, TXc colour);

    TCellProtections Protection() const;
    void SetProtection(TCellProtections protection);

    UnicodeString NumberFormat() const;
    void SetNumberFormat(const UnicodeString& code);

private:
    friend class TXLSWorksheet;
    int style() const;
    void set_style(int style);

    TXLSWorksheet* m_sheet{nullptr};
    int m_column{0};
    int m_row{0};
};
