// The looks of the library's drawn controls compared whole with reference pictures kept in
// tests/data/controls/pictures: a strip of tabs in both orientations, a group box beside a label
// group, markup texts, and a standard grid whose cells show every state a cell can be drawn in.
// A differing picture is written beside the test program with a map of the differing pixels;
// scripts/renew_pictures renews the references after a change of look that is meant.

#include "controls/DrawHTML.h"
#include "controls/DrawingHelpers.h"
#include "controls/KV_GroupBox.h"
#include "controls/KV_TabSet.h"
#include "controls/KV_label_group.h"
#include "controls/KV_standard_grid.h"
#include "tests/controls/DrawnControlsFixtures.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/UserInput.h"
#include "tests/controls/DefaultGridFonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using test_support::MarkupPanel;
using test_support::WindowTest;
using test_support::shapes;

namespace {

// Glyphs are anti-aliased: a few of their edge pixels may come out a little differently, nothing
// else may.
constexpr test_support::PictureTolerance kTextTolerance{24, 0.0002};

// A bare file name becomes a path under the test data directory: "markup.png" gives
// BRENSO_TEST_DATA_DIR followed by /controls/pictures/markup.png. The std::string comes first so
// that the parts after it are joined by its operator+.
std::string reference(const char* name)
{
    return std::string(BRENSO_TEST_DATA_DIR) + "/controls/pictures/" + name;
}

// Sizes the bitmap to the control on every call, so one bitmap can serve controls of different
// sizes in turn. The reference returned is the caller's own bitmap, not a copy: a picture has to
// be compared before the next call paints over it.
TBitmap& paint_into(TBitmap& picture, TControl& control)
{
    picture.SetSize(control.Width(), control.Height());
    control.PaintTo(picture.Canvas(), 0, 0);
    return picture;
}

// Gives each test a fresh shown form without a border, to which the test adds the controls it
// paints. The order of the members matters: the font metrics and the grid fonts are built before
// the form and destroyed after it, so they are there for as long as the form and the controls it
// owns.
class ControlLooksPictureTest : public WindowTest {
protected:
    ControlLooksPictureTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 320, 240);
        m_form.SetColor(clBtnFace);
        m_form.Show();
    }

    test_support::FixedFontMetrics m_fixed;
    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
};

}

TEST_F(ControlLooksPictureTest, TabStripsInBothOrientations)
{
    auto images = shapes(12, {TColor(0x2080F0), TColor(0x30A030)});
    auto strip = [&](TabsOrientation orientation, int top) {
        auto* tabs = new KV_TabSet(&m_form);
        tabs->SetParent(&m_form);
        tabs->Font()->SetHeight(-10);
        tabs->HandleNeeded();
        tabs->setOrientation(orientation);
        tabs->setImageList(images.get());
        tabs->SetAlign(alNone);
        // Only the place and the width are chosen here. The height is the one the control has by
        // now, with font, handle, orientation and images set. The alignment is taken off first,
        // since an aligned control gets its bounds from its parent.
        tabs->SetBounds(0, top, 220, tabs->Height());
        tabs->Tabs()->Add(u"Plan");
        tabs->Tabs()->Add(u"Loads", 1);
        tabs->Tabs()->Add(u"Hidden");
        tabs->Tabs()->Add(u"Trucks", 0);
        // A hidden tab still counts in the indices: Plan is 0, Loads 1, Hidden 2 and Trucks 3,
        // though only three tabs belong in the picture.
        tabs->Tabs()->getTab(2)->setVisible(false);
        tabs->setSelectedIndex(1);
        tabs->recalcAndRefresh();
        return tabs;
    };
    KV_TabSet* bottom = strip(toBottom, 0);
    KV_TabSet* top = strip(toTop, 40);
    // The pointer over the last tab of the upper strip gives it the hover look; tabs are hit
    // where they were last drawn.
    TBitmap picture;
    // This picture is not compared. It is painted only to give the tabs their places, which the
    // next line reads through Rect().
    paint_into(picture, *top);
    // Four pixels inside the left edge of Trucks, which is tab 3 because the hidden tab before it
    // is counted.
    user_input::move_to(*top, {top->Tabs()->getTab(3)->Rect().Left + 4, 12});
    process_messages();
    // Stops the test here if the pointer missed the tab; otherwise the miss would show only as a
    // picture that differs.
    ASSERT_TRUE(top->Tabs()->getTab(3)->isHovered());

    // The first strip is painted and compared in full before the second one reuses the bitmap. A
    // difference here does not stop the test, so both strips are compared in one run.
    EXPECT_TRUE(test_support::matches_reference(paint_into(picture, *bottom), reference("tabs_bottom.png"),
                                                BRENSO_PICTURE_DIR, kTextTolerance));
    EXPECT_TRUE(test_support::matches_reference(paint_into(picture, *top), reference("tabs_top_hovered.png"),
                                                BRENSO_PICTURE_DIR, kTextTolerance));
}

