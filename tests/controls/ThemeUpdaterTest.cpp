// The theme updater: host colours by tag, the controls it reaches and styles by exact class,
// skin names and ribbon skins per theme, the button painters' skin calls, and its painters and
// skin going away with it.

#include "tests/controls/plugin_base/VclPluginFixture.h"

#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_splitter.h"
#include "controls/KV_tree_grid.h"
#include "controls/Tdlg_cols.h"
#include "controls/UpdateDesign.h"
#include "controls/VclKvWindow.h"
#include "platform/dx/TcxPageControl.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/dx/TdxBarManager.h"
#include "platform/dx/TdxCustomRibbonSkin.h"
#include "platform/dx/TdxRibbon.h"
#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

using vcl_kv::UpdateDesign;

namespace {

// Adds nothing but the inherited constructors, so its look and behaviour are those of KV_Panel.
// When the updater treats it differently from a KV_Panel, only its exact class can be the reason.
class PanelSubclass : public KV_Panel {
public:
    using KV_Panel::KV_Panel;
};

// The counterpart of PanelSubclass for plug-in panes: it also changes nothing, yet the pane test
// expects it to be styled. A class derived from vcl_kv::Window therefore still counts as a pane,
// while one derived from KV_Panel does not count as a panel.
class PaneSubclass : public vcl_kv::Window {
public:
    using vcl_kv::Window::Window;
};

// Host colour i is 0x0100 + i, so each one tells where it came from.
TColor host(int index) { return TColor(0x0100 + index); }

// Fixture for the updater tests. Each test starts with the marked host colours in place, builds
// controls on m_form, and calls updateForm itself, since creating a control or changing the theme
// here does not include that call. The library's text element table is shared by the whole
// process, so it is saved before and restored after each test.
class ThemeUpdaterTest : public test_support::VclPluginFixture {
protected:
    void SetUp() override
    {
        VclPluginFixture::SetUp();
        set_host_colours();
        std::copy(std::begin(KV_standard_grid::DefaultTextElemTable), std::end(KV_standard_grid::DefaultTextElemTable),
                  std::begin(m_saved_elems));
    }

    void TearDown() override
    {
        // Put back before the base fixture is torn down. Without this, a test that writes to the
        // table, as the one with grey data cells does, would change the starting colours of grids
        // in later tests.
        std::copy(std::begin(m_saved_elems), std::end(m_saved_elems), std::begin(KV_standard_grid::DefaultTextElemTable));
        VclPluginFixture::TearDown();
    }

    // Follows the static pointer on each call instead of keeping a reference. Unloading the
    // plug-in sets that pointer to null, so this must not be called after on_plugin_unload.
    UpdateDesign& updater() { return *vcl_kv::Window::updateDesign; }

    void set_host_colours()
    {
        // Covers every index below kColorCount, so a wrong index in the updater shows up as a
        // wrong value. Index 12, for example, becomes 0x010C, and a control showing 0x0105 took
        // colour 5.
        for (int i = 0; i < talmera::Appearance::kColorCount; ++i)
            m_viewer.appearance().set_gui_color(i, static_cast<std::uint32_t>(host(i)));
    }

    // A new theme brings its own palette; the test's colours are put back over it.
    void set_theme(int theme)
    {
        // The order matters: the theme is set first, because it would overwrite the test's
        // colours, and the updater is told last, when both theme and colours are final. Controls
        // are then restyled by the caller's own updateForm.
        m_viewer.appearance().set_theme(theme);
        set_host_colours();
        updater().skinChanged();
    }

    // Creates a control that m_form owns, whatever its parent is. Owner and parent are separate in
    // the VCL: the parent decides where updateForm meets the control, the owner frees it. A test
    // may still delete it earlier, which takes it off the form's list.
    template <typename Control>
    Control* add(TWinControl* parent)
    {
        auto* control = new Control(&m_form);
        control->SetParent(parent);
        return control;
    }

    TForm m_form{nullptr, 0};
    TEXT_ELEM m_saved_elems[kDefaultTextElemCount];
};

}

