/*
 * Adds movable, hideable and saved columns to the editors grid. A column has a fixed id, its index
 * in Columns, and a changing position on screen; m_positions and m_ids translate between them and
 * must stay inverse, while m_widths remembers widths by id. init_grid fills these from its
 * settings, turns the model on and then reads the saved layout. Methods that change several widths
 * switch validData off meanwhile, so ColWidthsChanged neither records nor saves half-done states.
 * The rest builds on this: the header menu, moves that skip hidden cells, editors borrowed from
 * other grids, row dragging and the accessibility object.
 */
#include "controls/KV_column_grid.h"

#include "common/Localization.h"
#include "controls/GridAccessible.h"
#include "controls/GridCellData.h"
#include "controls/DrawingHelpers.h"
#include "controls/EventMute.h"
#include "controls/GridsConfig.h"
#include "controls/KV_grid_capability.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/MessageBoxes.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TStrings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

UnicodeString KV_column_grid::IniFilename;
bool KV_column_grid::EnableColumnLocalization = false;
config::GridsConfig* KV_column_grid::GridsConfig = nullptr;
HGDIOBJ KV_column_grid::m_pin_icon = nullptr;
bool KV_column_grid::EnableExport = true;
bool KV_column_grid::EnableAccessibility = true;

namespace {

// Published properties that are plain fields of their class.
template <class C>
TPropInfo int_field(const char* name, int C::*field, std::optional<std::int64_t> def)
{
    // The accessors keep the member pointer, so one helper serves any int field of C. Storing
    // narrows the 64-bit value to int, and an empty def means no default value.
    TPropInfo p;
    p.Name = name;
    p.Kind = tkInteger;
    p.Default = def;
    p.GetOrd = [field](const TPersistent& o) { return std::int64_t(published::as<C>(o).*field); };
    p.SetOrd = [field](TPersistent& o, std::int64_t v) { published::as<C>(o).*field = static_cast<int>(v); };
    return p;
}

template <class C>
TPropInfo bool_field(const char* name, bool C::*field, bool def)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = tkBoolean;
    p.Default = def ? 1 : 0;
    p.GetOrd = [field](const TPersistent& o) { return std::int64_t(published::as<C>(o).*field ? 1 : 0); };
    // Any value other than 0 counts as true.
    p.SetOrd = [field](TPersistent& o, std::int64_t v) { published::as<C>(o).*field = v != 0; };
    return p;
}

template <class C>
TPropInfo wide_field(const char* name, UnicodeString C::*field)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = tkUString;
    p.GetWide = [field](const TPersistent& o) { return published::as<C>(o).*field; };
    p.SetWide = [field](TPersistent& o, const UnicodeString& v) { published::as<C>(o).*field = v; };
    return p;
}

// The pen of a row being dragged: silver.
constexpr TColor kRowDragPen = 0xC0C0C0;

}

// ---- KV_column ---------------------------------------------------------------------------------

KV_column::KV_column(TCollection* owner) : TCollectionItem(owner) {}

void KV_column::setVisible(bool value)
{
    // Setting true records the flag and nothing more; setColHidden brings the grid column back.
    // Setting false also hides it, with the index in the collection as the id. An item outside a
    // grid's collection just keeps the flag.
    m_visible = value;
    if (value)
        return;
    auto* columns = dynamic_cast<KV_columns*>(Collection());
    if (columns != nullptr && columns->grid() != nullptr)
        columns->grid()->setColHidden(Index(), true);
}

void KV_column::Disable(bool hidden)
{
    // Changes flags alone; the grid column keeps its width until setColHidden or set_to_default
    // applies them.
    Disabled = true;
    Hidden = hidden;
    if (hidden)
        m_visible = false;
}

void KV_column::Enable(bool hidden)
{
    Disabled = false;
    // The column counts as visible after this even when hidden is true, unlike in Disable.
    Hidden = hidden;
    m_visible = true;
}

UnicodeString KV_column::GetDisplayName() const
{
    UnicodeString editor = Editor != nullptr ? Editor->Name() : UnicodeString();
    // Caption "Name", mask "XXX" and an editor called "Edit1" give "Name (XXX) = Edit1".
    return Caption + u" (" + Mask + u") = " + editor;
}