TEST_F(ControlLooksPictureTest, GroupBoxAndLabelGroup)
{
    // The panel puts both groups in one picture, so their distance from each other is compared
    // too. Its bevel and caption are removed because they would be drawn into that picture.
    auto* holder = new TPanel(&m_form);
    holder->SetParent(&m_form);
    holder->SetBevelOuter(bvNone);
    holder->SetCaption(u"");
    holder->SetBounds(0, 0, 240, 170);

    auto* route = new KV_GroupBox(&m_form);
    route->SetParent(holder);
    route->SetBounds(6, 4, 226, 44);
    route->SetCaption(u"Route");
    auto* stops = new TLabel(&m_form);
    stops->SetParent(route);
    // Relative to the group box, not to the panel: the label starts at 6 + 12 = 18 across and 4 +
    // 18 = 22 down in the picture.
    stops->SetBounds(12, 18, 196, 16);
    stops->SetCaption(u"Yard 2 to site north");

    auto* transport = new KV_label_group(&m_form);
    transport->SetParent(holder);
    // The group box above ends at 4 + 44 = 48, which leaves a gap of 6 pixels.
    transport->SetBounds(6, 54, 226, 100);
    transport->SetCaption(u"Transport TR-104");
    transport->SetAutoSize(true);
    const char16_t* values[][2] = {
        {u"Truck", u"Flatbed 40 t"}, {u"Loads", u"12"}, {u"Internal", u"not shown"}, {u"Mass", u"18 450 kg"},
    };
    for (const auto& [title, text] : values) {
        LabelItem* item = transport->Labels()->Add();
        item->setTitle(title);
        item->setText(text);
    }
    // Item 2 is the Internal line. It is hidden only after all four were added, and neither its
    // title nor its text belongs in the picture.
    transport->Labels()->getItem(2)->setVisible(false);
    process_messages();

    TBitmap picture;
    EXPECT_TRUE(test_support::matches_reference(paint_into(picture, *holder), reference("group_boxes.png"),
                                                BRENSO_PICTURE_DIR, kTextTolerance));
}

TEST_F(ControlLooksPictureTest, MarkupTexts)
{
    auto* html = new MarkupPanel(&m_form);
    html->SetParent(&m_form);
    html->SetBounds(0, 0, 210, 200);
    html->SetColor(clWhite);
    // The second text gives its colours in three forms: in double quotes, in single quotes and
    // without quotes. The last one opens two paragraphs and closes neither.
    html->texts = {
        u"<b>Bold</b>, <i>italic</i> and <u>underlined words across gaps</u>.",
        u"<font color=\"#C00000\">Red</font>, <font color='#008000'>green</font> and <font color=#0000FF>blue</font>.",
        u"Marks: <hl>done</hl> <sl>chosen</sl> <mk>late</mk>",
        u"H<sub>2</sub>O and m<sup>3</sup> in <strong>one</strong> line.",
        u"<p>A wrapped paragraph of several words that runs on over the width.<p>And a second one.",
    };
    process_messages();

    TBitmap picture;
    EXPECT_TRUE(test_support::matches_reference(paint_into(picture, *html), reference("markup.png"), BRENSO_PICTURE_DIR,
                                                kTextTolerance));
}

