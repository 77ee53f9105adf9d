/*
 * Applies the host's current theme to a form's controls and paints the custom buttons with a
 * ribbon skin. Restyling starts at updateForm, which colours the form and walks its child controls
 * recursively, handing each known class to its own update method; theme number and colours are
 * asked from the host at every step. Button painting runs separately: the constructor installs
 * three static painters on KV_custom_button, and these draw with the skin held in m_skin. After a
 * theme change both halves need a call, skinChanged for the painters' skin and updateForm for the
 * controls.
 */
#include "controls/UpdateDesign.h"

#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_splitter.h"
#include "controls/KV_tree_grid.h"
#include "controls/VclKvWindow.h"
#include "host/ViewerApi.h"
#include "platform/dx/TcxPageControl.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/dx/TdxBarManager.h"
#include "platform/dx/TdxCustomRibbonSkin.h"
#include "platform/dx/TdxRibbon.h"

#include <algorithm>
#include <typeinfo>

namespace vcl_kv {

namespace {

// The text elements of the grids' shared table that the host colours reach.
constexpr int kHeaderElement = 1;
// These values index the themed table in updateGrid, so each must stay below
// kDefaultTextElemCount.
constexpr int kDisabledElement = 8;
constexpr int kNormalElement = 9;

// Matches the object's own class only: an object of a class derived from Class gives null, unlike
// with dynamic_cast. The null test has to come first, because typeid on a dereferenced null
// pointer throws.
template <typename Class, typename Object>
Class* exactly(Object* object)
{
    return object != nullptr && typeid(*object) == typeid(Class) ? static_cast<Class*>(object) : nullptr;
}

// The main part and the drop part of a split button.
void split(const TRect& r, int w, bool vertical, TRect& main, TRect& drop)
{
    // Both parts start as the full rectangle, then one edge of each moves to a common border. With
    // r.Right = 100 and w = 15 the border is 86: the main part ends there and the drop part covers
    // 86 to 100.
    main = drop = r;
    if (vertical) {
        main.Bottom = r.Bottom + 1 - w;
        drop.Top = main.Bottom;
    } else {
        main.Right = r.Right + 1 - w;
        drop.Left = main.Right;
    }
}

bool has_menu(KV_custom_button* button) { return button->PopupMenu() != nullptr; }

// The updater whose painters the buttons hold.
UpdateDesign* painters_owner = nullptr;

}

// The painters are static members of KV_custom_button, so they serve the buttons of every form,
// and a later updater replaces those of an earlier one. The plugin handle must be set before
// skinChanged, which asks the host for the theme through it.
UpdateDesign::UpdateDesign(void* pluginHandle) : m_plugin_handle(pluginHandle)
{
    KV_custom_button::m_draw_normal = [this](KV_custom_button* b, TCanvas* c) { customButtonOnDrawNormal(b, c); };
    KV_custom_button::m_draw_hover = [this](KV_custom_button* b, TCanvas* c) { customButtonOnDrawHover(b, c); };
    KV_custom_button::m_draw_down = [this](KV_custom_button* b, TCanvas* c) { customButtonOnDrawDown(b, c); };
    painters_owner = this;
    skinChanged();
}

// Clears the painters only if this updater installed the current ones. If A and then B were
// constructed, destroying A leaves B's painters working; destroying B clears them, and A's do not
// come back.
UpdateDesign::~UpdateDesign()
{
    // The painters capture this updater; a button painted later must not reach it.
    if (painters_owner == this) {
        KV_custom_button::m_draw_normal = nullptr;
        KV_custom_button::m_draw_hover = nullptr;
        KV_custom_button::m_draw_down = nullptr;
        painters_owner = nullptr;
    }
    freeSkin();
}

// Not cached, so a changed host theme takes effect at the next call. In the skin choices below, 1
// and 2 have their own cases and any other value gets the default.
int UpdateDesign::theme() { return viewer::get_gui_theme(m_plugin_handle); }

TColor UpdateDesign::host_color(int index)
{
    return static_cast<TColor>(viewer::get_gui_color(m_plugin_handle, index));
}

// Tags 1 to 3 pick the host colour of the same index; anything else, such as 0, 7 or a negative
// tag, falls back to colour 0.
TColor UpdateDesign::tag_color(long long tag) { return host_color(tag >= 1 && tag <= 3 ? static_cast<int>(tag) : 0); }

// ---- skins ---------------------------------------------------------------------------------------

void UpdateDesign::skinChanged()
{
    TdxCustomRibbonSkin* old = m_skin;
    if (old != nullptr)
        old->Release();
    TdxCustomRibbonSkin* skin = getCurrentRibbonSkin();
    if (old != nullptr && old != skin)
        delete old;
    // The painters read m_skin at each paint, so later button painting uses the new skin without
    // reinstalling them. No control is restyled or repainted here.
    m_skin = skin;
    m_skin->AddRef();
}

void UpdateDesign::freeSkin()
{
    delete m_skin;
    m_skin = nullptr;
}

TdxCustomRibbonSkin* UpdateDesign::getCurrentRibbonSkin()
{
    switch (theme()) {
    case 2:
        return new TdxBlackRibbon2010Skin;
    case 1:
        return new TdxBlueRibbonSkin;
    default:
        return new TdxWhiteRibbon2013Skin;
    }
}

UnicodeString UpdateDesign::getCurrentSkinName()
{
    switch (theme()) {
    case 2:
        return u"Office2013DarkGray";
    case 1:
        return u"Office2007Blue";
    default:
        return u"Office2013White";
    }
}

// Bar managers have their own list of names: it agrees with getCurrentSkinName only for theme 1,
// so a new theme needs a case in both.
UnicodeString UpdateDesign::getCurrentSkinNameForManager()
{
    switch (theme()) {
    case 2:
        return u"Office2010Black";
    case 1:
        return u"Office2007Blue";
    default:
        return u"Office2013LightGray";
    }
}

// ---- restyling ------------------------------------------------------------------------------------

void UpdateDesign::updateForm(TForm* form)
{
    if (form == nullptr)
        return;
    form->SetColor(tag_color(form->Tag()));
    updateChildControls(form);
}

void UpdateDesign::updateChildControls(TWinControl* parent)
{
    if (parent == nullptr)
        return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        // The order of the tests matters. Exact classes with their own update come first, then
        // nested windows, which are coloured by their own tag, and last the general TWinControl
        // branch, which only descends. A class derived from KV_Panel therefore fails the exact
        // test and is not coloured as a panel, though its children are still visited.
        if (auto* panel = exactly<KV_Panel>(child)) {
            updatePanel(panel);
        } else if (auto* splitter = exactly<KV_splitter>(child)) {
            updateSplitter(splitter);
        } else if (auto* grid = exactly<KV_tree_grid>(child)) {
            updateGrid(grid);
        } else if (auto* pages = exactly<TcxPageControl>(child)) {
            updatePageControl(pages);
        } else if (auto* tabs = exactly<TcxTabControl>(child)) {
            updateTabControl(tabs);
        } else if (auto* ribbon = exactly<TdxRibbon>(child)) {
            updateRibbon(ribbon);
        } else if (auto* pane = dynamic_cast<vcl_kv::Window*>(child)) {
            updateForm(pane);
        } else if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
            updateChildControls(windowed);
        } else if (auto* button = exactly<KV_custom_button>(child)) {
            updateCustomButton(button);
        }
    }
    // Bar managers are components, not child controls, so the loop above cannot meet them.
    for (int i = 0; i < parent->ComponentCount(); ++i)
        if (auto* manager = exactly<TdxBarManager>(parent->Components(i)))
            updateManager(manager);
}