void KV_column::Assign(const TPersistent& source)
{
    // A source of another class goes to the base class.
    auto* other = dynamic_cast<const KV_column*>(&source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    Id = other->Id;
    Caption = other->Caption;
    Mask = other->Mask;
    Hidden = other->Hidden;
    Disabled = other->Disabled;
    Hint = other->Hint;
    // Copied as a field, not through setVisible, so assigning does not hide a column of the grid.
    m_visible = other->m_visible;
    Width = other->Width;
    Align = other->Align;
    Tag = other->Tag;
    // The pointer is shared: both columns then refer to the same control, and neither owns it.
    Editor = other->Editor;
}

const TPropList* KV_column::PublishedProps() const
{
    // Built at the first call and shared by all columns, hence accessors that receive the object
    // instead of capturing one.
    static const TPropList list(TCollectionItem::PublishedProps(), [] {
        TPropInfo id;
        id.Name = "Id";
        id.Kind = tkLString;
        id.GetAnsi = [](const TPersistent& o) { return published::as<KV_column>(o).Id; };
        id.SetAnsi = [](TPersistent& o, const AnsiString& v) { published::as<KV_column>(o).Id = v; };
        TPropInfo visible;
        visible.Name = "Visible";
        visible.Kind = tkBoolean;
        visible.Default = 1;
        visible.GetOrd = [](const TPersistent& o) { return std::int64_t(published::as<KV_column>(o).Visible() ? 1 : 0); };
        // Goes through the setter, so that a stored false also hides the column in the grid.
        visible.SetOrd = [](TPersistent& o, std::int64_t v) { published::as<KV_column>(o).setVisible(v != 0); };
        // The editor is a reference to another component: listed, never streamed.
        TPropInfo editor;
        editor.Name = "Editor";
        editor.Kind = tkClass;
        editor.GetObject = [](const TPersistent& o) -> TPersistent* { return published::as<KV_column>(o).Editor; };
        editor.SetObject = [](TPersistent& o, TPersistent* v) { published::as<KV_column>(o).Editor = dynamic_cast<TWinControl*>(v); };
        return std::vector<TPropInfo>{
            id,
            wide_field("Caption", &KV_column::Caption),
            wide_field("Mask", &KV_column::Mask),
            bool_field("Hidden", &KV_column::Hidden, false),
            bool_field("Disabled", &KV_column::Disabled, false),
            bool_field("Hint", &KV_column::Hint, false),
            visible,
            int_field("Width", &KV_column::Width, 0),
            bool_field("Align", &KV_column::Align, false),
            int_field("Tag", &KV_column::Tag, 0),
            editor,
        };
    }());
    return &list;
}

KV_columns::KV_columns(KV_column_grid* grid) : TOwnedCollection(grid, collection_item_class<KV_column>()) {}

// Gives nullptr when the owner is not such a grid, which setVisible checks.
KV_column_grid* KV_columns::grid() const { return dynamic_cast<KV_column_grid*>(GetOwner()); }

// ---- construction ------------------------------------------------------------------------------

KV_column_grid::KV_column_grid(TComponent* owner) : KV_editors_grid(owner)
{
    initColumnMechanism();
    Columns = new KV_columns(this);
    createGridMenu();
}

KV_column_grid::~KV_column_grid()
{
    // Saved first, while the columns and both maps still exist.
    WriteColumnsToConfig();
    if (m_accessible != nullptr) {
        // A client may hold the object longer: it must never reach this grid again.
        m_accessible->grid_gone();
        static_cast<IAccessible*>(m_accessible)->Release();
        m_accessible = nullptr;
    }
    // Has to come before the base destructor, so that borrowed editors no longer point to this
    // grid when it goes.
    release_foreign_editors();
    free_object(Columns);
    Columns = nullptr;
    if (m_pin_icon != nullptr) {
        DeleteObject(m_pin_icon);
        // The icon is shared by all grids; clearing the handle keeps the next destructor from
        // deleting it twice.
        m_pin_icon = nullptr;
    }
}

void KV_column_grid::initColumnMechanism()
{
    // Starts from the plain order, where id equals position, and takes the widths the grid has
    // now. Any earlier reordering is lost.
    const int count = ColCount();
    m_positions.resize(static_cast<size_t>(count));
    m_ids.resize(static_cast<size_t>(count));
    m_widths.resize(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) {
        m_positions[static_cast<size_t>(p)] = p;
        m_ids[static_cast<size_t>(p)] = p;
        m_widths[static_cast<size_t>(p)] = ColWidths(p);
    }
}

const TPropList* KV_column_grid::PublishedProps() const
{
    using namespace published;
    static const TPropList list(KV_editors_grid::PublishedProps(), [] {
        TPropInfo columns;
        columns.Name = "Columns";
        columns.Kind = tkClass;
        columns.GetObject = [](const TPersistent& o) -> TPersistent* { return as<KV_column_grid>(o).Columns; };
        columns.SetObject = [](TPersistent& o, TPersistent* v) { as<KV_column_grid>(o).setColumns(dynamic_cast<KV_columns*>(v)); };
        TPropInfo buttonWidth = int_field("ButtonWidth", &KV_column_grid::ButtonWidth, 15);
        // This setter and the two below replace the plain field writes, so that loading a value
        // also repaints the button or adjusts the platform's fixed columns.
        buttonWidth.SetOrd = [](TPersistent& o, std::int64_t v) { as<KV_column_grid>(o).setButtonWidth(static_cast<int>(v)); };
        TPropInfo fixedCols = int_field("FixedCols", &KV_column_grid::FixedCols, 0);
        fixedCols.SetOrd = [](TPersistent& o, std::int64_t v) { as<KV_column_grid>(o).setFixedCols(static_cast<int>(v)); };
        TPropInfo showButton = bool_field("ShowButtonAndMenu", &KV_column_grid::ShowButtonAndMenu, true);
        showButton.SetOrd = [](TPersistent& o, std::int64_t v) { as<KV_column_grid>(o).setShowButtonAndMenu(v != 0); };
        return std::vector<TPropInfo>{
            boolean("AlignColFixed", &KV_column_grid::getAlignColFixed, &KV_column_grid::setAlignColFixed, false),
            integer("AlignColNumber", &KV_column_grid::getAlignColId, &KV_column_grid::setAlignColId, -1),
            buttonWidth,
            integer("ColCount", &KV_column_grid::getColCount, &KV_column_grid::setColCount, std::nullopt),
            columns,
            wide_field("DocumentName", &KV_column_grid::DocumentName),
            fixedCols,
            wide_field("Id", &KV_column_grid::Id),
            integer("SortColId", &KV_column_grid::getSortColId, &KV_column_grid::setSortColId, -1),
            showButton,
        };
    }());
    return &list;
}

void KV_column_grid::setColumns(KV_columns* value)
{
    // Copies the contents; the grid keeps its own collection and the caller keeps value.
    if (value != nullptr)
        Columns->Assign(*value);
}

// ---- ids and positions -------------------------------------------------------------------------

int KV_column_grid::get_col_id(int position) const
{
    // Before the model is on, ids and positions are the same. The value -2 is passed through, as
    // recalcAlignColSize gives it a meaning of its own; other values out of range become -1.
    if (!m_model_on || position == -2)
        return position;
    if (position < 0 || position >= ColCount() || position >= static_cast<int>(m_positions.size()))
        return -1;
    return m_positions[static_cast<size_t>(position)];
}

int KV_column_grid::get_col_nr(int id) const
{
    // The inverse of get_col_id, with the same special cases. With m_positions = {2, 0, 1}, id 2
    // is at position 0 and m_ids = {1, 2, 0}.
    if (!m_model_on || id == -2)
        return id;
    if (id < 0 || id >= ColCount() || id >= static_cast<int>(m_ids.size()))
        return -1;
    return m_ids[static_cast<size_t>(id)];
}

void KV_column_grid::setColCount(int n)
{
    SetColCount(n);
    // Must follow each change of the count, since the maps are sized from it. It also resets the
    // order.
    initColumnMechanism();
}

bool KV_column_grid::getColHidden(int id) const
{
    const int position = get_col_nr(id);
    // A width of -1 is the mark of a hidden column. An unknown id counts as hidden too.
    return position == -1 || ColWidths(position) == -1;
}

int KV_column_grid::GetFirstVisibleCol(int id) const
{
    // Takes an id but returns a position: the first shown one right of that column, or from
    // FixedCols on for -1. With FixedCols 1 and widths 40, -1, 60, the id -1 gives 2.
    const int start = id == -1 ? FixedCols : get_col_nr(id) + 1;
    for (int p = std::max(start, 0); p < ColCount(); ++p) {
        if (ColWidths(p) != -1)
            return p;
    }
    // Also the answer when nothing is shown there, so 0 does not prove that column 0 is visible.
    return 0;
}

int KV_column_grid::GetLastVisibleCol(int id) const
{
    // The mirror image: searches leftwards from the column before the given one, or from the last
    // for -1, and does not enter the fixed columns.
    const int start = id == -1 ? ColCount() - 1 : get_col_nr(id) - 1;
    for (int p = std::min(start, ColCount() - 1); p >= FixedCols && p >= 0; --p) {
        if (ColWidths(p) != -1)
            return p;
    }
    return 0;
}

// ---- widths and hiding -------------------------------------------------------------------------

void KV_column_grid::set_platform_width(int position, int width)
{
    if (position < 0 || position >= ColCount())
        return;
    try {
        SetColWidths(position, width);
    } catch (const std::exception&) {
        // The remembered width stays; the platform keeps what it had.
    }
}

void KV_column_grid::setColWidths(int position, int width)
{
    // Takes a position but compares and stores by id, so the remembered width follows the column
    // when it moves.
    const int id = get_col_id(position);
    if (id < 0 || id >= static_cast<int>(m_widths.size()))
        return;
    if (width == m_widths[static_cast<size_t>(id)])
        return;
    set_width(id, width);
    // While a method has validData off, its width changes are not saved one by one.
    if (validData())
        WriteColumnsToConfig();
}

void KV_column_grid::set_width(int id, int width)
{
    const bool kept = validData();
    // Keeps ColWidthsChanged from recording the change a second time or saving it. The former
    // state is put back, not simply true, because callers may already have switched it off.
    setValidData(false);
    if (id >= 0 && id < static_cast<int>(m_widths.size()))
        m_widths[static_cast<size_t>(id)] = width;
    // The align column gets its real width from the space left over, so a width set for it becomes
    // its minimum.
    if (id == getAlignColId() && id != -1)
        setAlignColMinWidth(width);
    else
        set_platform_width(get_col_nr(id), width);
    setValidData(kept);
}

void KV_column_grid::setColHidden(int id, bool hidden)
{
    const bool kept = validData();
    setValidData(false);
    const int position = get_col_nr(id);
    if (position >= 0 && id >= 0 && id < static_cast<int>(m_widths.size())) {
        // The width is remembered just when the column is shown. Hiding one of 80 stores 80 and
        // sets -1; hiding it again must not store -1, or showing it would bring nothing back.
        if (ColWidths(position) != -1)
            m_widths[static_cast<size_t>(id)] = ColWidths(position);
        set_platform_width(position, hidden ? -1 : m_widths[static_cast<size_t>(id)]);
    }
    // The number of platform columns to fix depends on which columns are hidden, so it is worked
    // out again.
    setFixedCols(FixedCols);
    setValidData(kept);
    // Calls the base version directly: the grid reacts to the new widths, but this class neither
    // records nor saves them here.
    KV_editors_grid::ColWidthsChanged();
}

int KV_column_grid::FindColWidth(const UnicodeString& mask, const UnicodeString& caption, int extra)
{
    // Before the grid has a window its canvas has no device: measure on the cell bitmap's.
    HDC dc = Canvas()->Handle();
    if (dc == nullptr && bitmap != nullptr)
        dc = bitmap->Canvas()->Handle();
    auto measure = [&](const UnicodeString& text, int cellType) {
        const KV_FONT& font = GetKvFont(cellType);
        // An empty text still takes the average letter width of its font, so a column without mask
        // and caption does not shrink to nothing.
        if (text.IsEmpty())
            return font.avgWidth;
        return calcCellWidth(dc, font, text, true, true, 0, nullptr);
    };
    const int a = measure(mask, gctNormal);
    const int b = measure(caption, gctHeader);
    // The extra room belongs to the header alone: mask 60, caption 50 and extra 16 give 66, while
    // a mask of 80 gives 80.
    return std::max(a, b + extra);
}

void KV_column_grid::AdjustAllColSizes(int rows)
{
    for (int p = FixedCols; p < ColCount(); ++p) {
        // Hidden columns have -1 and stay hidden. The align column is left out, as the last call
        // gives it what remains.
        if (ColWidths(p) > 0 && p != AlignColNumber())
            setColWidths(p, getCellsMaxWidth(p, rows));
    }
    recalcAlignColSize(-1);
}

void KV_column_grid::ColWidthsChanged()
{
    KV_editors_grid::ColWidthsChanged();
    if (!validData())
        return;
    for (int p = 0; p < ColCount(); ++p) {
        int width = ColWidths(p);
        // A hidden column is skipped, or the minimum below would make it visible.
        if (width < 0)
            continue;
        if (width < KV_standard_grid::minColumnWidth) {
            width = KV_standard_grid::minColumnWidth;
            // Should this lead back here, the width then meets the minimum and the nesting ends.
            SetColWidths(p, width);
        }
        const int id = get_col_id(p);
        if (id >= 0 && id < static_cast<int>(m_widths.size()))
            m_widths[static_cast<size_t>(id)] = width;
    }
    // Before the model is on, width changes made while setting up are not written from here.
    if (m_model_on)
        WriteColumnsToConfig();
}

// ---- fixed columns and the align column --------------------------------------------------------

void KV_column_grid::setFixedCols(int n)
{
    if (!m_model_on) {
        SetFixedCols(n);
    } else {
        // Hidden columns after the requested count are fixed as well, up to the first shown one.
        // With n 1, position 1 hidden and position 2 shown, the platform gets 2.
        for (int p = std::max(n, 0); p < ColCount(); ++p) {
            if (ColWidths(p) != -1) {
                SetFixedCols(p);
                break;
            }
        }
    }
    // Keeps the requested count, not the platform's, so that showing or hiding a column can work
    // it out again. KV_editors_grid::FixedCols() gives the platform's count.
    FixedCols = n;
}

int KV_column_grid::getAlignColId() const { return get_col_id(AlignColNumber()); }

void KV_column_grid::setAlignColId(int id) { setAlignColNumber(get_col_nr(id)); }

int KV_column_grid::getSortColId() const { return get_col_id(SortColNumber()); }

void KV_column_grid::setSortColId(int id) { setSortColNumber(get_col_nr(id)); }

bool KV_column_grid::getAlignColFixed() const
{
    if (!m_model_on)
        return false;
    // True when the fixed part ends exactly after the align column and that column is not the last
    // one shown.
    return KV_editors_grid::FixedCols() == get_col_nr(m_init.alignColId) + 1
           && get_col_id(GetLastVisibleCol(-1)) != m_init.alignColId;
}

void KV_column_grid::setAlignColFixed(bool on)
{
    if (!m_model_on)
        return;
    int count = m_init.fixedCols;
    if (on) {
        // Fixes everything up to and including the align column, provided a column is left to
        // scroll; otherwise the count from m_init is used. FixedCols itself is not changed.
        const int fixed = get_col_nr(m_init.alignColId) + 1;
        if (fixed < ColCount())
            count = fixed;
    }
    SetFixedCols(count);
}

void KV_column_grid::recalcAlignColSize(int width)
{
    // An align id of -1 or above means at most one align column, which the base class handles. The
    // value -2 shares the spare width among the columns flagged Align.
    if (getAlignColId() >= -1) {
        KV_editors_grid::recalcAlignColSize(width);
        return;
    }
    int used = ColCount() * GridLineWidth();
    std::vector<int> align;
    for (int p = 0; p < Columns->Count() && p < ColCount(); ++p) {
        const int id = get_col_id(p);
        if (id >= 0 && id < Columns->Count() && !Columns->getColumn(id)->Align)
            used += ColWidths(p);
        else if (ColWidths(p) != -1)
            align.push_back(p);
    }
    if (align.empty())
        return;
    const int available = width == -1 ? ClientWidth() : width;
    const int free = available - used;
    const int n = static_cast<int>(align.size());
    const int each = std::max(free / n, AlignColMinWidth());
    // A column that shares the spare width never shrinks below the least width of any column of
    // the library, even where the other columns leave no room: the grid scrolls to it instead.
    const int least = std::max(AlignColMinWidth(), KV_standard_grid::minColumnWidth);
    for (int i = 0; i + 1 < n; ++i)
        SetColWidths(align[static_cast<size_t>(i)], std::max(each, least));
    // The last column takes what the division leaves over: 100 free pixels for 3 columns give 33,
    // 33 and 34. It is raised to the least width when the others have used up the room.
    SetColWidths(align.back(), std::max(free - (n - 1) * each, least));
}

// ---- order -------------------------------------------------------------------------------------

void KV_column_grid::ExchangeColumns(int p1, int p2, bool swapWidths)
{
    // Align and sort columns are kept by the grid as positions, so they are noted as ids before
    // the maps change and turned back into positions afterwards.
    const int alignId = getAlignColId();
    const int sortId = getSortColId();
    const bool kept = validData();
    const int fixed = FixedCols;
    const bool alignFixed = getAlignColFixed();

    setValidData(false);
    DenyRepaint();
    // Without an align column, the steps below do not stretch one that is half moved.
    setAlignColNumber(-1);

    // Both maps change together to stay inverse. A position out of range throws from at() before
    // either is touched.
    const int id1 = m_positions.at(static_cast<size_t>(p1));
    const int id2 = m_positions.at(static_cast<size_t>(p2));
    m_positions[static_cast<size_t>(p1)] = id2;
    m_positions[static_cast<size_t>(p2)] = id1;
    m_ids.at(static_cast<size_t>(id1)) = p2;
    m_ids.at(static_cast<size_t>(id2)) = p1;

    TWinControl* e1 = KV_editors_grid::getColEditors(p1);
    TWinControl* e2 = KV_editors_grid::getColEditors(p2);
    // Both places are emptied first, so no editor is listed for two columns in between.
    KV_editors_grid::setColEditors(p1, nullptr);
    KV_editors_grid::setColEditors(p2, nullptr);
    KV_editors_grid::setColEditors(p1, e2);
    KV_editors_grid::setColEditors(p2, e1);

    // m_widths needs no swap, being kept by id. ColumnMoved passes false, as the platform has
    // already moved the widths.
    if (swapWidths) {
        const int w1 = ColWidths(p1);
        SetColWidths(p1, ColWidths(p2));
        SetColWidths(p2, w1);
        if (alignId >= 0)
            set_platform_width(get_col_nr(alignId), AlignColMinWidth());
    }
    setSortColNumber(get_col_nr(sortId));

    setValidData(kept);
    AllowRepaint();
    // The order matters: setFixedCols sets the platform's count, and setAlignColFixed may then
    // replace it, for which the align column must already be at its new place.
    setFixedCols(fixed);
    setAlignColId(alignId);
    setAlignColFixed(alignFixed);
}

void KV_column_grid::ColumnMoved(int from, int to)
{
    KV_editors_grid::ColumnMoved(from, to);
    // A move is a row of exchanges between from and a target that walks towards it. Moving
    // position 3 to 1 in A B C D exchanges 3 and 1 for A D C B, then 3 and 2 for A D B C, and
    // stops as the next target would be from itself.
    const int step = to < from ? 1 : -1;
    if (from == to)
        return;
    for (;;) {
        ExchangeColumns(from, to, false);
        if (to + step == from)
            break;
        to += step;
    }
}

void KV_column_grid::set_to_default()
{
    std::vector<TWinControl*> editors;
    // Read before the maps are reset and handed back by the same index afterwards, so editors
    // follow their columns into the default order.
    saveColEditors(editors);
    const int sortId = getSortColId();
    const bool kept = validData();
    setValidData(false);
    DenyRepaint();
    // Switched off until the widths are set, so the align column is not stretched in between.
    setAlignColNumber(-1);

    for (int i = 0; i < ColCount(); ++i)
        KV_editors_grid::setColEditors(i, nullptr);
    const int count = std::min(ColCount(), Columns->Count());
    for (int i = 0; i < ColCount(); ++i) {
        m_positions[static_cast<size_t>(i)] = i;
        m_ids[static_cast<size_t>(i)] = i;
    }
    for (int i = 0; i < ColCount(); ++i)
        setColEditors(i, editors[static_cast<size_t>(i)]);
    for (int i = 0; i < count; ++i) {
        KV_column* column = Columns->getColumn(i);
        // A real width also shows a column that was hidden; those with Hidden set are hidden right
        // after, which lets setColHidden remember this width.
        set_platform_width(i, column->Width);
        if (column->Hidden)
            setColHidden(i, true);
    }
    setSortColNumber(get_col_nr(sortId));
    if (m_init.alignColId >= 0)
        set_platform_width(get_col_nr(m_init.alignColId), AlignColMinWidth());

    setValidData(kept);
    AllowRepaint();
    setAlignColId(m_init.alignColId);
    if (m_init.alignColId >= 0 && m_init.alignColId < Columns->Count())
        setAlignColMinWidth(Columns->getColumn(m_init.alignColId)->Width);
    setFixedCols(FixedCols);
}

// ---- editors -----------------------------------------------------------------------------------

void KV_column_grid::saveColEditors(std::vector<TWinControl*>& editors) const
{
    editors.clear();
    for (int i = 0; i < ColCount(); ++i)
        editors.push_back(getColEditors(i));
}

void KV_column_grid::restoreColEditors(const std::vector<TWinControl*>& editors)
{
    // All places are emptied in a first pass: filling them one by one could list an editor at its
    // old and new place at once. A shorter list leaves the remaining columns alone.
    for (int i = 0; i < ColCount() && i < static_cast<int>(editors.size()); ++i)
        KV_editors_grid::setColEditors(i, nullptr);
    for (int i = 0; i < ColCount() && i < static_cast<int>(editors.size()); ++i)
        setColEditors(i, editors[static_cast<size_t>(i)]);
}

void KV_column_grid::assignEditorsFromColumns()
{
    // Columns may hold fewer entries than the grid has columns; the rest get no editor from here.
    const int count = std::min(m_init.colCount, Columns->Count());
    for (int i = 0; i < count; ++i)
        setColEditors(i, Columns->getColumn(i)->Editor);
}

// ---- set-up ------------------------------------------------------------------------------------

void KV_column_grid::init_grid(const INIT_GRID* init, const GRID_COLUMN* columns)
{
    Columns->Clear();
    // columns must have at least init->colCount entries. Null captions and masks become empty
    // texts.
    for (int i = 0; i < init->colCount; ++i) {
        const GRID_COLUMN& entry = columns[i];
        KV_column* column = Columns->Add();
        column->Id = AnsiString(entry.id);
        const UnicodeString caption = entry.caption != nullptr ? UnicodeString(entry.caption) : UnicodeString();
        if (EnableColumnLocalization) {
            const AnsiString key(caption);
            // The caption serves as the key and as the fallback text.
            column->Caption = GetLocalizationText(key.c_str(), caption.c_str());
        } else {
            column->Caption = caption;
        }
        column->Mask = entry.mask != nullptr ? UnicodeString(entry.mask) : UnicodeString();
        column->Width = entry.width;
        column->Hidden = entry.hidden;
    }
    init_grid(init, false);
}

void KV_column_grid::setDefaultColumnSettings()
{
    const int count = std::min(m_init.colCount, Columns->Count());
    for (int i = 0; i < count; ++i) {
        KV_column* column = Columns->getColumn(i);
        // A column without an id gets its index as text, so the third one becomes "2".
        if (column->Id.IsEmpty())
            column->Id = AnsiString(IntToStr(i));
        if (column->Width == 0) {
            // The first header needs room for the menu button, 16 pixels at the default width of
            // 15. Others get 21 if m_init asks for wide headers.
            const int extra = i == 0 ? ButtonWidth + 1 : m_init.wideHeader ? 21 : 0;
            column->Width = FindColWidth(column->Mask, column->Caption, extra);
        }
        // The width comes before the hiding, because setting a width shows the column, and
        // setColHidden remembers what it finds.
        setColWidths(i, column->Width);
        setColHidden(i, column->Hidden);
        if (i == m_init.alignColId)
            setAlignColMinWidth(column->Width);
    }
}

void KV_column_grid::init_grid(const INIT_GRID* init, bool withoutUpdate)
{
    // Selecting cells during set-up does not reach the handler until the method ends.
    EventMute mute(OnSelectCell);
    // With withoutUpdate true the view stays held back at the end, and the caller has to call
    // UpdateView.
    DontUpdateView();
    setAlignColId(-1);

    m_init = *init;
    // Ends the text even if the caller filled the whole array; its last character is then lost.
    m_init.id[sizeof(m_init.id) - 1] = '\0';
    Id = UnicodeString(AnsiString(m_init.id));
    // Comes before the fixed columns and the widths, which need the new count and the fresh maps.
    setColCount(m_init.colCount);
    SetRowCount(m_init.rowCount);
    setFixedCols(m_init.fixedCols);
    SetFixedRows(m_init.fixedRows);

    setDefaultColumnSettings();
    SetDefaultRowHeight();
    setAlignColId(m_init.alignColId);
    setUseChecks(true);
    UseChecksOptions = TChecksOptions{ucDrawCheck, ucDrawSelected};
    SetOptions(TGridOptions{goVertLine, goHorzLine, goColSizing, goEditing, goThumbTracking});

    // Turned on after the defaults and before the saved layout is read, since from here on ids and
    // positions may differ.
    m_model_on = true;
    ReadColumnsFromConfig();
    assignEditorsFromColumns();
    setMenuColsVisible(true);
    // Column 0 may be fixed or hidden, so the cursor starts at the first shown column after the
    // fixed ones.
    SetCol(GetFirstVisibleCol(-1));
    if (!withoutUpdate)
        UpdateView();
}

// ---- document ----------------------------------------------------------------------------------

void KV_column_grid::SetDocumentNameFromFileName(const UnicodeString& path)
{
    // "C:\data\list.txt" gives the folder "C:\data\" and the name "list".
    m_document_folder = ExtractFilePath(path);
    DocumentName = ChangeFileExt(ExtractFileName(path), UnicodeString());
}

UnicodeString KV_column_grid::getGridTitle() const
{
    if (DocumentName.IsEmpty())
        return Id;
    if (Id.IsEmpty())
        return DocumentName;
    // Name and id are joined when both exist, as in "list - orders"; otherwise the one that exists
    // is used.
    return DocumentName + u" - " + Id;
}

// ---- header button and menu --------------------------------------------------------------------

TImageList* KV_column_grid::Images = nullptr;

void KV_column_grid::createGridMenu()
{
    m_menu = new TPopupMenu(this);
    struct Entry {
        const char* key;
        const char16_t* fallback;
    };
    // The order is binding: menuItemClick, popupGridMenu and setMenuColsVisible address the items
    // by index, and the index is also the image number.
    const Entry entries[] = {
        {"grid.choose_columns", u"Wybierz kolumny"},
        {"grid.export_into_file", u"Eksportuj do pliku"},
        {"grid.one_row_list", u"Lista jednowierszowa"},
        {"grid.adjust_col_size", u"Dopasuj szerokość kolumn"},
    };
    for (int i = 0; i < 4; ++i) {
        auto* item = new TMenuItem(m_menu);
        item->SetCaption(GetLocalizationText(entries[i].key, entries[i].fallback));
        item->SetImageIndex(i);
        item->OnClick = [this, item](TObject*) { menuItemClick(item); };
        m_menu->Items()->Add(item);
    }
    // Choosing columns needs the column model of a set-up grid.
    m_menu->Items()->Items(0)->SetVisible(false);
    // Read while the grid is being built, so changing EnableExport later does not affect this
    // menu.
    if (!EnableExport) {
        m_menu->Items()->Items(1)->SetEnabled(false);
        m_menu->Items()->Items(1)->OnClick = nullptr;
    }
}

void KV_column_grid::setShowButtonAndMenu(bool on)
{
    if (on == ShowButtonAndMenu)
        return;
    ShowButtonAndMenu = on;
    InvalidateCell(0, 0);
}

void KV_column_grid::setButtonWidth(int width)
{
    if (width == ButtonWidth)
        return;
    ButtonWidth = width;
    InvalidateCell(0, 0);
}

// Item 0 opens the column dialog; init_grid shows it once the model is on.
void KV_column_grid::setMenuColsVisible(bool on) { m_menu->Items()->Items(0)->SetVisible(on); }

bool KV_column_grid::pointInMenuButtonRect(int x, int y)
{
    if (!ShowButtonAndMenu)
        return false;
    const TRect r = CellRect(0, 0);
    const int w = r.Right - r.Left;
    // A hidden first column has a negative width and no button.
    if (w < 0)
        return false;
    // The last 3 pixels of a narrow column stay outside the button: width 12 with ButtonWidth 15
    // reacts up to 9.
    return x >= r.Left && x <= r.Left + std::min(ButtonWidth, w - 3) && y >= r.Top && y <= r.Bottom;
}

void KV_column_grid::popupGridMenu()
{
    const TRect r = CellRect(0, 0);
    const TPoint p = ClientToScreen(TPoint{r.Left, r.Bottom});
    // Runs before the items are updated, so a SaveDialog set by the handler counts, while changes
    // it makes to the same item states are overwritten.
    if (OnBeforePopupGridMenu)
        OnBeforePopupGridMenu(this);
    m_menu->Items()->Items(2)->SetChecked(OneLineList());
    m_menu->Items()->Items(1)->SetVisible(SaveDialog != nullptr);
    m_menu->Items()->Items(3)->SetVisible(DblClickAdjustColumnSize);
    m_menu->SetImages(Images);
    m_menu->SetPopupComponent(this);
    m_menu->Popup(p.X, p.Y);
}

void KV_column_grid::menuItemClick(TMenuItem* item)
{
    int index = -1;
    for (int i = 0; i < m_menu->Items()->Count(); ++i) {
        if (m_menu->Items()->Items(i) == item)
            index = i;
    }
    switch (index) {
    case 0:
        executeColumnDialog();
        break;
    case 1:
        ExportGridToFile();
        break;
    case 2:
        switchOneLineList();
        break;
    case 3:
        AdjustAllColSizes(0);
        break;
    default:
        break;
    }
}

void KV_column_grid::switchOneLineList()
{
    // Holds painting back until the handler has run, so the grid is shown once in its final state.
    // Saving comes last and takes in the new setting.
    DontUpdateView();
    setOneLineList(!OneLineList());
    if (OnOneLineListChanged)
        OnOneLineListChanged(this);
    UpdateView();
    WriteColumnsToConfig();
}

void KV_column_grid::drawMenuButton()
{
    const TRect r(0, 0, ButtonWidth + 1, m_cell.rect.Bottom + 1);
    // Cells are drawn into the shared bitmap first; the button goes there with its cell.
    DrawColumnButton(m_canvas != nullptr ? m_canvas : Canvas(), r, m_button_pressed, Colors());
}

// ---- mouse -------------------------------------------------------------------------------------

void KV_column_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const TGridCoord cell = MouseCoord(x, y);
    // Noted even for a press on the button, as MouseMove measures a row drag from here.
    m_down_y = y;
    m_down_row = cell.Y;
    m_down_col = cell.X;
    if (FixedRows() > 0 && pointInMenuButtonRect(x, y)) {
        m_button_pressed = true;
        InvalidateCell(0, 0);
        // The base class does not see this press, so no cell is selected under the button.
        return;
    }
    KV_editors_grid::MouseDown(button, shift, x, y);
}

