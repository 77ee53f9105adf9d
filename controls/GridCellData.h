#pragma once
// The drawing record of one grid cell: its place, texts, kind, state, text format and drawn
// parts, colour overrides and check box. A grid fills it for each cell it draws or measures, the
// application changes it in OnCellData, and the grid resolves its font and colours from the
// grid's text elements before drawing.

#include "controls/KV_FONT.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TCustomGrid.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UnicodeString.h"

class KV_standard_grid;

// A colour override holding it is ignored.
constexpr TColor COLOR_NOT_SET = 0x1FFFFFFF;

// State flags.
constexpr long GCS_SELECTED = 0x1;
constexpr long GCS_FOCUSED = 0x2;
constexpr long GCS_FIXED = 0x4;
constexpr long GCS_DISABLED = 0x8;
constexpr long GCS_EDITABLE = 0x10;
constexpr long GCS_MERGED = 0x20;
constexpr long GCS_BOLD = 0x40;
constexpr long GCS_ERROR = 0x80;
constexpr long GCS_HIGHLIGHTED = 0x100;
constexpr long GCS_TREE_COLUMN = 0x200;
constexpr long GCS_STRIKEOUT = 0x800;
constexpr long GCS_CHECKBOX = 0x1000;
constexpr long GCS_EDITOR_RECT = 0x2000;
constexpr long GCS_ITALIC = 0x4000;
constexpr long GCS_LINK = 0x8000;
constexpr long GCS_MAIL_LINK = 0x10000;

// Draw flags.
constexpr long GCD_TEXT = 0x1;
constexpr long GCD_BACKGROUND = 0x2;
constexpr long GCD_BOTTOM_LINE = 0x8;
constexpr long GCD_RIGHT_LINE = 0x20;

enum GRID_CELL_TYPE : int {
    gctNormal = 0,
    gctHeader = 1,
    gctFixedReversed = 2,
    gctFixed = 3,
    gctEmptyText = 8,
};

enum GridCheckboxState : int { gcsUnchecked = 0, gcsChecked = 1, gcsGrayed = 2, gcsNone = 3 };
enum GridCheckboxButton : int { gcbNone = 0, gcbKeyboard = 1, gcbLeft = 2, gcbRight = 3, gcbMiddle = 4 };

class GridCellData {
public:
    GridCellData();

    // Fills the record for the cell: texts empty, format word break, every part drawn, no
    // overrides, the state from the draw state, the header type for a fixed cell of row 0.
    void init(KV_standard_grid* grid, int col, int row, const TRect& rect, TGridDrawState drawState);
    void initCellState();
    void initCellType();
    void initTextFormat();

    void AddStateFlag(long f) { state |= f; }
    void RemoveStateFlag(long f) { state &= ~f; }
    // Any bit of f.
    bool IsStateFlag(long f) const { return (state & f) != 0; }
    void AddTextFlag(long f) { textFlags |= f; }
    void RemoveTextFlag(long f) { textFlags &= ~f; }
    // Every bit of f.
    bool IsTextFlag(long f) const { return (textFlags & f) == f; }
    void AddDrawFlag(long f) { drawFlags |= f; }
    void RemoveDrawFlag(long f) { drawFlags &= ~f; }
    bool IsDrawFlag(long f) const { return (drawFlags & f) == f; }

    void EnableEditor();
    void DisableEditor();

    // Types 1 to 10 through the library's table, every other type element 9.
    int getTextElemIndex() const;
    // Copies the cell type's text element and applies the state's colours, then the overrides.
    void UpdateFontAndColors();
    void setCanvasFont(TCanvas* canvas) const;
    TColor GetTextColor() const;
    TColor GetBorderColor(TColor defaultColor) const { return borderColor != COLOR_NOT_SET ? borderColor : defaultColor; }

    // The message cell of an empty grid, across all columns.
    void SetEmptyText(const UnicodeString& message);
    void SetMergedCell(bool selectable);
    // Marks a text that looks like an address or an e-mail address.
    void CheckIsTextLink();
    // Asks the grid to open the application's own editor for the cell.
    void InvokeCustomEditor();

    int col{0};
    int colId{0};
    int row{0};
    UnicodeString text;
    UnicodeString subText;
    TRect rect;
    int cellType{gctNormal};
    long state{0};
    long textFlags{0};
    long drawFlags{0};
    bool forEditor{false};
    TColor textColor{COLOR_NOT_SET};
    TColor backColor{COLOR_NOT_SET};
    TColor borderColor{COLOR_NOT_SET};
    int fontSize{0};
    GridCheckboxState checkState{gcsUnchecked};
    bool editable{true};
    GridCheckboxButton checkButton{gcbNone};
    void* item{nullptr};
    TEXT_ELEM elem;
    TGridDrawState drawState;
    KV_standard_grid* grid{nullptr};
};

// The height of the text wrapped in `width`: one line for an empty text or "0", at least
// `minLines` lines; 4 pixels of the cell's insets included.
int calcCellHeight(HDC dc, const KV_FONT& font, int width, int minLines, const UnicodeString& text, long format);
// DrawTextDC measuring in 0, 0, width, 20.
int calcCellHeight(HDC dc, int width, int margin, long format, const UnicodeString& text);
// The text's width in the font (in `rect` when given, which receives the measured rectangle),
// plus 10 with `extra` and the font's text margin with `withMargin`.
int calcCellWidth(HDC dc, const KV_FONT& font, const UnicodeString& text, bool extra, bool withMargin, long format,
                  TRect* rect);
bool PointInGridRect(int col, int row, const TGridRect& gridRect);
// Images of a tree node's three-state visibility: 0 to 3 themselves, anything else 3.
int set_visible_3_image_index(int value);