void UpdateDesign::updatePanel(KV_Panel* panel)
{
    // Two tags are special here: -1 makes the panel follow its parent's colour, and -2 leaves its
    // colour alone. The other two panel colours and the children are updated whatever the tag.
    const auto tag = static_cast<long long>(panel->Tag());
    if (tag == -1)
        panel->SetParentColor(true);
    else if (tag != -2)
        panel->SetColor(tag_color(tag));
    panel->set_colors(1, host_color(theme() != 0 ? 4 : 0));
    panel->set_colors(0, host_color(5));
    updateChildControls(panel);
}

void UpdateDesign::updateSplitter(KV_splitter* splitter)
{
    splitter->SetBeveled(true);
    // A theme other than 0, 1 or 2 keeps the bevel type the splitter already has.
    const int t = theme();
    if (t == 1 || t == 2)
        splitter->setBevelType(bvtStripes);
    else if (t == 0)
        splitter->setBevelType(bvtDots);
    splitter->SetColor(host_color(1));
    splitter->setColorBorderHi(host_color(0));
    splitter->setColorBorderLo(host_color(5));
}

void UpdateDesign::updateGrid(KV_tree_grid* grid)
{
    // Pairs a grid colour slot with the host colour index that fills it; {13, 8} puts host colour
    // 8 into slot 13.
    static constexpr struct {
        int slot;
        int hostColor;
    } kSlots[] = {{0, 4}, {1, 5}, {13, 8}, {12, 9}, {2, 11}, {3, 12}, {4, 16},
                  {6, 18}, {5, 17}, {7, 13}, {9, 15}, {8, 14}, {11, 7}, {15, 6}};
    for (const auto& s : kSlots)
        grid->Colors()->set_colors(s.slot, host_color(s.hostColor));
    // Grids on the library's own table move to a themed copy of it, shared by them all; a grid
    // with a table of its own keeps it.
    static TEXT_ELEM themed[kDefaultTextElemCount];
    if (grid->m_elems == KV_common_grid::DefElems || grid->m_elems == KV_standard_grid::DefaultTextElemTable ||
        grid->m_elems == themed) {
        // A grid already on the shared table skips the copy and only gets the host colours
        // refreshed. The table is static because grids keep a pointer to it, so a change made here
        // reaches all grids that use it.
        if (grid->m_elems != themed)
            std::copy(grid->m_elems, grid->m_elems + kDefaultTextElemCount, themed);
        themed[kDisabledElement].backColor = host_color(1);
        themed[kNormalElement].backColor = TColor(0xFFFFFF);
        themed[kHeaderElement].textColor = host_color(10);
        grid->setTextElemTable(themed);
    }
    grid->UpdateFrame();
}

