// Pictures of the framework's drawn looks compared with reference pictures kept in the tests' data:
// the column button in both states, a column grid's tall header, the column chooser's pictures and
// the caption panel's bar. One comparison notices any pixel a change of look moves.

#include "controls/DrawingHelpers.h"
#include "controls/KV_CaptionPanel.h"
#include "controls/KV_column_grid.h"
#include "controls/Tdlg_cols.h"
#include "common/Localization.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/win/Drawing.h"
#include "tests/controls/DefaultGridFonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using test_support::PictureTolerance;
using test_support::WindowTest;

namespace {

std::string reference(const char* name)
{
    return std::string(BRENSO_TEST_DATA_DIR) + "/controls/pictures/" + name;
}

const std::string kOutput = BRENSO_PICTURE_DIR;

// Pictures with text: the fonts' edges may differ a little between renderers, a moved or missing
// line of text may not.
constexpr PictureTolerance kWithText{48, 0.004};

BYTE blue(TColor c) { return GetBValue(COLORREF(ColorToRGB(c))); }

}

TEST(FrameworkPictureTest, ColumnButtonRunsItsGradientDownwardsOrUpwardsWhenPressed)
{
    // Two different gradient colours, and header borders of their own, so a swap shows.
    KV_Colors colors;
    colors.set_colors(2, TColor(0xF0D8B0));  // GradientHi, light
    colors.set_colors(3, TColor(0x703010));  // GradientLo, dark
    colors.set_colors(13, TColor(0x00C000));  // HeaderBorderHi
    colors.set_colors(12, TColor(0x0000C0));  // HeaderBorderLo
    TBitmap picture;
    picture.SetSize(46, 28);
    picture.Canvas()->Brush()->SetColor(clWhite);
    picture.Canvas()->FillRect(TRect(0, 0, 46, 28));
    DrawColumnButton(picture.Canvas(), TRect(0, 0, 20, 28), false, &colors);
    DrawColumnButton(picture.Canvas(), TRect(24, 0, 44, 28), true, &colors);
    EXPECT_TRUE(test_support::matches_reference(picture, reference("column_button.png"), kOutput));

    // Released: light at the top, dark below; pressed: the other way round.
    TCanvas& c = *picture.Canvas();
    EXPECT_EQ(c.Pixels(17, 1), TColor(0xF0D8B0));
    EXPECT_LT(blue(c.Pixels(17, 25)), 0x90);
    EXPECT_EQ(c.Pixels(41, 1), TColor(0x703010));
    EXPECT_GT(blue(c.Pixels(41, 25)), 0xD0);
    // Header borders: the light one at the top and left, the dark one at the bottom and right.
    for (int left : {0, 24}) {
        EXPECT_EQ(c.Pixels(left + 10, 0), TColor(0x00C000)) << left;
        EXPECT_EQ(c.Pixels(left, 14), TColor(0x00C000)) << left;
        EXPECT_EQ(c.Pixels(left + 10, 27), TColor(0x0000C0)) << left;
        EXPECT_EQ(c.Pixels(left + 19, 14), TColor(0x0000C0)) << left;
    }
}

namespace {

const GRID_COLUMN kColumns[] = {
    {"sel", u"", nullptr, 34, false},
    {"name", u"Name", nullptr, 80, false},
    {"mass", u"Mass", nullptr, 60, false},
    {"kind", u"Kind", nullptr, 60, true},
};

class ColumnGridPictureTest : public WindowTest {
protected:
    ColumnGridPictureTest()
    {
        SetLocalizationEvent(nullptr);
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 200, 100);
        m_grid = new KV_column_grid(&m_form);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(0, 0, 200, 100);
        // Pictured without the focus.
        m_grid->SetTabStop(false);
        m_init = INIT_GRID{4, 3, -1, 1, 1, {}, -1, false};
        std::strcpy(m_init.id, "pictured");
        m_grid->init_grid(&m_init, kColumns);
    }

    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
    KV_column_grid* m_grid{nullptr};
    INIT_GRID m_init{};
};

}