void KV_column_grid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (ShowButtonAndMenu && m_button_pressed) {
        // Released even when the mouse has left the button; the menu opens just when it is still
        // there, so dragging away cancels.
        m_button_pressed = false;
        InvalidateCell(0, 0);
        if (pointInMenuButtonRect(x, y)) {
            // The base class never saw the press, so the grid takes the focus here.
            if (Enabled() && CanFocus()) {
                if (TCustomForm* form = GetParentForm(this))
                    form->SetActiveControl(this);
            }
            popupGridMenu();
        }
    }
    KV_editors_grid::MouseUp(button, shift, x, y);
}

// ---- keys and the current cell -----------------------------------------------------------------

bool KV_column_grid::handleArrowsChangeRow(WORD& key)
{
    // Right on the last shown cell goes on to the first shown cell of the next row, and Left on
    // the first goes back to the end of the previous row. The last row and the first one below the
    // header stop this. A zero key marks it as handled.
    if (key == VK_RIGHT && Col() == GetLastVisibleCol(-1) && Row() < RowCount() - 1) {
        FocusCell(GetFirstVisibleCol(-1), Row() + 1, true);
        key = 0;
        return true;
    }
    if (key == VK_LEFT && Col() == GetFirstVisibleCol(-1) && Row() > FixedRows()) {
        FocusCell(GetLastVisibleCol(-1), Row() - 1, true);
        key = 0;
        return true;
    }
    return false;
}

