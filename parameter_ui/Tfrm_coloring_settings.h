#pragma once
// The colouring settings window: the colour table of the production statuses ("coloring.csv" in
// the plug-in folder) and the path of the main status list.

#include "controls/VclKvDialog.h"
#include "host/ColorValue.h"
#include "parameters/CSV.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

class GridCellData;
class KV_Panel;
class KV_tree_grid;
class Plugin;
class TButton;
class TCanvas;
class TEdit;
class TLabel;
class TStream;

class Tfrm_coloring_settings : public vcl_kv::Dialog {
public:
    // Reads the colour table of the plug-in folder and the last path of the main status list.
    explicit Tfrm_coloring_settings(Plugin* plugin);
    // Keeps the current path for the next run of the host.
    ~Tfrm_coloring_settings() override;

    // "mainCSV.txt" in the roaming data folder, whose folders are made on the way.
    void setPathToTxt();
    // The first line of the file becomes the current and the reference path; a missing file
    // changes nothing. The line is read as UTF-8 when it is valid UTF-8, else as Windows-1250,
    // as files of earlier versions were written.
    void readInitialPathToCSV(const UnicodeString& path);
    // Writes the current path in UTF-8 as the file's only line; a file that cannot be made or
    // written whole is left as it was.
    void writeInitialPathToCSV(const UnicodeString& path) const;
    // Tells the controller when the current path differs from the one of the project, or of the
    // file when no project gave one.
    void isPathChanged();

    UnicodeString getPathToMainCSV() const { return pathToMainCSV; }
    void setPathToMainCSV(const UnicodeString& path) { pathToMainCSV = path; }
    // The reader that holds the colour table.
    const CSV* getSettingsCSV() const { return &settingsCSV; }
    // The colour of the first row of the colour table with a field equal to the status, top byte
    // 255. Opaque white, after a message, when no row has the status or its colour is malformed.
    ColorValue statusToColor(const UnicodeString& status);
    enum class StatusColor { found, unknown, malformed };
    // statusToColor without its message: `color` is opaque white unless the colour is found.
    StatusColor lookUpStatusColor(const UnicodeString& status, ColorValue& color) const;
    // "red,green,blue" as 0xFFbbggrr, each number by its low 8 bits; further numbers are ignored.
    // Raises EConvertError for fewer than three numbers or one that is not a number.
    static ColorValue stringToColor(const UnicodeString& text);
    // Takes the main status list's path from the project's "mainCSV" sub-file, an XML document
    // whose root "path" holds it; any other document raises and changes nothing.
    void loadFromTLM(TStream* stream);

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

    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
    UnicodeString pathToMainCSV;
    UnicodeString pathToTxt;
    UnicodeString initialPathFromProject;
    UnicodeString initialPathFromTxt;
    CSV settingsCSV;
    // Set by the controller before it reads a project's path; chooses the reference path.
    bool loadedFromProject{false};

    KV_tree_grid* grid{nullptr};
    KV_Panel* panelBottom{nullptr};
    TLabel* label_path{nullptr};
    TEdit* edit_path{nullptr};
    TButton* btn_open{nullptr};
    TButton* btn_ok{nullptr};

private:
    void build_form();
    void setup_grid();
    // The row of the colour table that a grid row shows; null past the table or without one.
    const std::vector<UnicodeString>* table_row(int row) const;
};
