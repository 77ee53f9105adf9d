#pragma once
// A read-only viewer of pre-formatted 8-bit text lines, such as a printed report, one line a row
// of a string grid, scrolled sideways in steps of one grid column. Box-drawing characters of the
// DOS code page are drawn as real single and double lines with their joints, and two of them as
// blocks; the rest of each line is drawn as text. Lines come from GetTextLine, all at once (fill)
// or each when its row is first painted (prepare).

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TBrush.h"
#include "platform/vcl/TCustomGrid.h"

#include <functional>

// Fills `line` with row `row`; false when there is no such line.
using TGetTextLine = std::function<bool(TObject* Sender, int row, AnsiString& line, void* data)>;
// May change the text part and the frame part of a row before they are stored.
using TChangeText = std::function<void(TObject* Sender, int row, AnsiString& text, AnsiString& frames)>;

// How one half-segment of a frame character is drawn, from its edge towards the centre: single
// lines (0-5) or double lines two pen widths apart (6-17), ending short of, at, or beyond the
// centre so that it meets the strokes of a crossing line.
enum COOPERANT_type {
    CO_H_SHORT,        // one horizontal stroke, ending a pen width short of the centre
    CO_H_CENTRE,       // ... ending at the centre
    CO_H_LONG,         // ... ending a pen width beyond it
    CO_V_SHORT,        // the same three vertically
    CO_V_CENTRE,
    CO_V_LONG,
    CO_HH_SHORT,       // two horizontal strokes, both ending short
    CO_HH_NONE,        // nothing
    CO_HH_LONG,        // two horizontal strokes, both ending beyond
    CO_HH_OUTER_SHORT, // upper stroke short, lower stroke long
    CO_HH_CENTRE,      // both at the centre
    CO_HH_OUTER_LONG,  // upper stroke long, lower stroke short
    CO_VV_SHORT,       // two vertical strokes, both ending short
    CO_VV_NONE,        // nothing
    CO_VV_LONG,        // two vertical strokes, both ending beyond
    CO_VV_LEFT_SHORT,  // left stroke short, right stroke long
    CO_VV_CENTRE,      // both at the centre
    CO_VV_LEFT_LONG    // left stroke long, right stroke short
};

// Which part of a character cell a block fills.
enum DRAW_RECT_type { DR_LEFT_HALF, DR_RIGHT_HALF, DR_TOP_HALF, DR_BOTTOM_HALF, DR_WHOLE };

class KV_browse : public TStringGrid {
public:
    explicit KV_browse(TComponent* owner);

    // One row, two columns, nothing in them.
    void clear();
    // Lazy filling: `lineCount` rows, each read from GetTextLine when first painted. A `lineLength`
    // other than 0 sizes the columns from that many "W"s instead of the lines.
    void prepare(void* data, int lineLength, int lineCount);
    // Reads every line at once: at most `lineCount` when it is above 0, else until GetTextLine
    // answers false.
    void fill(void* data, int lineCount);
    // Stores a line in the row, split into its text and frame parts, and widens the columns.
    void add_line(AnsiString line, int row);

    void set_font(const TFont* font);
    TFont* get_font() { return Font(); }
    // Index 0 to 3: ColorNormFrgr, ColorNormBkgr, ColorActvFrgr, ColorActvBkgr; then Update.
    void set_color(int index, TColor colour);
    // Takes the colour pair of the focus state (replaces the platform's Update).
    void Update();

    bool DrawFrames{true};
    // Which codes are frames: the full set, or the reduced one that leaves the Windows-1250
    // letters ł, ą, ż, Ć, Ę, Ń and Ó to the text.
    bool FullGrahics{true};
    TGetTextLine GetTextLine;
    TChangeText ChangeText;
    TColor ColorNormFrgr{clWindowText};
    TColor ColorNormBkgr{clWindow};
    TColor ColorActvFrgr{clWindowText};
    TColor ColorActvBkgr{clWindow};

    int stepWidth() const { return m_step_width; }
    int widestRow() const { return m_widest_row; }
    int presetLineLength() const { return m_line_length; }
    TBrush* frameBrush() { return &m_frame_brush; }
    // Whether the row has not been read yet.
    bool rowUnread(int row) const;
    // Whether the byte counts as a frame character in the set chosen by FullGrahics.
    bool isFrameCode(unsigned char code) const;

protected:
    void CreateWnd() override;
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;

    virtual void read_line_data(int row);
    // Fills the row's rectangle with the background.
    virtual void prepare_draw(const UnicodeString& text, const TRect& rect, int col, int row);
    virtual void draw_text(const UnicodeString& text, const TRect& rect, int col, int row);

private:
    void set_default_dimentions();
    void set_letters_dimentions();
    void reset_rows_height();
    void reset_cols_width(const UnicodeString& line, int row);
    // Only the first cell painted in a row draws the whole row.
    bool check_draw(int col, int row);
    int visible_cols() const;
    void draw_graphics(const UnicodeString& frames, int count, const TRect& rect, int col);
    void draw_line(int x1, int y1, int x2, int y2);
    void draw_line_left(const TRect& cell, COOPERANT_type type);
    void draw_line_right(const TRect& cell, COOPERANT_type type);
    void draw_line_top(const TRect& cell, COOPERANT_type type);
    void draw_line_bottom(const TRect& cell, COOPERANT_type type);
    void draw_horizontal(const TRect& cell, int x1, COOPERANT_type type);
    void draw_vertical(const TRect& cell, int y1, COOPERANT_type type);
    void draw_rect(const TRect& cell, DRAW_RECT_type type);

    void* m_data{nullptr};
    int m_line_length{0};
    int m_step_width{0};
    int m_widest_row{0};
    int m_letter_width{0};
    int m_letter_height{0};
    TBrush m_frame_brush;
    // Of this control alone, so that two controls painting in turn skip no row.
    int m_expected_col{-1};
    int m_last_row{-1};
};