void UpdateDesign::updateLookAndFeel(TcxLookAndFeel* lookAndFeel)
{
    // Native style has to be off for the named skin to be used for drawing.
    lookAndFeel->SetNativeStyle(false);
    lookAndFeel->SetSkinName(getCurrentSkinName());
}

void UpdateDesign::updateManager(TdxBarManager* manager)
{
    manager->LookAndFeel()->SetSkinName(getCurrentSkinNameForManager());
}

void UpdateDesign::updatePageControl(TcxPageControl* control)
{
    updateLookAndFeel(control->LookAndFeel());
    // The descent goes through the page list, so pages that are not showing are restyled too.
    for (int i = 0; i < control->PageCount(); ++i)
        updateChildControls(control->Pages(i));
}

void UpdateDesign::updateTabControl(TcxTabControl* control)
{
    updateLookAndFeel(control->LookAndFeel());
    updateChildControls(control);
}

void UpdateDesign::updateRibbon(TdxRibbon* ribbon) { ribbon->ColorScheme()->SetSkin(getCurrentRibbonSkin()); }

// This width is what split and customButtonDrawArrow work from; 15 gives a drop part 14 pixels
// wide.
void UpdateDesign::updateCustomButton(KV_custom_button* button) { button->SetDropDownWidth(15); }

// ---- button painters -----------------------------------------------------------------------------