TEST_F(ThemeUpdaterTest, TagsPickHostColours)
{
    // Tags 1 to 3 pick the host colour of the same number. The last three rows show that a tag
    // without a meaning of its own, 0 included, falls back to host colour 0: tag 7 gives 0x0100,
    // not 0x0107.
    struct Case {
        int tag;
        TColor expected;
    };
    // -1 follows the parent instead; -2 keeps the design colour.
    const Case cases[] = {{1, host(1)}, {2, host(2)}, {3, host(3)}, {-1, clFuchsia}, {-2, clFuchsia},
                          {7, host(0)}, {4, host(0)}, {0, host(0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each case gets a new panel and deletes it at the end, so no colour or ParentColor flag
        // carries over. Fuchsia is no host colour, so finding it afterwards means the updater did
        // not assign one.
        auto* panel = add<KV_Panel>(&m_form);
        panel->SetColor(clFuchsia);
        panel->SetTag(c.tag);
        panel->SetCaption(u"");
        panel->SetBounds(0, 0, 40, 40);
        updater().updateForm(&m_form);
        EXPECT_EQ(panel->Color(), c.expected);
        EXPECT_EQ(panel->ParentColor(), c.tag == -1);
        // What the user sees: the face in the form's colour when it follows the parent.
        TBitmap painted;
        painted.SetSize(40, 40);
        panel->PaintTo(painted.Canvas(), 0, 0);
        // The middle of the 40 by 40 face lies clear of the borders, and the empty caption leaves
        // no ink there. For tag -1 this check is needed besides Color(), which still answers
        // fuchsia although the panel paints in the form's colour.
        EXPECT_EQ(painted.Canvas()->Pixels(20, 20), c.tag == -1 ? m_form.Color() : c.expected);
        delete panel;
    }
    // The form passed to updateForm obeys its own Tag as well, not just the controls on it: tag 2
    // gives 0x0102.
    m_form.SetTag(2);
    updater().updateForm(&m_form);
    EXPECT_EQ(m_form.Color(), host(2));
}

TEST_F(ThemeUpdaterTest, ColumnDialogsButtonBarTakesTheColourOfItsSidePanel)
{
    Tdlg_cols dialog(nullptr, nullptr);
    updater().updateForm(&dialog);
    EXPECT_EQ(dialog.pnl_top->Color(), host(1));
    // With ParentColor on, the bar's own Color says nothing about what is seen, so the test paints
    // the bar and reads a pixel four rows above its bottom edge.
    EXPECT_TRUE(dialog.bar_left->ParentColor());
    // Below its three buttons the bar shows the side panel's face.
    TBitmap painted;
    painted.SetSize(dialog.bar_left->Width(), dialog.bar_left->Height());
    dialog.bar_left->PaintTo(painted.Canvas(), 0, 0);
    EXPECT_EQ(painted.Canvas()->Pixels(dialog.bar_left->Width() / 2, dialog.bar_left->Height() - 4), host(1));
    EXPECT_EQ(dialog.pnl_down->Color(), host(2));
}

TEST_F(ThemeUpdaterTest, PanelBordersFollowTheTheme)
{
    auto* panel = add<KV_Panel>(&m_form);
    updater().updateForm(&m_form);
    // The Hi border depends on the theme: host colour 0 at the start and 4 under theme 1. The
    // splitters differ here, as theirs stays at 0 in every theme tested.
    EXPECT_EQ(panel->ColorBorderHi(), host(0));
    EXPECT_EQ(panel->ColorBorderLo(), host(5));
    set_theme(1);
    updater().updateForm(&m_form);
    EXPECT_EQ(panel->ColorBorderHi(), host(4));
}

TEST_F(ThemeUpdaterTest, GridInsidePanelInsideGroupBoxIsReachedButAPanelSubclassIsNoPanel)
{
    auto* box = add<TGroupBox>(&m_form);
    auto* panel = add<KV_Panel>(box);
    auto* grid = add<KV_tree_grid>(panel);
    // Tag 1 would turn a plain KV_Panel to host colour 1. The subclass keeps its fuchsia, yet the
    // grid inside it is themed, so a control that is not styled itself is still searched for
    // children.
    auto* sub = add<PanelSubclass>(&m_form);
    sub->SetTag(1);
    sub->SetColor(clFuchsia);
    auto* inner = add<KV_tree_grid>(sub);
    updater().updateForm(&m_form);
    EXPECT_EQ(grid->Colors()->BorderHi(), host(4));
    EXPECT_EQ(inner->Colors()->BorderHi(), host(4));
    EXPECT_EQ(sub->Color(), clFuchsia);
    EXPECT_NE(sub->ColorBorderLo(), host(5));
}

TEST_F(ThemeUpdaterTest, AnEmbeddedPluginPaneIsStyledAsAFormAndAnyOtherFormOnlyWalked)
{
    // Both are windowed controls; only the plug-in pane takes a colour by its Tag.
    auto* holder = add<KV_Panel>(&m_form);
    // Tag -2 keeps the holder's design colour, so the holder is only a container here and the two
    // forms inside it are what is compared.
    holder->SetTag(-2);
    owned_object<PaneSubclass> pane = make_owned<PaneSubclass>(m_plugin.get());
    pane->SetParent(holder);
    pane->SetTag(2);
    pane->SetColor(clFuchsia);
    auto* inPane = new KV_Panel(pane.get());
    inPane->SetParent(pane.get());
    inPane->SetTag(3);
    // Same parent, Tag and starting colour as the pane, so only the class differs. Its Tag 2 is
    // ignored, but the panel inside it still takes host colour 1.
    auto* other = new TForm(&m_form, 0);
    other->SetParent(holder);
    other->SetTag(2);
    other->SetColor(clFuchsia);
    auto* inOther = add<KV_Panel>(other);
    inOther->SetTag(1);

    updater().updateForm(&m_form);
    EXPECT_EQ(pane->Color(), host(2));
    EXPECT_EQ(inPane->Color(), host(3));
    EXPECT_EQ(other->Color(), clFuchsia);
    EXPECT_EQ(inOther->Color(), host(1));

    pane->SetTag(7);
    updater().updateForm(&m_form);
    EXPECT_EQ(pane->Color(), host(0));
}

TEST_F(ThemeUpdaterTest, GridTakesItsColourSlotsAndTextElements)
{
    auto* grid = add<KV_tree_grid>(&m_form);
    // Read before the update, because these two slots are expected to come through unchanged and
    // have no host colour to be compared with.
    const TColor error = grid->Colors()->get_colors(KV_Colors::ErrorColorSlot);
    const TColor focused = grid->Colors()->get_colors(KV_Colors::FocusedBorderSlot);
    updater().updateForm(&m_form);
    // Indexed by grid slot, each entry being the host colour that slot should take: slot 2 holds
    // 11, so it must read 0x010B. Entries of -1 are skipped in the loop.
    const int expected[KV_Colors::SlotCount] = {4, 5, 11, 12, 16, 17, 18, 13, 14, 15, -1, 7, 9, 8, -1, 6};
    for (int slot = 0; slot < KV_Colors::SlotCount; ++slot) {
        SCOPED_TRACE(slot);
        if (expected[slot] >= 0) {
            EXPECT_EQ(grid->Colors()->get_colors(slot), host(expected[slot]));
        }
    }
    EXPECT_EQ(grid->Colors()->get_colors(KV_Colors::ErrorColorSlot), error);
    EXPECT_EQ(grid->Colors()->get_colors(KV_Colors::FocusedBorderSlot), focused);
    EXPECT_EQ(grid->m_elems[8].backColor, host(1)) << "disabled cells";
    // Data cells get a fixed white, not a host colour. The backgrounds of disabled cells and the
    // text of header cells do follow the host, through colours 1 and 10.
    EXPECT_EQ(grid->m_elems[9].backColor, TColor(0xFFFFFF)) << "data cells";
    EXPECT_EQ(grid->m_elems[1].textColor, host(10)) << "header cells";
}

// Theming changes three colours of a grid's text elements and nothing else of them, and a later
// colour change of the host reaches the same grid again.
TEST_F(ThemeUpdaterTest, GridTextElementsKeepAllButTheirThreeThemedColours)
{
    // A grid on the library's writable table, whose data cells the application made grey (the
    // fixture puts the table back).
    KV_standard_grid::DefaultTextElemTable[9].backColor = TColor(0xE0E0E0);
    auto* grid = add<KV_tree_grid>(&m_form);
    grid->setTextElemTable(KV_standard_grid::DefaultTextElemTable);
    // A copy taken after the table is assigned and before the first update, so it holds the grey
    // data cells. Both rounds are compared with this starting state, so a change that builds up
    // over repeated updates would show too.
    const std::vector<TEXT_ELEM> before(grid->m_elems, grid->m_elems + kDefaultTextElemCount);
    // The round number goes into the lowest byte: the disabled background is 0x0A0B00 first and
    // 0x0A0B01 next. The second round fails if an already themed grid is passed over.
    for (std::uint32_t round : {0u, 1u}) {
        SCOPED_TRACE(round);
        m_viewer.appearance().set_gui_color(1, 0x0A0B00 + round);
        m_viewer.appearance().set_gui_color(10, 0x0C0D00 + round);
        updater().updateForm(&m_form);
        for (int i = 0; i < kDefaultTextElemCount; ++i) {
            SCOPED_TRACE(i);
            const TEXT_ELEM& now = grid->m_elems[i];
            const TEXT_ELEM& was = before[static_cast<size_t>(i)];
            EXPECT_STREQ(now.name, was.name);
            EXPECT_EQ(now.font, was.font);
            EXPECT_EQ(now.textColor, i == 1 ? TColor(0x0C0D00 + round) : was.textColor);
            // Element 8 follows host colour 1, element 9 must be white although the application
            // had made it 0xE0E0E0, and all others keep the background they had.
            const TColor back = i == 8 ? TColor(0x0A0B00 + round) : i == 9 ? TColor(0xFFFFFF) : was.backColor;
            EXPECT_EQ(now.backColor, back);
        }
    }
}

TEST_F(ThemeUpdaterTest, SplitterBevelsPerTheme)
{
    struct Case {
        int theme;
        TBevelType bevel;
    };
    // Theme 0 gives dots and themes 1 and 2 give stripes. Theme 5 ends with the raised bevel,
    // which is also the one every splitter starts with.
    const Case cases[] = {{0, bvtDots}, {1, bvtStripes}, {2, bvtStripes}, {5, bvtRaised}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        auto* splitter = add<KV_splitter>(&m_form);
        splitter->setBevelType(bvtRaised);
        set_theme(c.theme);
        updater().updateForm(&m_form);
        EXPECT_TRUE(splitter->Beveled());
        EXPECT_EQ(splitter->BevelType(), c.bevel);
        EXPECT_EQ(splitter->Color(), host(1));
        EXPECT_EQ(splitter->ColorBorderHi(), host(0));
        EXPECT_EQ(splitter->ColorBorderLo(), host(5));
        delete splitter;
    }
}

TEST_F(ThemeUpdaterTest, SkinNamesPerThemeAndBarManagersApart)
{
    struct Case {
        int theme;
        const char16_t* skin;
        const char16_t* manager;
    };
    // Bar managers have their own names: theme 2 gives them Office2010Black where the other
    // controls get Office2013DarkGray. Only theme 1 uses one name for both. Theme 9 gets the same
    // names as theme 0.
    const Case cases[] = {{0, u"Office2013White", u"Office2013LightGray"},
                          {1, u"Office2007Blue", u"Office2007Blue"},
                          {2, u"Office2013DarkGray", u"Office2010Black"},
                          {9, u"Office2013White", u"Office2013LightGray"}};
    // These controls are made once, outside the loop, so each theme has to replace the skin name
    // left by the one before. The splitter sits on a tab sheet, one level below the page control,
    // to show that the walk goes down into sheets.
    auto* pages = add<TcxPageControl>(&m_form);
    auto* sheet = new TcxTabSheet(&m_form);
    sheet->SetPageControl(pages);
    auto* onSheet = add<KV_splitter>(sheet);
    auto* tabs = add<TcxTabControl>(&m_form);
    auto* manager = new TdxBarManager(&m_form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        set_theme(c.theme);
        updater().updateForm(&m_form);
        EXPECT_EQ(pages->LookAndFeel()->SkinName(), UnicodeString(c.skin));
        EXPECT_FALSE(pages->LookAndFeel()->NativeStyle());
        EXPECT_EQ(tabs->LookAndFeel()->SkinName(), UnicodeString(c.skin));
        EXPECT_EQ(manager->LookAndFeel()->SkinName(), UnicodeString(c.manager));
        EXPECT_TRUE(manager->LookAndFeel()->NativeStyle()) << "left as it was";
    }
    EXPECT_TRUE(onSheet->Beveled()) << "the sheets' controls are reached";
}

TEST_F(ThemeUpdaterTest, RibbonsOwnTheirSkinOfTheTheme)
{
    auto* ribbon = add<TdxRibbon>(&m_form);
    set_theme(2);
    updater().updateForm(&m_form);
    // An assertion, not an expectation, so that the test stops here if the ribbon has no skin to
    // look at.
    ASSERT_NE(ribbon->ColorScheme()->Skin(), nullptr);
    EXPECT_NE(dynamic_cast<TdxBlackRibbon2010Skin*>(ribbon->ColorScheme()->Skin()), nullptr);
    set_theme(1);
    // The replaced skin is freed; the sanitizer build reports a leak otherwise.
    updater().updateForm(&m_form);
    EXPECT_NE(dynamic_cast<TdxBlueRibbonSkin*>(ribbon->ColorScheme()->Skin()), nullptr);
    // A count of 1 means the ribbon is the skin's only holder, so replacing the skin releases it.
    // The updater's own skin is checked the same way below, which shows that the two do not share
    // one counted object.
    EXPECT_EQ(ribbon->ColorScheme()->Skin()->RefCount(), 1);
    // The updater's own skin for its button painters follows the theme too, held once.
    EXPECT_NE(dynamic_cast<TdxBlueRibbonSkin*>(updater().currentSkin()), nullptr);
    EXPECT_EQ(updater().currentSkin()->RefCount(), 1);
}

TEST_F(ThemeUpdaterTest, CustomButtonsGetTheirDropWidth)
{
    auto* button = add<KV_custom_button>(&m_form);
    // Starts away from the expected value, so that 15 can only come from the updater.
    button->SetDropDownWidth(30);
    updater().updateForm(&m_form);
    EXPECT_EQ(button->DropDownWidth(), 15);
}

namespace {

// Fixture for the updater's button painters. It calls them directly on a bitmap and compares the
// skin calls they record, so the tests check which part is drawn where and in which state, not the
// pixels. updateForm is not called for the button, so its drop width of 15 is set by hand.
class ButtonPainterTest : public ThemeUpdaterTest {
protected:
    void SetUp() override
    {
        ThemeUpdaterTest::SetUp();
        m_button = add<KV_custom_button>(&m_form);
        m_button->SetBounds(0, 0, 60, 22);
        m_button->SetDropDownWidth(15);
        m_picture.SetSize(60, 22);
    }

    // The skin calls of one painter, as "name l,t,r,b state".
    std::vector<std::string> paint(void (UpdateDesign::*painter)(KV_custom_button*, TCanvas*))
    {
        // The skin is fetched anew each time because a theme change replaces it. Its call list is
        // cleared first, or calls from an earlier paint would be counted with this one's.
        TdxCustomRibbonSkin* skin = updater().currentSkin();
        skin->clearCalls();
        (updater().*painter)(m_button, m_picture.Canvas());
        std::vector<std::string> calls;
        for (const TdxSkinCall& c : skin->calls())
            calls.push_back(c.name + " " + std::to_string(c.rect.Left) + "," + std::to_string(c.rect.Top) + "," +
                            std::to_string(c.rect.Right) + "," + std::to_string(c.rect.Bottom) + " " +
                            std::to_string(c.state));
        return calls;
    }

    KV_custom_button* m_button{nullptr};
    TPopupMenu m_menu{nullptr};
    TBitmap m_picture;
};

}

TEST_F(ButtonPainterTest, SplitButtonOfSixtyPixelsPartsAtFortySixWithTheArrowAtFifty)
{
    // With a drop width of 15 the parts meet at 46, which is 60 - 15 + 1, leaving 14 pixels for
    // the arrow part. The arrow is 5 by 4, starts 4 pixels into that part, and has 9 rows above
    // and below it. Under the pointer the whole button is drawn first and the parts over it; the
    // pressed look draws the parts alone.
    m_button->SetPopupMenu(&m_menu);
    EXPECT_EQ(paint(&UpdateDesign::customButtonOnDrawHover),
              (std::vector<std::string>{"DrawSmallButton 0,0,60,22 2", "DrawSmallButtonDropButtonMainPart 0,0,46,22 2",
                                        "DrawSmallButtonDropButtonArrowPart 46,0,60,22 3", "DrawArrowDown 50,9,55,13 3"}));
    EXPECT_EQ(paint(&UpdateDesign::customButtonOnDrawDown),
              (std::vector<std::string>{"DrawSmallButtonDropButtonMainPart 0,0,46,22 4",
                                        "DrawSmallButtonDropButtonArrowPart 46,0,60,22 3", "DrawArrowDown 50,9,55,13 3"}));
    // When the whole button opens the menu there is nothing to split: one button face is drawn,
    // with the arrow at the same place as before.
    m_button->SetWholeBtnDropDown(true);
    EXPECT_EQ(paint(&UpdateDesign::customButtonOnDrawDown),
              (std::vector<std::string>{"DrawSmallButton 0,0,60,22 4", "DrawArrowDown 50,9,55,13 3"}));
}

TEST_F(ButtonPainterTest, VerticalSplitButtonPartsAlongItsHeight)
{
    // Height takes the role of width: 60 high parts at 46 again, and the arrow starts at 50 from
    // the top. The vertical form uses the large button's parts and has no whole-button call before
    // them.
    m_button->SetBounds(0, 0, 40, 60);
    m_button->SetVertical(true);
    m_button->SetPopupMenu(&m_menu);
    EXPECT_EQ(paint(&UpdateDesign::customButtonOnDrawHover),
              (std::vector<std::string>{"DrawLargeButtonDropButtonMainPart 0,0,40,46 2",
                                        "DrawLargeButtonDropButtonArrowPart 0,46,40,60 3", "DrawArrowDown 18,50,23,54 3"}));
}

// The part under the pointer (hot) and the button's down state choose the skin's part states.
TEST_F(ButtonPainterTest, HotAndDownStatesOfASplitButtonsParts)
{
    using Painter = void (UpdateDesign::*)(KV_custom_button*, TCanvas*);
    const Painter hover = &UpdateDesign::customButtonOnDrawHover, pressed = &UpdateDesign::customButtonOnDrawDown;
    struct Case {
        const char* what;
        Painter painter;
        bool vertical, down, hot;
        std::vector<std::string> calls;
    };
    // The rows follow one pattern. Under the pointer the hot part gets 2 and the other 3; pressed,
    // the hot part gets 4 and the other 3. Down overrides the main part with 6 in the hover look,
    // hot or not. The arrow itself is 4 when the drop part is hot and 3 otherwise.
    const Case cases[] = {
        {"hover, hot", hover, false, false, true,
         {"DrawSmallButton 0,0,60,22 2", "DrawSmallButtonDropButtonMainPart 0,0,46,22 3",
          "DrawSmallButtonDropButtonArrowPart 46,0,60,22 2", "DrawArrowDown 50,9,55,13 4"}},
        {"hover, down and hot", hover, false, true, true,
         {"DrawSmallButton 0,0,60,22 6", "DrawSmallButtonDropButtonMainPart 0,0,46,22 6",
          "DrawSmallButtonDropButtonArrowPart 46,0,60,22 2", "DrawArrowDown 50,9,55,13 4"}},
        {"hover, down", hover, false, true, false,
         {"DrawSmallButton 0,0,60,22 6", "DrawSmallButtonDropButtonMainPart 0,0,46,22 6",
          "DrawSmallButtonDropButtonArrowPart 46,0,60,22 3", "DrawArrowDown 50,9,55,13 3"}},
        {"pressed, hot", pressed, false, false, true,
         {"DrawSmallButtonDropButtonMainPart 0,0,46,22 3", "DrawSmallButtonDropButtonArrowPart 46,0,60,22 4",
          "DrawArrowDown 50,9,55,13 4"}},
        {"vertical hover, hot", hover, true, false, true,
         {"DrawLargeButtonDropButtonMainPart 0,0,40,46 3", "DrawLargeButtonDropButtonArrowPart 0,46,40,60 2",
          "DrawArrowDown 18,50,23,54 4"}},
        {"vertical hover, down", hover, true, true, false,
         {"DrawLargeButtonDropButtonMainPart 0,0,40,46 6", "DrawLargeButtonDropButtonArrowPart 0,46,40,60 3",
          "DrawArrowDown 18,50,23,54 3"}},
        {"vertical pressed", pressed, true, false, false,
         {"DrawLargeButtonDropButtonMainPart 0,0,40,46 4", "DrawLargeButtonDropButtonArrowPart 0,46,40,60 3",
          "DrawArrowDown 18,50,23,54 3"}},
        {"vertical pressed, hot", pressed, true, false, true,
         {"DrawLargeButtonDropButtonMainPart 0,0,40,46 3", "DrawLargeButtonDropButtonArrowPart 0,46,40,60 4",
          "DrawArrowDown 18,50,23,54 4"}},
    };
    // The pointer moves below need a visible form, and 100 by 100 holds both the 60 by 22 and the
    // 40 by 60 button.
    m_form.SetBounds(0, 0, 100, 100);
    m_form.Show();
    m_button->SetPopupMenu(&m_menu);
    // The cases switch Down on and off again, so the button is put in a group that may have no
    // button down.
    m_button->SetGroupIndex(1);
    m_button->SetAllowAllUp(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_button->SetVertical(c.vertical);
        m_button->SetBounds(0, 0, c.vertical ? 40 : 60, c.vertical ? 60 : 22);
        m_button->SetDown(c.down);
        // Over the main part first, then onto the drop part when the case wants it hot.
        user_input::move_to(*m_button, {5, 5});
        // Both points lie beyond the division at 46: x 55 in the horizontal button, y 55 in the
        // vertical one.
        if (c.hot)
            user_input::move_to(*m_button, c.vertical ? TPoint(20, 55) : TPoint(55, 5));
        process_messages();
        // The painters depend on this hover state, so the test stops if the pointer did not bring
        // it about, instead of reporting misleading draw calls.
        ASSERT_EQ(m_button->dropDownHovered(), c.hot);
        EXPECT_EQ(paint(c.painter), c.calls);
    }
    m_form.Hide();
}

TEST_F(ButtonPainterTest, NormalFaceForSeparatorsAndDownButtons)
{
    m_button->SetGroupIndex(1);
    m_button->SetDown(true);
    EXPECT_EQ(paint(&UpdateDesign::customButtonOnDrawNormal), (std::vector<std::string>{"DrawLargeButton 0,0,60,22 7"}));
    m_button->SetEnabled(false);
    // A disabled button that is still down shows nothing in its normal look unless
    // DownWhenDisabled is set; then it looks like an enabled one, state 7, and the hover painter
    // draws it as down, 6.
    m_button->SetDownWhenDisabled(false);
    EXPECT_TRUE(paint(&UpdateDesign::customButtonOnDrawNormal).empty());
    m_button->SetDownWhenDisabled(true);
    EXPECT_EQ(paint(&UpdateDesign::customButtonOnDrawNormal), (std::vector<std::string>{"DrawLargeButton 0,0,60,22 7"}));
    EXPECT_EQ(paint(&UpdateDesign::customButtonOnDrawHover), (std::vector<std::string>{"DrawSmallButton 0,0,60,22 6"}));
    // The button is still down, yet only the separator is drawn, so being a separator takes
    // precedence. The line is 4 pixels thick in the middle of 8, from 2 to 6, and the last number
    // is 0 for a horizontal button and 1 for a vertical one.
    m_button->setSeparator(true);
    m_button->SetBounds(0, 0, 8, 22);
    EXPECT_EQ(paint(&UpdateDesign::customButtonOnDrawNormal), (std::vector<std::string>{"DrawItemSeparator 2,0,6,22 0"}));
    m_button->SetVertical(true);
    m_button->SetBounds(0, 0, 22, 8);
    EXPECT_EQ(paint(&UpdateDesign::customButtonOnDrawNormal), (std::vector<std::string>{"DrawItemSeparator 0,2,22,6 1"}));
}

TEST_F(ThemeUpdaterTest, UnloadFreesTheSkinAndTheUpdaterAndClearsItsPainters)
{
    // Checked first so that the empty painters at the end mean they were cleared, not that they
    // had never been set. They are static members shared by every custom button, and would
    // otherwise outlive the updater they call.
    ASSERT_TRUE(static_cast<bool>(KV_custom_button::m_draw_normal));
    m_plugin->on_plugin_unload();
    m_plugin.reset();
    EXPECT_EQ(vcl_kv::Window::updateDesign, nullptr);
    EXPECT_FALSE(static_cast<bool>(KV_custom_button::m_draw_normal));
    EXPECT_FALSE(static_cast<bool>(KV_custom_button::m_draw_hover));
    EXPECT_FALSE(static_cast<bool>(KV_custom_button::m_draw_down));
}

// A button without a menu is one small button with no arrow: hot (2) or hot and down (6) under
// the pointer, pressed (4) while held, and nothing in its normal look unless it is down. With a
// menu that the whole button opens, the arrow joins each look.
TEST_F(ButtonPainterTest, AButtonWithoutAMenuIsOneSmallButtonWithoutAnArrow)
{
    const auto hover = &UpdateDesign::customButtonOnDrawHover, pressed = &UpdateDesign::customButtonOnDrawDown,
               normal = &UpdateDesign::customButtonOnDrawNormal;
    using Calls = std::vector<std::string>;
    EXPECT_EQ(paint(hover), Calls{"DrawSmallButton 0,0,60,22 2"});
    EXPECT_EQ(paint(pressed), Calls{"DrawSmallButton 0,0,60,22 4"});
    EXPECT_EQ(paint(normal), Calls{});
    m_button->SetGroupIndex(1);
    m_button->SetAllowAllUp(true);
    m_button->SetDown(true);
    EXPECT_EQ(paint(hover), Calls{"DrawSmallButton 0,0,60,22 6"});
    // Still 4 with the button down: unlike the hover look, the pressed look does not depend on the
    // down state.
    EXPECT_EQ(paint(pressed), Calls{"DrawSmallButton 0,0,60,22 4"});

    m_button->SetPopupMenu(&m_menu);
    m_button->SetWholeBtnDropDown(true);
    // The extra parentheses are needed once the list has two entries, because the preprocessor
    // would take the comma between them as the start of another macro argument.
    EXPECT_EQ(paint(hover), (Calls{"DrawSmallButton 0,0,60,22 6", "DrawArrowDown 50,9,55,13 3"}));
    EXPECT_EQ(paint(normal), (Calls{"DrawLargeButton 0,0,60,22 7", "DrawArrowDown 50,9,55,13 3"}));
    m_button->SetDown(false);
    EXPECT_EQ(paint(hover), (Calls{"DrawSmallButton 0,0,60,22 2", "DrawArrowDown 50,9,55,13 3"}));
    // Up again, the button has no face in its normal look, but the arrow remains to show that it
    // opens a menu.
    EXPECT_EQ(paint(normal), Calls{"DrawArrowDown 50,9,55,13 3"});
}