bool KV_column_grid::SelectCell(int col, int row)
{
    // A hidden target is answered with false after the cursor has been sent on to the next cell in
    // the same direction. From column 3, Left to a hidden column 2 calls FocusCell for column 1,
    // which comes back here and is accepted; the outer call still refuses column 2.
    const int lastRow = RowCount() - 1;
    const int fixedCols = KV_editors_grid::FixedCols();
    auto move_to = [&](int c, int r) {
        // Landing back where the skip started, or skipping longer than the grid is wide and
        // high, means no shown cell lies that way.
        if ((c == col && r == row) || m_skip_depth > ColCount() + RowCount())
            return false;
        ++m_skip_depth;
        FocusCell(c, r, true);
        --m_skip_depth;
        return false;
    };
    if (ColWidths(col) != -1 || Options().Contains(goRowSelect)) {
        if (RowHeights(row) != -1) {
            notifyWinEvents(col, row);
            return KV_editors_grid::SelectCell(col, row);
        }
        // Direction is told from the current row: a hidden row at or below it is skipped
        // downwards, one above it upwards. The depth limit ends the nested calls when no shown row
        // follows.
        if (row >= Row()) {
            if (row != lastRow && m_skip_depth <= ColCount() + RowCount()) {
                ++m_skip_depth;
                setRow(row + 1);
                --m_skip_depth;
            }
            return false;
        }
        if (row > FixedRows() && m_skip_depth <= ColCount() + RowCount()) {
            ++m_skip_depth;
            setRow(row - 1);
            --m_skip_depth;
        }
        return false;
    }
    // Skipping to the left ends at the first column after the fixed ones and continues at the end
    // of the previous row, or at the first shown column when there is no row above.
    if (col < Col()) {
        if (col == fixedCols)
            return row == FixedRows() ? move_to(GetFirstVisibleCol(-1), row) : move_to(GetLastVisibleCol(-1), row - 1);
        if (col < fixedCols)
            return false;
        return move_to(col - 1, std::min(row, lastRow));
    }
    // Skipping to the right past the last column continues in the next row; in the last row it
    // turns back to the last shown column.
    if (col == ColCount() - 1)
        return row == lastRow ? move_to(GetLastVisibleCol(-1), row) : move_to(GetFirstVisibleCol(-1), row + 1);
    return move_to(col + 1, std::min(row, lastRow));
}

