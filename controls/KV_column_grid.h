#pragma once
// The grid that knows its columns as logical columns: each has a fixed id (its index in Columns)
// and a display position (its index in the string grid) that changes when the user reorders
// columns. It hides columns, remembers their widths, counts fixed columns in visible columns,
// lets one or several align columns take the spare width, sets itself up from two constant
// tables and stores its column layout in the grid-layout store.

#include "controls/KV_editors_grid.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/ComponentWeakRef.h"
#include "platform/vcl/TCollection.h"
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <vector>

using TCanDragDrop = std::function<void(TObject* Sender, int origin, int destination, TPoint& point, bool& accept)>;
using TGetEditorEvent = std::function<void(TObject* Sender, int colId, int row, TWinControl*& editor)>;
class TStringList;
class TXLSReadWriteII5;
// Fill the workbook, or the lines of the CSV file, in place of the grid's own export.
using TExportXlsEvent = std::function<void(TObject* Sender, TXLSReadWriteII5* workbook)>;
using TExportCsvEvent = std::function<void(TObject* Sender, TStringList* lines)>;

class KV_column_grid;
class KV_save_dialog;
class Tdlg_cols;
class TImageList;
class TMenuItem;
class TPopupMenu;
namespace config {
class Grid;
class GridsConfig;
}

class KV_columns;
namespace KV {
class GridAccessible;
}

class KV_column : public TCollectionItem {
public:
    explicit KV_column(TCollection* owner);

    AnsiString Id;
    UnicodeString Caption;
    UnicodeString Mask;
    bool Hidden{false};
    bool Disabled{false};
    bool Hint{false};
    bool Visible() const { return m_visible; }
    int Width{0};
    bool Align{false};
    int Tag{0};
    TWinControl* Editor{nullptr};

    // Hiding one also hides the column in the grid that owns the collection.
    void setVisible(bool value);
    void Disable(bool hidden);
    void Enable(bool hidden);

    UnicodeString GetDisplayName() const override;
    void Assign(const TPersistent& source) override;
    const TPropList* PublishedProps() const override;

private:
    bool m_visible{true};
};

class KV_columns : public TOwnedCollection {
public:
    explicit KV_columns(KV_column_grid* grid);

    KV_column* Add() { return static_cast<KV_column*>(TCollection::Add()); }
    KV_column* getColumn(int index) const { return static_cast<KV_column*>(Items(index)); }
    KV_column_grid* grid() const;
};

struct INIT_GRID {
    int colCount;
    int rowCount;
    // -1 none; -2 every column whose Align is set.
    int alignColId;
    int fixedCols;
    int fixedRows;
    char id[128];
    int treeColId;
    bool wideHeader;
};

struct GRID_COLUMN {
    const char* id;
    const char16_t* caption;
    const char16_t* mask;
    int width;
    bool hidden;
};

class KV_column_grid : public KV_editors_grid {
public:
    explicit KV_column_grid(TComponent* owner);
    // Stores the layout first.
    ~KV_column_grid() override;

    // Class-wide.
    static UnicodeString IniFilename;
    static bool EnableColumnLocalization;
    static config::GridsConfig* GridsConfig;
    static HGDIOBJ m_pin_icon;
    static bool EnableExport;
    static bool EnableAccessibility;
    static KV_save_dialog* SaveDialog;
    static TImageList* Images;

    // Published properties.
    int ButtonWidth{15};
    int FixedCols{0};
    UnicodeString Id;
    UnicodeString DocumentName;
    bool ShowButtonAndMenu{true};
    KV_columns* Columns{nullptr};
    void setColumns(KV_columns* value);
    bool getAlignColFixed() const;
    void setAlignColFixed(bool on);
    int getAlignColId() const;
    void setAlignColId(int id);
    int getSortColId() const;
    void setSortColId(int id);
    void setFixedCols(int n);

    // Ids and positions: pass-through while the model is off, and for -2 always.
    int get_col_id(int position) const;
    int get_col_nr(int id) const;
    bool columnModelOn() const { return m_model_on; }
    int getColCount() const { return ColCount(); }
    // Resets the column order.
    void setColCount(int n);
    int getCurrentColId() const { return get_col_id(Col()); }
    int getColWidths(int position) const { return ColWidths(position); }
    bool getColHidden(int id) const;
    bool getRowHidden(int row) const { return RowHeights(row) == -1; }
    int GetFirstVisibleCol(int id) const;
    int GetLastVisibleCol(int id) const;
    int GetFirstVisibleColId(int id) const { return get_col_id(GetFirstVisibleCol(id)); }
    int rememberedWidth(int id) const { return m_widths.at(static_cast<size_t>(id)); }

    // Widths and hiding.
    void setColWidths(int position, int width);
    void set_width(int id, int width);
    void setColHidden(int id, bool hidden);
    int FindColWidth(const UnicodeString& mask, const UnicodeString& caption, int extra);
    void AdjustAllColSizes(int rows);
    void recalcAlignColSize(int width) override;

    // Order.
    void ExchangeColumns(int position1, int position2, bool swapWidths);
    void ColumnMoved(int from, int to) override;
    void set_to_default();

    // Editors by id.
    TWinControl* getColEditors(int id) const { return KV_editors_grid::getColEditors(get_col_nr(id)); }
    void setColEditors(int id, TWinControl* editor) { KV_editors_grid::setColEditors(get_col_nr(id), editor); }
    void saveColEditors(std::vector<TWinControl*>& editors) const;
    void restoreColEditors(const std::vector<TWinControl*>& editors);
    void assignEditorsFromColumns();

