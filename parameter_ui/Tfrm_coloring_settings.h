#pragma once
// The colouring settings window: shows the colour table of the production statuses and edits the
// path of the main status list, both kept by the plug-in's status colour table.

#include "controls/VclKvDialog.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UnicodeString.h"

#include <string_view>
#include <vector>

class GridCellData;
class KV_Panel;
class KV_tree_grid;
class PluginContext;
class StatusColorTable;
class TButton;
class TCanvas;
class TEdit;
class TLabel;

class Tfrm_coloring_settings : public vcl_kv::Dialog {
public:
    // Shows the plug-in's status colour table, read when the plug-in loaded.
    explicit Tfrm_coloring_settings(PluginContext* plugin);

    // Asks the host's open dialog for a status list; a chosen file's path goes into the edit box.
    void getFileNameFromDialog();
    // Rows for the colour table (one empty row without it), then the view.
    void updateGrid();

    // Handlers.
    void FormShow(TObject* Sender);
    void btn_openClick(TObject* Sender);
    // Takes the edit box's path when it names an existing ".csv" file and closes the window;
    // otherwise says so and changes nothing.
    void btn_okClick(TObject* Sender);
    // Status and description of the row; a row shorter than that shows the fields it has.
    void gridOnCellData(TObject* Sender, GridCellData& cell);
    // The colour swatch of the row; grey for a row past the table, without a colour or with one
    // that is not three numbers.
    void gridCellFinish(TObject* Sender, TCanvas* canvas, TRect rect, GridCellData& cell);

    // The plug-in, as its windows know it; the base's own pointer to the same object is of the
    // base type.
    PluginContext* plugin{nullptr};
    // What the window shows and edits: the plug-in's own.
    StatusColorTable& table;

    KV_tree_grid* grid{nullptr};
    KV_Panel* panelBottom{nullptr};
    TLabel* label_path{nullptr};
    TEdit* edit_path{nullptr};
    TButton* btn_open{nullptr};
    TButton* btn_ok{nullptr};

private:
    void build_form();
    void setup_grid();
    // The status, description and colour of the table row that a grid row shows, as far as the
    // row has them; none past the table or without one.
    std::vector<std::u16string_view> table_row(int row) const;
};

// The plug-in's one colouring settings window: null until the controller makes it and again once
// freed (at the latest at unload).
extern Tfrm_coloring_settings* frm_coloring_settings;