bool KV_column_grid::initCellSelecting(int col, int row)
{
    if (!KV_editors_grid::initCellSelecting(col, row))
        return false;
    // Adds ids to the base class's selection data, so handlers see the same column whatever its
    // position.
    m_select.currentColId = getCurrentColId();
    m_select.newColId = get_col_id(col);
    return true;
}

// ---- cells -------------------------------------------------------------------------------------

bool KV_column_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    // Hidden cells are refused before any drawing state is set up.
    if (ColWidths(col) == -1 || RowHeights(row) == -1)
        return false;
    if (!KV_editors_grid::initCellDrawing(col, row, rect, drawState))
        return false;
    if (m_model_on) {
        m_cell.colId = get_col_id(col);
        // Row 0 becomes a header here once the model is on.
        if (row == 0)
            initHeaderCell();
    }
    return true;
}

void KV_column_grid::invokeCellDataEvent()
{
    // The data event sets the text rectangle afresh from the cell, so the button's room is taken after it.
    KV_editors_grid::invokeCellDataEvent();
    if (m_cell.col == 0 && m_cell.row == 0 && ShowButtonAndMenu)
        m_textRect.Left += ButtonWidth + 1;
}

void KV_column_grid::initHeaderCell()
{
    m_cell.cellType = gctHeader;
    m_cell.AddTextFlag(DT_CENTER | DT_VCENTER);
    // A column outside Columns keeps the text the base class gave it.
    if (m_cell.colId >= 0 && m_cell.colId < Columns->Count())
        m_cell.text = Columns->getColumn(m_cell.colId)->Caption;
}

