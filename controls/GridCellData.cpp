/*
 * Holds what a grid cell looks like and turns its type and state flags into a font and colours. A
 * cell starts with init(), may then be changed through flags and overrides, and is resolved by
 * UpdateFontAndColors() into `elem`. setCanvasFont() and GetTextColor() read `elem`, so they must
 * come after that step. The free functions at the end measure texts with the same fonts, without
 * drawing them.
 */
#include "controls/GridCellData.h"

#include "controls/DrawingHelpers.h"
#include "controls/KV_standard_grid.h"
#include "platform/win/Drawing.h"

#include <algorithm>

namespace {

// The text element of cell types 1 to 10.
constexpr int kTypeElements[] = {1, 9, 9, 17, 15, 14, 5, 2, 11, 19};
constexpr int kNormalElement = 9;
constexpr int kDisabledElement = 8;
constexpr int kFixedElement = 1;
constexpr int kSelectedElement = 4;
constexpr int kFocusedElement = 3;
constexpr TColor kLinkColor = 0xFF0000;

TColor rgb(TColor c) { return TColor(ColorToRGB(c)); }

}

GridCellData::GridCellData() = default;

// The place, grid and draw state are stored first because initCellState() and initCellType() read
// them. `elem` is not reset here: it keeps the previous cell's font and colours until
// UpdateFontAndColors() runs.
void GridCellData::init(KV_standard_grid* owner, int column, int rowIndex, const TRect& cellRect, TGridDrawState draw)
{
    col = column;
    colId = column;
    row = rowIndex;
    grid = owner;
    rect = cellRect;
    drawState = draw;
    initTextFormat();
    item = nullptr;
    forEditor = false;
    text = UnicodeString();
    subText = UnicodeString();
    textColor = backColor = borderColor = COLOR_NOT_SET;
    fontSize = 0;
    checkState = gcsUnchecked;
    editable = true;
    checkButton = gcbNone;
    initCellState();
    initCellType();
}

void GridCellData::initCellState()
{
    // Fixed wins over focused, and focused over selected, so a fixed cell never starts out with a
    // selection flag.
    if (drawState.Contains(gdFixed))
        state = GCS_FIXED;
    else if (drawState.Contains(gdFocused))
        state = GCS_SELECTED | GCS_FOCUSED;
    else if (drawState.Contains(gdSelected)) {
        // With whole-row selection in a focused grid, the row's other selected cells get the
        // focused flag too, so the row has one look.
        bool rowSelect = grid != nullptr && grid->Options().Contains(goRowSelect) && grid->Focused();
        state = rowSelect ? (GCS_SELECTED | GCS_FOCUSED) : GCS_SELECTED;
    } else
        state = 0;
}

// A fixed cell below row 0 stays gctNormal; its fixed look comes from GCS_FIXED instead.
void GridCellData::initCellType() { cellType = row == 0 && drawState.Contains(gdFixed) ? gctHeader : gctNormal; }

void GridCellData::initTextFormat()
{
    textFlags = DT_WORDBREAK;
    // 63 sets the six lowest bits, which include the four GCD_ flags.
    drawFlags = 63;
}

void GridCellData::EnableEditor()
{
    // Both flags are cleared first, so that a cell is left with exactly one of them.
    RemoveStateFlag(GCS_DISABLED | GCS_EDITABLE);
    AddStateFlag(GCS_EDITABLE);
}

void GridCellData::DisableEditor()
{
    RemoveStateFlag(GCS_DISABLED | GCS_EDITABLE);
    AddStateFlag(GCS_DISABLED);
}

int GridCellData::getTextElemIndex() const
{
    // The table starts at type 1, hence the shift: gctEmptyText (8) reads entry 7, element 2.
    // gctNormal (0) falls outside it and takes element 9.
    if (cellType >= 1 && cellType <= 10)
        return kTypeElements[cellType - 1];
    return kNormalElement;
}

