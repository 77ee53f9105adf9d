#pragma once
// The library's list box: focus colours, Enter that moves to the next control, and a virtual mode
// in which the owner supplies the rows on request (OnGetData: a cell's 8-bit text and, if it
// likes, the row's colour), in several columns, and hears when the first visible row changes.

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TListBox.h"

#include <array>
#include <vector>

using TGetDataEvent = std::function<void(TWinControl* Sender, int row, int column, AnsiString& text, TColor* colour)>;
using TTopIndexChanged = std::function<void(TObject* Sender, int oldTop, int newTop)>;

class KV_list_box : public TCustomListBox {
public:
    explicit KV_list_box(TComponent* owner);

    bool Virtual() const { return m_virtual; }
    // Recreates the window in the other mode.
    void set_virtual(bool isVirtual);
    // In virtual mode the stored count, otherwise the number of items.
    int get_count();
    void set_count(int count);
    int ColCount() const { return static_cast<int>(m_col_widths.size()); }
    // At least one column; new columns are 50 pixels wide.
    void SetColCount(int count);
    // The column's width; 0 outside the columns.
    int get_col_widths(int column) const;
    void SetColWidths(int column, int width);
    // The text of a cell as OnGetData gives it in virtual mode (which may set *colour), else the
    // item's text in the system code page. The text stays valid until the next request.
    const AnsiString& GetString(int row, int column, TColor* colour);
    // Empties the list; nothing in virtual mode.
    void ResetContent();
    TColor get_color(int index) const { return m_colors.at(static_cast<size_t>(index)); }
    void set_color(int index, TColor colour);
    void select_next();

    TGetDataEvent OnGetData;
    TTopIndexChanged OnTopIndexChanged;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void WndProc(TMessage& message) override;
    void DrawItem(int index, TRect rect, TOwnerDrawState state) override;

private:
    void update_colors();
    // Raises OnTopIndexChanged when the first visible row moved since it was last seen; false for
    // a request that comes while the event is being raised.
    bool notice_top_row();
    // Answers LB_GETTEXT and LB_GETTEXTLEN from OnGetData.
    void text_request(TMessage& message);

    bool m_virtual{false};
    int m_count{0};
    std::vector<int> m_col_widths{50};
    AnsiString m_text;
    // The row and the length the last length request answered: a text request for that row
    // copies no more than that into the caller's buffer.
    int m_measured_row{-1};
    int m_measured_length{0};
    std::array<TColor, 4> m_colors{clWindowText, clWindow, clWindowText, clWindow};
};