void KV_column_grid::finishCellDrawing()
{
    // Drawn before the base class finishes the cell, while its drawing state is still valid.
    if (m_cell.col == 0 && m_cell.row == 0 && ShowButtonAndMenu)
        drawMenuButton();
    KV_editors_grid::finishCellDrawing();
}

void KV_column_grid::get_default_colors(bool header, TEXT_ELEM& element)
{
    // Uses a temporary cell with an empty rectangle, so nothing is painted and m_cell stays as it
    // was.
    GridCellData cell;
    cell.init(this, 0, 0, TRect(), header ? TGridDrawState{gdFixed} : TGridDrawState{});
    cell.UpdateFontAndColors();
    element = cell.elem;
}

TWinControl* KV_column_grid::getEditorForCell(int col, int row)
{
    TWinControl* editor = KV_editors_grid::getEditorForCell(col, row);
    // The handler receives the column id and may replace the editor, so the link is checked after
    // it.
    if (OnGetEditor)
        OnGetEditor(this, get_col_id(col), row, editor);
    if (editor != nullptr) {
        KV_grid_capability* link = getGridCapability(editor);
        // An editor can be linked to one grid at a time. It is taken over here, and the former
        // grid is noted so that the destructor can give it back.
        if (link != nullptr && link->grid != this) {
            KV_editors_grid* previous = link->grid;
            link->set_grid(this);
            remember_foreign_editor(editor, previous);
        }
    }
    return editor;
}