TEST_F(ColumnGridPictureTest, CaptionsStandInTheMiddleOfATallHeaderRow)
{
    // The grid sizes its rows to their contents; the application asks for a tall header.
    m_grid->OnDrawCellSetRowHeight = [](TObject*, int row, int& height) {
        if (row == 0)
            height = 52;
    };
    m_form.Show();
    m_grid->UpdateView();
    process_messages();

    TBitmap picture;
    picture.SetSize(m_form.Width(), m_form.Height());
    m_form.PaintTo(picture.Canvas(), 0, 0);
    EXPECT_TRUE(test_support::matches_reference(picture, reference("column_grid_tall_header.png"), kOutput, kWithText));

    // Each caption's ink lies in the middle band of the header, centred across its cell as well.
    auto dark_rows = [&](const TRect& cell) {
        int first = -1, last = -1;
        for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
            for (int x = cell.Left + 1; x < cell.Right - 1; ++x) {
                const COLORREF c = COLORREF(picture.Canvas()->Pixels(x, y));
                if (GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            }
        return std::make_pair(first, last);
    };
    for (int col : {1, 2}) {
        const TRect cell = m_grid->CellRect(col, 0);
        const auto [first, last] = dark_rows(cell);
        ASSERT_GE(first, 0) << col;
        const int middle = (cell.Top + cell.Bottom) / 2;
        EXPECT_LE(std::abs((first + last) / 2 - middle), 2) << col << " ink " << first << "-" << last;
    }
    ASSERT_EQ(m_grid->RowHeights(0), 52);
    m_grid->OnDrawCellSetRowHeight = nullptr;
}

TEST(FrameworkPictureTest, ColumnChooserPicturesOfItsButtonsAndChecks)
{
    SetLocalizationEvent(nullptr);
    TForm form(nullptr, 0);
    auto* grid = new KV_column_grid(&form);
    owned_object<Tdlg_cols> dialog = make_owned<Tdlg_cols>(nullptr, grid);
    // The button pictures in a row, then the four check states.
    TBitmap picture;
    picture.SetSize(3 * 18 + 4 * 15, 18);
    picture.Canvas()->Brush()->SetColor(clFuchsia);
    picture.Canvas()->FillRect(TRect(0, 0, picture.Width(), picture.Height()));
    ASSERT_EQ(dialog->images_cols->Count(), 3);
    ASSERT_EQ(dialog->images_checks->Count(), 4);
    for (int i = 0; i < 3; ++i)
        dialog->images_cols->Draw(picture.Canvas(), i * 18, 1, i);
    for (int i = 0; i < 4; ++i)
        dialog->images_checks->Draw(picture.Canvas(), 54 + i * 15, 2, i);
    EXPECT_TRUE(test_support::matches_reference(picture, reference("column_chooser_images.png"), kOutput));
}

TEST(FrameworkPictureTest, CaptionPanelFramesItsBarAndBody)
{
    TForm form(nullptr, 0);
    form.SetBounds(0, 0, 220, 80);
    form.SetColor(clWhite);
    auto* open = new KV_CaptionPanel(&form);
    open->SetParent(&form);
    open->SetBounds(4, 4, 100, 70);
    open->SetQuickRepaint(false);
    open->SetColor(TColor(0xE0F0E0));
    open->Colors()->set_colors(0, TColor(0x00A000));  // BorderHi
    open->Colors()->set_colors(1, TColor(0xA00000));  // BorderLo
    auto* shut = new KV_CaptionPanel(&form);
    shut->SetParent(&form);
    shut->SetBounds(112, 4, 100, 70);
    shut->set_expanded(false);

    TBitmap picture;
    picture.SetSize(form.Width(), form.Height());
    form.PaintTo(picture.Canvas(), 0, 0);
    EXPECT_TRUE(test_support::matches_reference(picture, reference("caption_panels.png"), kOutput));
}
