#include "parameter_ui/Tfrm_coloring_settings.h"

#include "controller/Plugin.h"
#include "controls/DrawingHelpers.h"
#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_tree_grid.h"
#include "controls/WindowPalette.h"
#include "host/ColorValue.h"
#include "host/PathFunctions.h"
#include "host/ViewerApi.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/win/CodePages.h"
#include "platform/win/Drawing.h"
#include "platform/win/MessageBoxes.h"
#include "platform/xmldom/XMLDocument.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// The host's warning box, captioned with the plug-in's name.
void warn(Plugin& plugin, const char* key)
{
    viewer::message_box(plugin.pluginHandle, plugin.pluginName.c_str(), plugin.get_text(key), MB_ICONWARNING);
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing past
// U+10FFFF.
bool is_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (byte < 0x80)
            length = 1;
        else if (byte >= 0xC2 && byte <= 0xDF)
            length = 2;
        else if (byte >= 0xE0 && byte <= 0xEF)
            length = 3;
        else if (byte >= 0xF0 && byte <= 0xF4)
            length = 4;
        if (length == 0 || i + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? byte : byte & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3Fu);
        }
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}

Tfrm_coloring_settings::Tfrm_coloring_settings(Plugin* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), settingsCSV(plugin)
{
    build_form();
    settingsCSV.readCSV(UnicodeString(plugin->get_file(u"coloring.csv")));
    setPathToTxt();
    readInitialPathToCSV(pathToTxt);
    setup_grid();
    localize();
}

// ---- the form --------------------------------------------------------------------------------------

void Tfrm_coloring_settings::build_form()
{
    SetName(u"frm_coloring_settings");
    SetClientWidth(411);
    SetClientHeight(486);
    SetConstraints(TSizeConstraints{375, 150, 0, 0});
    set_window_font(this);
    SetCaption(u"frm_coloring_settings");
    OnShow = [this](TObject* sender) { FormShow(sender); };

    panelBottom = KV_Panel::make(this, u"panelBottom", this, alBottom, 90, 0);

    // The grid takes the rest above the panel, and follows the window's size.
    grid = make_named<KV_tree_grid>(this, u"grid");
    grid->SetParent(this);
    grid->SetAlign(alClient);
    grid->setShowBorder(false);
    grid->SetDefaultDrawing(false);
    grid->setUseChecks(false);
    grid->OnCellFinish = [this](TObject* s, TCanvas* canvas, TRect rect, GridCellData& cell) {
        gridCellFinish(s, canvas, rect, cell);
    };

    label_path = make_named<TLabel>(this, u"label_path");
    label_path->SetParent(panelBottom);
    label_path->SetBounds(16, 6, 200, 13);
    label_path->SetCaption(u"text.PathToCSV");

    edit_path = make_named<TEdit>(this, u"edit_path");
    edit_path->SetParent(panelBottom);
    edit_path->SetBounds(16, 24, 307, 21);

    btn_open = make_named<TButton>(this, u"btn_open");
    btn_open->SetParent(panelBottom);
    btn_open->SetBounds(329, 22, 75, 25);
    btn_open->SetCaption(u"text.Select");
    btn_open->OnClick = [this](TObject* sender) { btn_openClick(sender); };

    btn_ok = make_named<TButton>(this, u"btn_ok");
    btn_ok->SetParent(panelBottom);
    btn_ok->SetBounds(329, 56, 75, 25);
    btn_ok->SetCaption(u"text.Ok");
    btn_ok->OnClick = [this](TObject* sender) { btn_okClick(sender); };

    // The edit box stretches with the window and the buttons keep to its right edge.
    panelBottom->OnResize = [this](TObject*) {
        const int right = panelBottom->ClientWidth() - 7;
        edit_path->SetWidth(std::max(0, right - 75 - 6 - edit_path->Left()));
        btn_open->SetLeft(right - 75);
        btn_ok->SetLeft(right - 75);
    };
}