void GridCellData::UpdateFontAndColors()
{
    const TEXT_ELEM* table = grid != nullptr ? grid->m_elems : KV_standard_grid::DefaultTextElemTable;
    elem = table[getTextElemIndex()];
    // Only colours are taken from a state's element; the font stays that of the cell type. Each
    // later step overwrites the earlier ones, so the order below is the precedence: disabled,
    // fixed, selected, focused, link, then the application's overrides.
    auto take = [&](int index, bool withText) {
        elem.backColor = table[index].backColor;
        if (withText)
            elem.textColor = table[index].textColor;
    };
    // A disabled cell of another type, such as the empty-grid message, takes the disabled
    // background but keeps its own text colour.
    if (IsStateFlag(GCS_DISABLED))
        take(kDisabledElement, cellType == gctNormal);
    if (IsStateFlag(GCS_FIXED))
        take(kFixedElement, true);
    if (IsStateFlag(GCS_SELECTED))
        take(kSelectedElement, true);
    if (IsStateFlag(GCS_FOCUSED))
        take(kFocusedElement, true);
    if (IsStateFlag(GCS_LINK | GCS_MAIL_LINK))
        elem.textColor = kLinkColor;
    if (textColor != COLOR_NOT_SET)
        elem.textColor = textColor;
    if (backColor != COLOR_NOT_SET)
        elem.backColor = backColor;
    // System colours are resolved to plain RGB here, since the spreadsheet export swaps the
    // colour's bytes.
    elem.textColor = rgb(elem.textColor);
    elem.backColor = rgb(elem.backColor);
}

void GridCellData::setCanvasFont(TCanvas* canvas) const
{
    if (canvas == nullptr)
        return;
    const KV_FONT* fonts = grid != nullptr ? grid->m_fonts : KV_standard_grid::DefaultFontTable;
    // `elem.font` is an index into the font table. The flags below add to the styles this font
    // already has, and a fontSize of 0 keeps its size.
    AssignKvFont(canvas, fonts[elem.font]);
    TFontStyles style = canvas->Font()->Style();
    if (IsStateFlag(GCS_BOLD))
        style << fsBold;
    if (IsStateFlag(GCS_ITALIC))
        style << fsItalic;
    if (IsStateFlag(GCS_STRIKEOUT))
        style << fsStrikeOut;
    if (IsStateFlag(GCS_LINK | GCS_MAIL_LINK))
        style << fsUnderline;
    canvas->Font()->SetStyle(style);
    if (fontSize != 0)
        canvas->Font()->SetSize(fontSize);
}

TColor GridCellData::GetTextColor() const
{
    // The error colour wins over the selection, link and override colours, but is applied only on
    // reading: `elem.textColor` stays unchanged.
    if (IsStateFlag(GCS_ERROR) && grid != nullptr)
        return rgb(grid->Colors()->ErrorColor());
    return elem.textColor;
}

void GridCellData::SetEmptyText(const UnicodeString& message)
{
    rect.Left = 0;
    int right = 0;
    if (grid != nullptr) {
        // Each column adds its width and one grid line: columns of 50 and 70 with a line of 1 give
        // 122.
        for (int c = 0; c < grid->ColCount(); ++c)
            right += grid->ColWidths(c) + grid->GridLineWidth();
    }
    rect.Right = right;
    cellType = gctEmptyText;
    // The state is replaced, not extended, so the message never looks selected or focused.
    state = GCS_MERGED | GCS_DISABLED;
    text = message;
    subText = UnicodeString();
    AddTextFlag(DT_CENTER);
}

void GridCellData::SetMergedCell(bool selectable)
{
    AddStateFlag(GCS_MERGED);
    // The test is on the row alone: a selectable merged cell in the current row is selected
    // whichever column is current.
    if (grid != nullptr && row == grid->Row() && selectable) {
        AddStateFlag(GCS_SELECTED);
        if (grid->Focused())
            AddStateFlag(GCS_FOCUSED);
    }
}