TEST_F(ControlLooksPictureTest, GridCellsInEveryState)
{
    auto* grid = new KV_standard_grid(&m_form);
    grid->setFontTable(m_fonts.table);
    grid->setTextElemTable(default_text_elem);
    grid->SetParent(&m_form);
    grid->SetBounds(0, 0, 300, 170);
    grid->SetColCount(4);
    grid->SetRowCount(6);
    // The widths add up to 40 + 3 * 80 = 280 of the grid's 300 pixels.
    for (int col = 0; col < 4; ++col)
        grid->SetColWidths(col, col == 0 ? 40 : 80);
    grid->setSortColNumber(1);
    grid->setSortColType(sctUp);
    grid->UseChecksOptions = TChecksOptions{ucDrawCheck};

    // What OnCellData sets for each cell.
    std::map<std::pair<int, int>, std::function<void(GridCellData&)>> cells = {
        {{1, 0}, [](GridCellData& c) { c.text = u"Name"; }},
        {{2, 0}, [](GridCellData& c) { c.text = u"Mass"; c.backColor = TColor(0xC0E0FF); }},
        {{3, 0}, [](GridCellData& c) { c.text = u"Note"; c.cellType = gctFixedReversed; }},
        {{1, 1}, [](GridCellData& c) { c.text = u"Plain"; c.subText = u"below"; }},
        {{2, 1}, [](GridCellData& c) { c.text = u"1 234,5"; c.AddTextFlag(DT_RIGHT); }},
        {{3, 1}, [](GridCellData& c) { c.text = u"Bold"; c.AddStateFlag(GCS_BOLD); }},
        {{1, 2}, [](GridCellData& c) { c.text = u"Error"; c.AddStateFlag(GCS_ERROR); }},
        {{2, 2}, [](GridCellData& c) { c.text = u"http://x.pl"; c.CheckIsTextLink(); }},
        {{3, 2}, [](GridCellData& c) { c.text = u"Off"; c.DisableEditor(); }},
        {{1, 3}, [](GridCellData& c) { c.text = u"Group"; c.cellType = gctFixed; }},
        {{2, 3}, [](GridCellData& c) { c.text = u"Framed"; c.borderColor = TColor(0x0000FF); }},
        {{3, 3}, [](GridCellData& c) { c.text = u"Struck"; c.AddStateFlag(GCS_STRIKEOUT | GCS_ITALIC); }},
        {{1, 4}, [](GridCellData& c) { c.text = u"Current"; }},
        {{2, 4}, [](GridCellData& c) { c.text = u"Tinted"; c.textColor = TColor(0x008000); c.backColor = TColor(0xE0FFE0); }},
        {{3, 4}, [](GridCellData& c) { c.text = u"Marked"; c.AddStateFlag(GCS_HIGHLIGHTED); }},
        {{1, 5}, [](GridCellData& c) { c.text = u"Selected"; c.AddStateFlag(GCS_SELECTED); }},
        {{2, 5}, [](GridCellData& c) { c.text = u"No lines"; c.RemoveDrawFlag(GCD_BOTTOM_LINE | GCD_RIGHT_LINE); }},
    };
    // The map's key is column first, then row. A cell without an entry, such as those of column 0
    // or the last cell of row 5, stays as the grid prepared it. The lookup uses find because
    // operator[] would insert an empty function, and calling that throws.
    grid->OnCellData = [&cells](TObject*, GridCellData& c) {
        if (auto found = cells.find({c.col, c.row}); found != cells.end())
            found->second(c);
    };
    grid->UpdateView();
    grid->checkRow(3, true);
    // Column 1 of row 4 is the cell with the text Current. The checked row is another one, row 3,
    // so the two states are seen apart.
    grid->SetCol(1);
    grid->SetRow(4);
    // The grid can take the focus because the fixture has already shown the form.
    grid->SetFocus();
    process_messages();

    TBitmap picture;
    EXPECT_TRUE(test_support::matches_reference(paint_into(picture, *grid), reference("grid_cells.png"), BRENSO_PICTURE_DIR,
                                                kTextTolerance));
}