void Tfrm_coloring_settings::setup_grid()
{
    INIT_GRID init{};
    init.colCount = 4;
    init.rowCount = 2;
    init.alignColId = -2;
    init.fixedCols = 1;
    init.fixedRows = 1;
    std::snprintf(init.id, sizeof init.id, "%s", "GridColumns");
    init.treeColId = 0;
    static const GRID_COLUMN kColumns[4] = {
        {"None", nullptr, nullptr, 15, false},
        {"Status", u"column.Status", u"8888888888888", 60, false},
        {"Description", u"column.Description", u"8888888888888", 140, false},
        {"Color", u"column.Color", u"8888888888888", 50, false},
    };
    grid->init_grid(&init, kColumns, nullptr, false);
    // The captions are language keys; the header shows their texts.
    for (int id = 1; id < 4; ++id)
        grid->Columns->getColumn(id)->Caption = UnicodeString(getText(AnsiString(kColumns[id].caption).c_str()));
    grid->Columns->getColumn(2)->Align = true;
    grid->setShowButtonAndMenu(false);
    grid->setUseChecks(false);
    grid->OnCellData = [this](TObject* s, GridCellData& cell) { gridOnCellData(s, cell); };
    updateGrid();
}

void Tfrm_coloring_settings::updateGrid()
{
    const auto rows = static_cast<int>(settingsCSV.getMatrixCSV().size());
    // Without a table the grid keeps its header and one empty row.
    grid->SetRowCount(grid->FixedRows() + (settingsCSV.checkIfFileOpened() ? std::max(1, rows) : 1));
    grid->UpdateView();
}

void Tfrm_coloring_settings::FormShow(TObject*)
{
    updateGrid();
    edit_path->SetText(pathToMainCSV);
}

// ---- the grid ---------------------------------------------------------------------------------------

const std::vector<UnicodeString>* Tfrm_coloring_settings::table_row(int row) const
{
    const auto& matrix = settingsCSV.getMatrixCSV();
    const int index = row - grid->FixedRows();
    if (!settingsCSV.checkIfFileOpened() || index < 0 || static_cast<std::size_t>(index) >= matrix.size())
        return nullptr;
    return &matrix[static_cast<std::size_t>(index)];
}

void Tfrm_coloring_settings::gridOnCellData(TObject*, GridCellData& cell)
{
    if (cell.row < grid->FixedRows() || !settingsCSV.checkIfFileOpened())
        return;
    const std::vector<UnicodeString>* fields = table_row(cell.row);
    switch (cell.colId) {
    case 0: cell.cellType = gctFixed; break;
    case 1:
    case 2:
        if (fields != nullptr && fields->size() > static_cast<std::size_t>(cell.colId - 1))
            cell.text = (*fields)[static_cast<std::size_t>(cell.colId - 1)];
        break;
    case 3: cell.text = u"..."; break;
    default: break;
    }
}

void Tfrm_coloring_settings::gridCellFinish(TObject*, TCanvas* canvas, TRect rect, GridCellData& cell)
{
    if (cell.row < grid->FixedRows() || cell.colId != 3 || !settingsCSV.checkIfFileOpened())
        return;
    // The grey of a row past the table also stands for a colour that is missing or malformed.
    TColor swatch = palette::kNoColorSwatch;
    const std::vector<UnicodeString>* fields = table_row(cell.row);
    if (fields != nullptr && fields->size() >= 3) {
        try {
            swatch = static_cast<TColor>(stringToColor((*fields)[2]).rgb());
        } catch (const EConvertError&) {
            // Painting never raises; the row keeps the grey.
        }
    }
    DrawColorSwatch(canvas, rect, swatch);
    cell.text = u"...";
    cell.AddTextFlag(DT_CENTER);
}

// ---- the status list --------------------------------------------------------------------------------

void Tfrm_coloring_settings::btn_openClick(TObject*) { getFileNameFromDialog(); }

void Tfrm_coloring_settings::getFileNameFromDialog()
{
    viewer::set_open_dialog_params(plugin->pluginHandle, u"CSV files|*.csv|All Files|*.*", u"");
    if (!viewer::open_file_dialog(plugin->pluginHandle, false))
        return;
    const char16_t* chosen = viewer::get_open_dialog_file_nr(plugin->pluginHandle, 0);
    if (chosen != nullptr && std::u16string_view(chosen) != u"0")
        edit_path->SetText(chosen);
}