void GridCellData::CheckIsTextLink()
{
    const std::u16string& raw = text.str();
    // Prefixes are tested first and on the untrimmed text, case-sensitively; a text starting with
    // "mailto:" is therefore marked GCS_LINK and not GCS_MAIL_LINK.
    for (std::u16string_view prefix : {u"http://", u"https://", u"file:", u"mailto:"}) {
        if (raw.starts_with(prefix)) {
            AddStateFlag(GCS_LINK);
            return;
        }
    }
    const std::u16string trimmed = text.Trim().str();
    std::size_t at = trimmed.rfind(u'@');
    // The last @ needs a character before it and a dot after it. Brackets, commas, colons and the
    // like rule the text out as a single e-mail address.
    if (at != std::u16string::npos && at > 0 && trimmed.find(u'.', at) != std::u16string::npos &&
        trimmed.find_first_of(u"[]{}:,+*") == std::u16string::npos) {
        AddStateFlag(GCS_MAIL_LINK);
        return;
    }
    for (std::u16string_view ending : {u".pdf", u".jpg", u".png"}) {
        if (trimmed.find(ending) != std::u16string::npos) {
            AddStateFlag(GCS_LINK);
            return;
        }
    }
}

void GridCellData::InvokeCustomEditor()
{
    if (grid != nullptr)
        grid->InvokeCustomEditor(*this);
}

int calcCellHeight(HDC dc, const KV_FONT& font, int width, int minLines, const UnicodeString& text, long format)
{
    if (text.IsEmpty() || text == u"0")
        return font.height + 4;
    HGDIOBJ old = SelectObject(dc, font.font);
    int height = DrawTextDC(dc, font.avgWidth, 0, TRect(0, 0, width, 20), text, format | DT_CALCRECT | DT_EDITCONTROL);
    SelectObject(dc, old);
    // The division counts whole lines: a measured 34 with a font height of 16 is 2 lines, so
    // minLines of 3 gives 3 * 16 + 4 = 52. The first test also guards against dividing by zero.
    if (font.height > 0 && height / font.height < minLines)
        return minLines * font.height + 4;
    return height;
}

int calcCellHeight(HDC dc, int width, int margin, long format, const UnicodeString& text)
{
    return DrawTextDC(dc, margin, 0, TRect(0, 0, width, 20), text, format | DT_CALCRECT | DT_EDITCONTROL);
}

int calcCellWidth(HDC dc, const KV_FONT& font, const UnicodeString& text, bool extra, bool withMargin, long format,
                  TRect* rect)
{
    HGDIOBJ old = SelectObject(dc, font.font);
    // Without a rectangle the bounds are practically unlimited, so the width does not make the
    // text wrap.
    RECT r{0, 0, 0x3FFFFFFF, 0x3FFFFFFF};
    if (rect != nullptr) {
        r = *rect;
        // The margin is taken off before measuring and added back afterwards, so wrapping happens
        // in the space really left for text: 94 of 100 with an average width of 6. The result is
        // the right edge, which equals the width only when the rectangle starts at 0.
        if (withMargin)
            r.right -= font.avgWidth;
    }
    DrawTextW(dc, text.c_str(), -1, &r, static_cast<UINT>(format) | DT_CALCRECT | DT_EDITCONTROL);
    SelectObject(dc, old);
    if (extra)
        r.right += 10;
    if (withMargin)
        r.right += font.avgWidth;
    if (rect != nullptr)
        *rect = TRect(r);
    return r.right;
}

bool PointInGridRect(int col, int row, const TGridRect& gridRect)
{
    return gridRect.Left <= col && col <= gridRect.Right && gridRect.Top <= row && row <= gridRect.Bottom;
}

int set_visible_3_image_index(int value) { return value >= 0 && value <= 3 ? value : 3; }