void KV_column_grid::remember_foreign_editor(TWinControl* editor, KV_editors_grid* previous)
{
    // Entries of editors destroyed meanwhile are dropped first, so the list does not grow with
    // them.
    std::erase_if(m_foreign_editors, [](const ForeignEditor& e) { return !e.editor; });
    for (ForeignEditor& known : m_foreign_editors) {
        if (known.editor.get() == editor) {
            // An editor borrowed again is not listed twice; the grid it came from last replaces
            // the older one.
            known.previous.reset(previous);
            return;
        }
    }
    m_foreign_editors.push_back({ComponentWeakRef<TWinControl>(editor), ComponentWeakRef<KV_editors_grid>(previous)});
}

void KV_column_grid::release_foreign_editors()
{
    // The list is emptied before any link changes, so a call coming back here finds nothing to
    // release twice.
    std::vector<ForeignEditor> editors = std::move(m_foreign_editors);
    m_foreign_editors.clear();
    for (ForeignEditor& entry : editors) {
        TWinControl* editor = entry.editor.get();
        if (editor == nullptr)
            continue;
        KV_grid_capability* link = getGridCapability(editor);
        // Another grid has taken the editor over since, and its link is left alone.
        if (link->grid != this)
            continue;
        // Held weakly, so a grid destroyed earlier gives nullptr and the editor ends up without a
        // grid.
        KV_editors_grid* previous = entry.previous.get();
        bool listed = false;
        for (int col = 0; previous != nullptr && col < previous->ColCount() && !listed; ++col)
            listed = previous->getColEditors(col) == editor;
        // Back with the grid that still lists it, the editor is not freed with this one.
        link->set_grid(listed ? previous : nullptr);
    }
}