void Tfrm_coloring_settings::btn_okClick(TObject*)
{
    const UnicodeString path = edit_path->Text();
    if (!path.IsEmpty() && FileExists(path) && CSV::isCSV(path)) {
        pathToMainCSV = path;
        isPathChanged();
        Close();
    } else {
        warn(*plugin, "message.SpecifyCorrectPath");
    }
}

Tfrm_coloring_settings::~Tfrm_coloring_settings() { writeInitialPathToCSV(pathToTxt); }

void Tfrm_coloring_settings::setPathToTxt()
{
    UnicodeString folder = combine_and_create_paths(get_app_data_path(AppDataRoaming), u"Talmera/plugins/brenso");
    pathToTxt = combine_filename(folder, u"mainCSV.txt", UnicodeString());
}

void Tfrm_coloring_settings::readInitialPathToCSV(const UnicodeString& path)
{
    if (path.IsEmpty() || !FileExists(path))
        return;
    std::ifstream file(std::filesystem::path(path.str()), std::ios::binary);
    std::string line;
    if (file.is_open())
        std::getline(file, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    pathToMainCSV = UnicodeString(is_utf8(line) ? win::utf8_to_utf16(line) : win::ansi_to_utf16(line));
    initialPathFromTxt = pathToMainCSV;
}

void Tfrm_coloring_settings::writeInitialPathToCSV(const UnicodeString& path) const
{
    if (path.IsEmpty())
        return;
    // Written beside the file and renamed over it: a write that fails keeps the path it held.
    std::string line = win::utf16_to_utf8(pathToMainCSV.str()) + '\n';
    TMemoryStream text;
    text.WriteBuffer(line.data(), static_cast<std::int64_t>(line.size()));
    try {
        text.SaveToFile(path);
    } catch (const Exception&) {
    }
}

void Tfrm_coloring_settings::loadFromTLM(TStream* stream)
{
    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(stream);
    IXMLNode root = document.DocumentElement();
    if (!root || root.NodeName() != UnicodeString(u"path"))
        throw Exception(u"The status list's path is missing from the project.");
    pathToMainCSV = root.Text();
    initialPathFromProject = pathToMainCSV;
}

void Tfrm_coloring_settings::isPathChanged()
{
    const UnicodeString& reference = loadedFromProject ? initialPathFromProject : initialPathFromTxt;
    if (pathToMainCSV != reference)
        plugin->dataChanged(this);
}

ColorValue Tfrm_coloring_settings::statusToColor(const UnicodeString& status)
{
    ColorValue color;
    StatusColor found = lookUpStatusColor(status, color);
    if (found == StatusColor::malformed)
        warn(*plugin, "message.StatusColorInvalid");
    else if (found == StatusColor::unknown)
        warn(*plugin, "message.StatusToColorError");
    return color;
}

Tfrm_coloring_settings::StatusColor Tfrm_coloring_settings::lookUpStatusColor(const UnicodeString& status,
                                                                               ColorValue& color) const
{
    color = ColorValue::of(0xFF, 0xFF, 0xFF);
    for (const std::vector<UnicodeString>& row : settingsCSV.getMatrixCSV()) {
        bool found = false;
        for (const UnicodeString& field : row)
            found = found || field == status;
        if (!found)
            continue;
        try {
            // A row without a colour field has no colour either.
            if (row.size() < 3)
                return StatusColor::malformed;
            color = stringToColor(row[2]);
            return StatusColor::found;
        } catch (const EConvertError&) {
            return StatusColor::malformed;
        }
    }
    return StatusColor::unknown;
}

ColorValue Tfrm_coloring_settings::stringToColor(const UnicodeString& text)
{
    std::uint32_t parts[3] = {};
    std::size_t start = 0;
    const std::u16string& s = text.str();
    for (std::uint32_t& part : parts) {
        if (start > s.size())
            throw EConvertError(u"'" + text + u"' is not a colour: red, green and blue are needed");
        std::size_t comma = s.find(u',', start);
        part = static_cast<std::uint32_t>(UnicodeString(s.substr(start, comma - start)).ToInt()) & 0xFFu;
        start = comma == std::u16string::npos ? s.size() + 1 : comma + 1;
    }
    return ColorValue::of(std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]));
}