void UpdateDesign::customButtonOnDrawNormal(KV_custom_button* button, TCanvas* canvas)
{
    if (m_skin == nullptr)
        return;
    TRect r = button->ClientRect();
    const bool vertical = button->Vertical();
    // A separator button draws just its line, shortened by 2 pixels at both ends, and never a
    // pressed state or an arrow.
    if (button->Separator()) {
        if (vertical) {
            r.Top += 2;
            r.Bottom -= 2;
        } else {
            r.Left += 2;
            r.Right -= 2;
        }
        m_skin->DrawItemSeparator(canvas->Handle(), r, vertical);
        return;
    }
    // A button that is not down gets no background here. A disabled one shows its down state only
    // when DownWhenDisabled allows it.
    if (button->Down() && (button->Enabled() || button->DownWhenDisabled()))
        m_skin->DrawLargeButton(canvas->Handle(), r, 7);
    if (has_menu(button))
        customButtonDrawArrow(button, canvas);
}

void UpdateDesign::customButtonOnDrawHover(KV_custom_button* button, TCanvas* canvas)
{
    // With the button not down, the three state numbers are 2, 3, 2 when dropDownHovered() is true
    // and 2, 2, 3 when it is false, so the two parts of a split button look different. When it is
    // down, the first two are both 6.
    const bool down = button->Down(), hot = button->dropDownHovered();
    customButtonDrawParts(button, canvas, {down ? 6 : 2, down ? 6 : hot ? 3 : 2, hot ? 2 : 3, true});
}

void UpdateDesign::customButtonOnDrawDown(KV_custom_button* button, TCanvas* canvas)
{
    const bool hot = button->dropDownHovered();
    customButtonDrawParts(button, canvas, {4, hot ? 3 : 4, hot ? 4 : 3, false});
}

void UpdateDesign::customButtonDrawParts(KV_custom_button* button, TCanvas* canvas, const ButtonPartStates& states)
{
    if (m_skin == nullptr)
        return;
    const TRect r = button->ClientRect();
    HDC dc = canvas->Handle();
    // Without a menu there is neither a split nor an arrow, so the whole face is drawn and the
    // method ends.
    if (!has_menu(button)) {
        m_skin->DrawSmallButton(dc, r, states.whole);
        return;
    }
    if (button->WholeBtnDropDown()) {
        m_skin->DrawSmallButton(dc, r, states.whole);
    } else {
        TRect main, drop;
        split(r, button->DropDownWidth(), button->Vertical(), main, drop);
        if (button->Vertical()) {
            m_skin->DrawLargeButtonDropButtonMainPart(dc, main, states.main);
            m_skin->DrawLargeButtonDropButtonArrowPart(dc, drop, states.arrow);
        } else {
            // Only the horizontal layout draws the whole face beneath the parts, and it must come
            // first or it would cover them.
            if (states.whole_under_parts)
                m_skin->DrawSmallButton(dc, r, states.whole);
            m_skin->DrawSmallButtonDropButtonMainPart(dc, main, states.main);
            m_skin->DrawSmallButtonDropButtonArrowPart(dc, drop, states.arrow);
        }
    }
    customButtonDrawArrow(button, canvas);
}

void UpdateDesign::customButtonDrawArrow(KV_custom_button* button, TCanvas* canvas)
{
    if (m_skin == nullptr)
        return;
    const TRect r = button->ClientRect();
    const int w = button->DropDownWidth();
    TRect arrow;
    if (button->Vertical()) {
        // Centres a 5 by 4 arrow in the drop part, using the width directly instead of calling
        // split. In the horizontal case, r.Right = 100 and w = 15 give Left = (200 - 15 - 5) / 2 =
        // 90, so the arrow spans 90 to 95 within the drop part's 86 to 100.
        arrow.Top = (2 * r.Bottom - w - 4) / 2;
        arrow.Left = (r.Left + r.Right - 4) / 2;
    } else {
        arrow.Left = (2 * r.Right - w - 5) / 2;
        arrow.Top = (r.Top + r.Bottom - 3) / 2;
    }
    arrow.Right = arrow.Left + 5;
    arrow.Bottom = arrow.Top + 4;
    m_skin->DrawArrowDown(canvas->Handle(), arrow, button->dropDownHovered() ? 4 : 3);
}

}
