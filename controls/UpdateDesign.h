#pragma once
// The theme updater: follows the host's colour theme and GUI colours in the plug-in's windows. It
// maps the theme onto skin names and a ribbon skin, writes host colours into panels, splitters,
// grids and forms, and paints the library's custom buttons through its ribbon skin. While it
// exists its three painters are the buttons' painters; freeing it takes them out again.

#include "platform/vcl/TColor.h"
#include "platform/vcl/UnicodeString.h"

class KV_custom_button;
class KV_Panel;
class KV_splitter;
class KV_tree_grid;
class TCanvas;
class TComponent;
class TcxLookAndFeel;
class TcxPageControl;
class TcxTabControl;
class TdxBarManager;
class TdxCustomRibbonSkin;
class TdxRibbon;
class TForm;
class TWinControl;

namespace vcl_kv {

class UpdateDesign {
public:
    // Installs the button painters and takes the skin of the host's theme.
    explicit UpdateDesign(void* pluginHandle);
    // Clears the painters that point at this updater and frees the skin, if still held.
    ~UpdateDesign();
    UpdateDesign(const UpdateDesign&) = delete;
    UpdateDesign& operator=(const UpdateDesign&) = delete;

    void* pluginHandle() const { return m_plugin_handle; }
    TdxCustomRibbonSkin* currentSkin() const { return m_skin; }

    // Replaces the current skin with a new one of the host's present theme.
    void skinChanged();
    // Frees the current skin; the painters then draw nothing until the next skinChanged.
    void freeSkin();

    // A new skin of the theme's class; the caller owns it.
    TdxCustomRibbonSkin* getCurrentRibbonSkin();
    UnicodeString getCurrentSkinName();
    UnicodeString getCurrentSkinNameForManager();

    // Colours the form by its Tag, then its controls.
    void updateForm(TForm* form);
    // Restyles the direct children by their exact class (see the rules in the source), then the
    // bar managers the parent owns.
    void updateChildControls(TWinControl* parent);
    void updatePanel(KV_Panel* panel);
    void updateSplitter(KV_splitter* splitter);
    void updateGrid(KV_tree_grid* grid);
    void updateLookAndFeel(TcxLookAndFeel* lookAndFeel);
    void updateManager(TdxBarManager* manager);
    void updatePageControl(TcxPageControl* control);
    void updateTabControl(TcxTabControl* control);
    void updateRibbon(TdxRibbon* ribbon);
    void updateCustomButton(KV_custom_button* button);

    void customButtonOnDrawNormal(KV_custom_button* button, TCanvas* canvas);
    void customButtonOnDrawHover(KV_custom_button* button, TCanvas* canvas);
    void customButtonOnDrawDown(KV_custom_button* button, TCanvas* canvas);
    void customButtonDrawArrow(KV_custom_button* button, TCanvas* canvas);

private:
    // The skin's states a look draws a button in: the whole button, and the main part and the
    // arrow part of one with a drop-down part; a horizontal one may show the whole under its parts.
    struct ButtonPartStates {
        int whole;
        int main;
        int arrow;
        bool whole_under_parts;
    };
    void customButtonDrawParts(KV_custom_button* button, TCanvas* canvas, const ButtonPartStates& states);

    int theme();
    TColor host_color(int index);
    // Host colour 1, 2 or 3 for those tags, host colour 0 for any other.
    TColor tag_color(long long tag);

    void* m_plugin_handle;
    TdxCustomRibbonSkin* m_skin{nullptr};
};

}