    // Set-up.
    void init_grid(const INIT_GRID* init, const GRID_COLUMN* columns);
    void init_grid(const INIT_GRID* init, bool withoutUpdate);
    const INIT_GRID& initRecord() const { return m_init; }

    // Layout store.
    void ReadColumnsFromConfig();
    void WriteColumnsToConfig();
    void SetColumnsToGridData(config::Grid* entry);
    void SetColumnsFromGridData(config::Grid* entry);
    // A stored width above this applies as this, so the sum of the columns stays an int.
    static constexpr int maxStoredColumnWidth = 32767;
    void addMissingColumns(config::Grid* entry);
    int getColumnIdFromString(const UnicodeString& id) const;

    // Document.
    void SetDocumentNameFromFileName(const UnicodeString& path);
    UnicodeString documentFolder() const { return m_document_folder; }
    UnicodeString getGridTitle() const;

    // Export. The menu command asks SaveDialog for the file (nothing while it is null), writes the
    // workbook or, with the second filter, the CSV file, and opens a written file when the
    // dialog's box asks so. A file that cannot be written shows "grid.cant_write_file".
    void ExportGridToFile();
    // Each answers true when the file was written.
    bool ExportToXls(const UnicodeString& fileName);
    bool ExportToCsv(const UnicodeString& fileName);
    // One line a row, hidden rows empty; every shown cell from column 1 on as "text"; with the
    // quotes of the text doubled; a cell flagged GCS_MERGED as "";.
    void exportCsvContent(TStringList* lines);
    [[nodiscard]] bool trySaveXls(TXLSReadWriteII5* workbook, const UnicodeString& fileName);

    // The header button in cell (0, 0) and its menu.
    void setShowButtonAndMenu(bool on);
    void setButtonWidth(int width);
    void setMenuColsVisible(bool on);
    // The column chooser, shown modally; its check box is applied after it closes.
    void executeColumnDialog();
    // Fills the chooser's list and check box from the grid.
    void load_cols_to_list(Tdlg_cols* dialog);
    bool pointInMenuButtonRect(int x, int y);
    bool headerButtonPressed() const { return m_button_pressed; }
    TPopupMenu* gridMenu() const { return m_menu; }
    void popupGridMenu();
    void menuItemClick(TMenuItem* item);
    void switchOneLineList();
    void drawMenuButton();
    void get_default_colors(bool header, TEXT_ELEM& element);
    // The position's editor, or the one OnGetEditor hands out, which then serves this grid.
    TWinControl* getEditorForCell(int col, int row) override;

    // Published: the columns with their fields, and the grid's layout properties.
    const TPropList* PublishedProps() const override;

    // WM_GETOBJECT for the client area, while EnableAccessibility is on, answers the grid's
    // accessibility object (made on the first request); everything else goes to the editing grid.
    void WndProc(TMessage& message) override;
    KV::GridAccessible* accessibleObject() const { return m_accessible; }

    TCanDragDrop OnCanDragRow;
    TCanDragDrop OnCanDropRow;
    TNotifyEvent OnOneLineListChanged;
    TNotifyEvent OnBeforePopupGridMenu;
    TNotifyEvent OnColumnDialogClose;
    TGetEditorEvent OnGetEditor;
    TExportXlsEvent OnExportXls;
    TExportCsvEvent OnExportCsv;

protected:
    // Exports each cell as it would be drawn.
    friend class GridToXlsExporter;

    void ColWidthsChanged() override;
    // The accessibility object follows the window handle.
    void CreateWnd() override;
    void DestroyWnd() override;
    bool SelectCell(int col, int row) override;
    bool initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState) override;
    void initHeaderCell();
    // The top-left caption starts right of the header button.
    void invokeCellDataEvent() override;
    void finishCellDrawing() override;
    bool handleArrowsChangeRow(WORD& key) override;
    // The select-cell record carries column ids.
    bool initCellSelecting(int col, int row) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // A press on a data cell dragged 11 pixels up or down starts moving its row.
    void MouseMove(TShiftState shift, int x, int y) override;
    bool BeginRowDrag(int& origin, int& destination, const TPoint& mousePt) override;
    bool EndRowDrag(int& origin, int& destination, const TPoint& mousePt) override;

private:
    // An editor that OnGetEditor handed out and this grid linked, and the grid it served before.
    struct ForeignEditor {
        ComponentWeakRef<TWinControl> editor;
        ComponentWeakRef<KV_editors_grid> previous;
    };
    void remember_foreign_editor(TWinControl* editor, KV_editors_grid* previous);
    // Foreign editors still linked here go back to the grid that lists them, or to none.
    void release_foreign_editors();

    void initColumnMechanism();
    void createGridMenu();
    void setDefaultColumnSettings();
    // Sets a platform width, swallowing what the platform raises.
    void set_platform_width(int position, int width);

    bool m_model_on{false};
    bool m_button_pressed{false};
    TPopupMenu* m_menu{nullptr};
    int m_down_y{0};
    int m_down_row{0};
    int m_down_col{0};
    // Nested moves of the hidden-cell skip; bounds a skip that finds no shown cell.
    int m_skip_depth{0};
    UnicodeString m_document_folder;
    // position -> id, id -> position, id -> width when shown.
    std::vector<int> m_positions;
    std::vector<int> m_ids;
    std::vector<int> m_widths;
    INIT_GRID m_init{};
    std::vector<ForeignEditor> m_foreign_editors;
    // One reference held from the first request until the grid goes.
    KV::GridAccessible* m_accessible{nullptr};
};