// ---- accessibility -----------------------------------------------------------------------------

void KV_column_grid::WndProc(TMessage& message)
{
    if (message.Msg != WM_GETOBJECT || !EnableAccessibility) {
        KV_editors_grid::WndProc(message);
        return;
    }
    message.Result = 0;
    // The identifier is compared as 32 bits because OBJID_CLIENT is negative and may arrive in a
    // 64-bit LParam without its sign extended. Requests for other objects get 0.
    if (static_cast<LONG>(static_cast<std::uint32_t>(message.LParam)) != OBJID_CLIENT)
        return;
    // Created at the first request and kept until the grid is destroyed, even if the window is
    // made anew.
    if (m_accessible == nullptr)
        m_accessible = new KV::GridAccessible(this);
    message.Result = LresultFromObject(IID_IAccessible, message.WParam, static_cast<IAccessible*>(m_accessible));
}

void KV_column_grid::CreateWnd()
{
    KV_editors_grid::CreateWnd();
    // The object outlives a window, so it is told the new handle.
    if (m_accessible != nullptr)
        m_accessible->set_handle(Handle());
}

void KV_column_grid::DestroyWnd()
{
    if (m_accessible != nullptr)
        m_accessible->set_handle(nullptr);
    KV_editors_grid::DestroyWnd();
}

// ---- row drag ----------------------------------------------------------------------------------

void KV_column_grid::MouseMove(TShiftState shift, int x, int y)
{
    // A drag starts after 11 pixels up or down: pressed at y 100, it starts at 111 but not at 110.
    // The state test keeps it from starting twice.
    if (GridState() != gsRowMoving && Options().Contains(goRowMoving) && IsMouseDown() && std::abs(y - m_down_y) >= 11) {
        TWinControl* editor = KV_editors_grid::getColEditors(Col());
        int origin = m_down_row;
        int destination = m_down_row;
        // A visible editor keeps the mouse for itself, and a press in the fixed columns does not
        // move rows.
        if ((editor == nullptr || !editor->Visible()) && m_down_col >= KV_editors_grid::FixedCols()
            && BeginRowDrag(origin, destination, TPoint{x, y})) {
            // Ends the ordinary press before the grid enters the moving state.
            CancelMouseDown();
            StartMoving(gsRowMoving, m_down_row, m_down_row);
            Canvas()->Pen()->SetColor(kRowDragPen);
            DrawMove();
            SetTimer(Handle(), kMoveTimerId, kMoveTimerPeriod, nullptr);
        }
    }
    KV_editors_grid::MouseMove(shift, x, y);
}

bool KV_column_grid::BeginRowDrag(int& origin, int& destination, const TPoint& mousePt)
{
    bool accept = true;
    if (OnCanDragRow) {
        // The handler gets a copy of the point, but can change origin and destination through the
        // references.
        TPoint point = mousePt;
        OnCanDragRow(this, origin, destination, point, accept);
        if (!accept)
            return false;
    }
    // The button may have been released while the handler ran, for instance behind a dialog; the
    // release is then made up for here.
    if (!IsMouseDown())
        MouseUp(mbLeft, TShiftState{}, mousePt.X, mousePt.Y);
    return accept;
}

bool KV_column_grid::EndRowDrag(int& origin, int& destination, const TPoint& mousePt)
{
    // Without a handler any drop is accepted; otherwise its answer decides.
    if (!OnCanDropRow)
        return true;
    bool accept = true;
    TPoint point = mousePt;
    OnCanDropRow(this, origin, destination, point, accept);
    return accept;
}
