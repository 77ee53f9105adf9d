// The column chooser as the user works it: which columns it lists and how, toggling columns by
// their check images, moving and restoring them, the align check box applied on closing, and its
// picture in column_chooser.png.

#include "common/Localization.h"
#include "controls/GridsConfig.h"
#include "controls/KV_Panel.h"
#include "controls/KV_column_grid.h"
#include "controls/KV_custom_button.h"
#include "controls/Tdlg_cols.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "tests/controls/DefaultGridFonts.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using test_support::WindowTest;

namespace {

const GRID_COLUMN kColumns[] = {
    {"sel", u"", nullptr, 30, false},
    {"name", u"Nazwa", u"WWWWWWWW", 0, false},
    {"kind", u"Rodzaj\nelementu", u"WWWWWW", 0, false},
    {"mass", u"Masa", u"0000", 50, false},
    {"note", u"Uwagi", nullptr, 80, true},
    {"tag", u"Znacznik", nullptr, 60, false},
};

using Listed = std::vector<std::pair<UnicodeString, int>>;

class ColumnChooserTest : public WindowTest {
protected:
    ColumnChooserTest()
    {
        SetLocalizationEvent(nullptr);
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 600, 240);
        m_grid = new KV_column_grid(&m_form);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(10, 10, 580, 200);
    }

    // Six columns, 1 the align column, 4 hidden, 3 disabled and 5 an align-marked one.
    void set_up(int columns = 6, int alignColId = 1)
    {
        m_init = INIT_GRID{columns, 5, columns > 1 ? alignColId : -1, columns > 1 ? 1 : 0, 1, {}, -1, false};
        std::strcpy(m_init.id, "chooser");
        m_grid->SetColCount(columns);
        m_grid->init_grid(&m_init, kColumns);
        if (columns == 6) {
            m_grid->Columns->getColumn(3)->Disabled = true;
            m_grid->Columns->getColumn(5)->Align = true;
        }
    }

    // Runs the chooser; `act` works with it while it is open.
    void choose(std::function<void(Tdlg_cols&)> act)
    {
        m_user.answer_modal(mrOk, [act](TCustomForm& form) { act(dynamic_cast<Tdlg_cols&>(form)); });
        m_grid->executeColumnDialog();
    }

    static Listed listed(Tdlg_cols& dialog)
    {
        Listed result;
        for (int i = 0; i < dialog.list->Items()->Count(); ++i) {
            TListItem* item = dialog.list->Items()->Item(i);
            result.emplace_back(item->SubItems()->Strings(0), item->StateIndex());
        }
        return result;
    }

    // The middle of item `index`'s state image.
    static TPoint state_point(Tdlg_cols& dialog, int index)
    {
        const TRect row = dialog.list->Items()->Item(index)->DisplayRect(drBounds);
        const int y = (row.Top + row.Bottom) / 2;
        for (int x = 0; x < row.Right; ++x) {
            if (dialog.list->GetHitTestInfoAt(x, y).Contains(htOnStateIcon))
                return {x + 6, y};
        }
        ADD_FAILURE() << "no state image in item " << index;
        return {};
    }

    // A press on one item's state image and the release on another's.
    static void press_release(Tdlg_cols& dialog, int pressed, int released, TMouseButton button = mbLeft)
    {
        user_input::move_to(*dialog.list, state_point(dialog, pressed));
        user_input::press(button);
        user_input::move_to(*dialog.list, state_point(dialog, released));
        user_input::release(button);
        Application->ProcessMessages();
    }

    std::vector<int> ids() const
    {
        std::vector<int> result;
        for (int p = 0; p < m_grid->ColCount(); ++p)
            result.push_back(m_grid->get_col_id(p));
        return result;
    }

    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
    KV_column_grid* m_grid{nullptr};
    INIT_GRID m_init{};
};

const Listed kSetUpList{{u"Zaznaczenie", 3}, {u"Nazwa", 3},  {u"Rodzaj elementu", 1},
                        {u"Masa", 3},        {u"Uwagi", 0}, {u"Znacznik", 3}};

}

TEST_F(ColumnChooserTest, ListsColumnsGreyedShownOrHiddenAndFitsItsHeight)
{
    set_up();
    m_grid->Colors()->set_colors(KV_Colors::GradientLoSlot, TColor(0x00E0D0C0));
    m_grid->Colors()->set_colors(KV_Colors::BorderLoSlot, TColor(0x00112233));
    m_grid->Colors()->set_colors(KV_Colors::BorderHiSlot, TColor(0x00445566));
    choose([](Tdlg_cols& d) {
        EXPECT_EQ(listed(d), kSetUpList);
        EXPECT_EQ(Tdlg_cols::item_position(d.list->Items()->Item(4)), 4);
        EXPECT_EQ(d.Caption(), UnicodeString(u"Wybierz kolumny"));
        EXPECT_TRUE(d.btn_dolicz->Enabled());
        EXPECT_TRUE(d.btn_dolicz->Checked());
        EXPECT_EQ(d.btn_dolicz->Caption(), UnicodeString(u"Przelicz kolumnę Nazwa"));
        // Shown: item 1 selected, a white list, and room for one item more than there are.
        EXPECT_EQ(d.list->ItemIndex(), 1);
        EXPECT_FALSE(d.list->ParentColor());
        EXPECT_EQ(d.list->Color(), clWhite);
        const int item_height = d.list->Items()->Item(0)->DisplayRect(drBounds).Height();
        EXPECT_EQ(d.ClientHeight(), d.list->HeaderHeight() + item_height * 7 + 33 + 2 * 4 + 26);
        EXPECT_EQ(d.ClientWidth(), 352);
        // The grid's colours reach the dialog and its own panels, not the panels within them.
        EXPECT_EQ(d.Color(), TColor(0x00E0D0C0));
        EXPECT_EQ(d.pnl_down->ColorBorderLo(), TColor(0x00112233));
        EXPECT_EQ(d.pnl_hline->ColorBorderHi(), TColor(0x00445566));
        EXPECT_EQ(d.bar_left->ColorBorderLo(), clBtnShadow);
        // The align check box sits on its own panel under the list, and the list fills the rest
        // of its panel inside the border.
        EXPECT_EQ(d.btn_dolicz->Parent(), d.pnl_check);
        EXPECT_EQ(d.list->BoundsRect(), TRect(4, 4, d.pnl_main->ClientWidth() - 4, d.pnl_check->Top()));
        EXPECT_EQ(d.pnl_check->Top() + d.pnl_check->Height(), d.pnl_main->ClientHeight() - 4);
        EXPECT_EQ(d.btn_ok->BoundsRect(), TRect(32, 0, 122, 25));
        // The panels' places and sizes, and the tags that tell the theme which colour each takes
        // (kAny where none is given).
        constexpr int kAny = -100;
        struct Panel {
            KV_Panel* panel;
            TAlign align;
            int tag, width, height;
        };
        for (const Panel& p : {Panel{d.pnl_down, alBottom, 2, kAny, 33}, Panel{d.pnl_down_buttons, alRight, 2, 124, 25},
                               Panel{d.pnl_top, alRight, 1, 32, kAny}, Panel{d.bar_left, alTop, -1, kAny, 96},
                               Panel{d.pnl_check, alBottom, kAny, kAny, 26}, Panel{d.pnl_hline, alBottom, kAny, kAny, 2},
                               Panel{d.KV_Panel1, alRight, kAny, 2, kAny}}) {
            SCOPED_TRACE(testing::Message() << p.panel->Name());
            EXPECT_EQ(p.panel->Align(), p.align);
            if (p.tag != kAny) {
                EXPECT_EQ(p.panel->Tag(), p.tag);
            }
            if (p.width != kAny) {
                EXPECT_EQ(p.panel->Width(), p.width);
            }
            if (p.height != kAny) {
                EXPECT_EQ(p.panel->Height(), p.height);
            }
        }
        for (KV_custom_button* button : {d.btn_move_up, d.btn_move_down, d.btn_default})
            EXPECT_EQ(std::make_pair(button->Width(), button->Height()), std::make_pair(28, 28)) << button->Name();
        // Up, down and the defaults show pictures 1, 2 and 0 of the dialog's list.
        EXPECT_EQ(d.btn_move_up->ImageIndex(), 1);
        EXPECT_EQ(d.btn_move_down->ImageIndex(), 2);
        EXPECT_EQ(d.btn_default->ImageIndex(), 0);
        // Stacked as one vertical group: the first at its start, the last at its end.
        EXPECT_EQ((std::vector<KV_BUTTON_POS>{d.btn_move_up->Position(), d.btn_move_down->Position(), d.btn_default->Position()}),
                  (std::vector<KV_BUTTON_POS>{BP_LEFT, BP_CENTER, BP_RIGHT}));
        EXPECT_EQ(std::make_pair(d.images_checks->Width(), d.images_checks->Height()), std::make_pair(13, 13));
        // The name column takes what the check column leaves of the list's width (less its
        // inner frame).
        EXPECT_NEAR(d.list->Columns()->Items(1)->Width(), d.list->ClientWidth() - 25, 2);
        // The check column keeps its 25 pixels, however its edge is dragged.
        TListColumn* check = d.list->Columns()->Items(0);
        for (int dragged : {10, 40}) {
            check->SetWidth(dragged);
            EXPECT_EQ(check->Width(), 25) << dragged;
        }
    });

    // A column that is not Visible is not listed at all.
    m_grid->Columns->getColumn(2)->setVisible(false);
    choose([](Tdlg_cols& d) {
        Listed expected = kSetUpList;
        expected.erase(expected.begin() + 2);
        EXPECT_EQ(listed(d), expected);
    });
}

// As designed, before its grid fills it in: the captions the grid later names a column in.
TEST_F(ColumnChooserTest, TheDialogAsDesignedBeforeItsGridFillsItIn)
{
    Tdlg_cols dialog(nullptr, m_grid);
    EXPECT_EQ(dialog.Caption(), UnicodeString(u"Wybierz kolumny"));
    EXPECT_EQ(dialog.btn_dolicz->Caption(), UnicodeString(u"Doliczaj kolumnę"));
    // The form: its size, border icons, colour, least size, font and place.
    EXPECT_EQ(std::make_pair(dialog.ClientWidth(), dialog.ClientHeight()), std::make_pair(352, 332));
    EXPECT_TRUE(dialog.BorderIcons() == TBorderIcons{biSystemMenu});
    EXPECT_EQ(dialog.Color(), clBtnFace);
    EXPECT_EQ(std::make_pair(dialog.Constraints()->MinWidth, dialog.Constraints()->MinHeight), std::make_pair(240, 212));
    EXPECT_EQ(dialog.Font()->Name(), UnicodeString(u"Tahoma"));
    EXPECT_EQ(dialog.Font()->Height(), -11);
    EXPECT_EQ(dialog.Position(), poMainFormCenter);
    // Its close button answers Enter and Escape alike and closes with result 1.
    EXPECT_TRUE(dialog.btn_ok->Default());
    EXPECT_TRUE(dialog.btn_ok->Cancel());
    EXPECT_EQ(dialog.btn_ok->ModalResult(), 1);
    // The list: a read-only report of whole rows with check images, and no header clicks.
    TListView& list = *dialog.list;
    EXPECT_EQ(list.ViewStyle(), vsReport);
    EXPECT_TRUE(list.ReadOnly());
    EXPECT_TRUE(list.RowSelect());
    EXPECT_TRUE(list.DoubleBuffered());
    EXPECT_FALSE(list.ColumnClick());
    EXPECT_EQ(list.StateImages(), dialog.images_checks);
    ASSERT_EQ(list.Columns()->Count(), 2);
    TListColumn* check = list.Columns()->Items(0);
    EXPECT_EQ((std::vector<int>{check->Width(), check->MinWidth(), check->MaxWidth()}), (std::vector<int>{25, 25, 25}));
    EXPECT_TRUE(list.Columns()->Items(1)->AutoSize());
    // The panels' borders and separator lines, and the bar that shows no hints.
    EXPECT_EQ((std::vector<int>{dialog.pnl_down->BorderWidth(), dialog.pnl_main->BorderWidth(), dialog.bar_left->BorderWidth()}),
              (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(dialog.pnl_hline->BevelOuter(), bvLowered);
    EXPECT_EQ(dialog.KV_Panel1->BevelOuter(), bvLowered);
    EXPECT_NE(dialog.pnl_main->BevelOuter(), bvLowered);
    EXPECT_FALSE(dialog.bar_left->ShowHint());
    for (KV_custom_button* button : {dialog.btn_move_up, dialog.btn_move_down, dialog.btn_default})
        EXPECT_FALSE(button->ShowHint()) << button->Name();
}

TEST_F(ColumnChooserTest, StateImageReleaseOnThePressedToggleableItemShowsOrHidesItsColumn)
{
    set_up();
    choose([this](Tdlg_cols& d) {
        press_release(d, 0, 0);  // column id 0
        press_release(d, 1, 1);  // the align column
        press_release(d, 3, 3);  // disabled
        press_release(d, 5, 5);  // align-marked
        EXPECT_EQ(listed(d), kSetUpList);

        press_release(d, 4, 4);
        EXPECT_EQ(d.list->Items()->Item(4)->StateIndex(), 1);
        EXPECT_FALSE(m_grid->getColHidden(4));
        press_release(d, 2, 2);
        EXPECT_EQ(d.list->Items()->Item(2)->StateIndex(), 0);
        EXPECT_TRUE(m_grid->getColHidden(2));

        // Released on another item, or with the other button: nothing changes.
        press_release(d, 2, 4);
        press_release(d, 2, 2, mbRight);
        EXPECT_EQ(d.list->Items()->Item(2)->StateIndex(), 0);
        EXPECT_EQ(d.list->Items()->Item(4)->StateIndex(), 1);
        EXPECT_TRUE(m_grid->getColHidden(2));
        EXPECT_EQ(d.pressedItem(), nullptr);

        // The other button pressed while the left is held ends the press: its release changes nothing.
        user_input::move_to(*d.list, state_point(d, 2));
        user_input::press(mbLeft);
        user_input::press(mbRight);
        user_input::release(mbLeft);
        user_input::release(mbRight);
        Application->ProcessMessages();
        EXPECT_EQ(d.list->Items()->Item(2)->StateIndex(), 0);
        EXPECT_TRUE(m_grid->getColHidden(2));
    });
}

// Only a first column without a caption is listed under the selection's name; any other keeps
// its own caption, even an empty one.
TEST_F(ColumnChooserTest, OnlyAnUnnamedFirstColumnIsListedAsTheSelection)
{
    set_up();
    m_grid->Columns->getColumn(4)->Caption = u"";
    choose([](Tdlg_cols& d) {
        const Listed items = listed(d);
        ASSERT_EQ(items.size(), 6u);
        EXPECT_EQ(items[0].first, UnicodeString(u"Zaznaczenie"));
        EXPECT_EQ(items[4].first, UnicodeString(u""));
    });
}

TEST_F(ColumnChooserTest, MovingSkipsTheFirstItemAndExchangesListedColumnsThenDefaultsReturn)
{
    set_up();
    m_grid->Columns->getColumn(3)->setVisible(false);
    choose([this](Tdlg_cols& d) {
        d.list->SetItemIndex(1);
        d.btn_move_up->Click();  // nothing goes above the first item
        EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        d.list->SetItemIndex(0);
        d.btn_move_down->Click();
        d.list->SetItemIndex(4);
        d.btn_move_down->Click();
        EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

        // Item 3 stands for position 4 and item 2 for position 2: not neighbours in the grid.
        // Each column takes its width along, the hidden one staying hidden.
        const int kindWidth = m_grid->ColWidths(m_grid->get_col_nr(2));
        ASSERT_GT(kindWidth, 0);
        ASSERT_TRUE(m_grid->getColHidden(4));
        d.list->SetItemIndex(3);
        d.btn_move_up->Click();
        EXPECT_EQ(ids(), (std::vector<int>{0, 1, 4, 3, 2, 5}));
        EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(2)), kindWidth);
        EXPECT_TRUE(m_grid->getColHidden(4));
        EXPECT_EQ(d.list->ItemIndex(), 2);
        EXPECT_EQ(listed(d), (Listed{{u"Zaznaczenie", 3}, {u"Nazwa", 3}, {u"Uwagi", 0}, {u"Rodzaj elementu", 1}, {u"Znacznik", 3}}));
        d.btn_move_down->Click();
        EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        // The second listed column goes up into the first place below the selection item.
        d.list->SetItemIndex(2);
        d.btn_move_up->Click();
        EXPECT_EQ(ids(), (std::vector<int>{0, 2, 1, 3, 4, 5}));
        EXPECT_EQ(d.list->ItemIndex(), 1);
        d.btn_move_down->Click();
        EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        d.list->SetItemIndex(3);

        d.btn_move_down->Click();
        press_release(d, 2, 2);
        EXPECT_TRUE(m_grid->getColHidden(2));
        d.btn_default->Click();
        EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_FALSE(m_grid->getColHidden(2));
        EXPECT_TRUE(m_grid->getColHidden(4));
        EXPECT_EQ(listed(d), (Listed{{u"Zaznaczenie", 3}, {u"Nazwa", 3}, {u"Rodzaj elementu", 1}, {u"Uwagi", 0}, {u"Znacznik", 3}}));
    });
}

TEST_F(ColumnChooserTest, AlignCheckBoxCountsOnlyAfterClosing)
{
    set_up();
    int closed = 0;
    m_grid->OnColumnDialogClose = [&](TObject*) { ++closed; };
    choose([this](Tdlg_cols& d) {
        d.btn_dolicz->SetChecked(false);
        EXPECT_EQ(m_grid->getAlignColId(), 1);
    });
    EXPECT_EQ(m_grid->getAlignColId(), -1);
    EXPECT_EQ(closed, 1);

    choose([](Tdlg_cols& d) {
        EXPECT_FALSE(d.btn_dolicz->Checked());
        d.btn_dolicz->SetChecked(true);
    });
    EXPECT_EQ(m_grid->getAlignColId(), 1);
    EXPECT_EQ(m_grid->AlignColMinWidth(), m_grid->Columns->getColumn(1)->Width);
    EXPECT_EQ(closed, 2);
}

// The check box names the set-up's align column, the first and the last among them; with every
// align-marked column aligning, or an align id past the last column, it speaks of columns.
TEST_F(ColumnChooserTest, AlignCheckBoxNamesTheSetUpsAlignColumn)
{
    struct Case {
        int align;
        const char16_t* caption;
    };
    for (const Case& c : {Case{0, u"Przelicz kolumnę Wybór"}, Case{5, u"Przelicz kolumnę Znacznik"}, Case{-2, u"Przelicz kolumny"},
                          Case{6, u"Przelicz kolumny"}}) {
        set_up(6, c.align);
        m_grid->Columns->getColumn(0)->Caption = u"Wybór";
        choose([&](Tdlg_cols& d) {
            EXPECT_TRUE(d.btn_dolicz->Enabled()) << c.align;
            EXPECT_EQ(d.btn_dolicz->Caption(), UnicodeString(c.caption)) << c.align;
        });
    }
    // Checked for an align id past the last column, closing aligns nothing.
    set_up(6, 6);
    const int minWidth = m_grid->AlignColMinWidth();
    choose([](Tdlg_cols& d) { d.btn_dolicz->SetChecked(true); });
    EXPECT_EQ(m_grid->getAlignColId(), -1);
    EXPECT_EQ(m_grid->AlignColMinWidth(), minWidth);
}

// The check box counts only for the set-up's align column: while the set-up has none, an align
// column the application chose itself survives the dialog, checked box or not.
TEST_F(ColumnChooserTest, WithoutASetUpAlignColumnTheCheckBoxLeavesTheGridsOwn)
{
    set_up(6, -1);
    m_grid->setAlignColId(3);
    choose([](Tdlg_cols& d) {
        EXPECT_FALSE(d.btn_dolicz->Enabled());
        EXPECT_TRUE(d.btn_dolicz->Checked());
    });
    EXPECT_EQ(m_grid->getAlignColId(), 3);
}

// What the user changed in the list is stored in the layout store once the dialog closes.
TEST_F(ColumnChooserTest, ClosingStoresTheLayoutTheUserLeft)
{
    test_support::TemporaryFolder folder;
    std::unique_ptr<config::GridsConfig, TObjectFree> store(
        make_object<config::GridsConfig>(UTF8ToString((folder.path() / "grids.xml").string())));
    KV_column_grid::GridsConfig = store.get();
    set_up(6, -1);
    const bool storedBefore = store->Grids()->FindGridConfig(u"chooser") != nullptr;
    choose([](Tdlg_cols& d) { press_release(d, 2, 2); });
    KV_column_grid::GridsConfig = nullptr;
    EXPECT_FALSE(storedBefore);
    const config::Grid* entry = store->Grids()->FindGridConfig(u"chooser");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->findColumnById("kind")->Hidden());
}

TEST_F(ColumnChooserTest, OneItemListSelectsNothingAndMovesNothing)
{
    set_up(1);
    choose([](Tdlg_cols& d) {
        EXPECT_EQ(listed(d), (Listed{{u"Zaznaczenie", 3}}));
        EXPECT_EQ(d.list->ItemIndex(), -1);
        EXPECT_FALSE(d.btn_dolicz->Enabled());
        EXPECT_EQ(d.btn_dolicz->Caption(), UnicodeString(u"Przelicz kolumny"));
        d.btn_move_down->Click();
        d.btn_move_up->Click();
        EXPECT_EQ(d.list->Items()->Count(), 1);
    });
}

TEST_F(ColumnChooserTest, ItsTextsComeFromTheLibraryTextsByKey)
{
    SetLocalizationEvent([](const char* key) -> const char16_t* {
        static const std::map<std::string, const char16_t*> texts{
            {"grid.choose_columns", u"Choose"}, {"common.close", u"Close"},          {"common.name", u"Name"},
            {"grid.move_up", u"Up"},            {"grid.move_down", u"Down"},         {"grid.get_defaults", u"Defaults"}};
        const auto found = texts.find(key);
        return found != texts.end() ? found->second : u"?";
    });
    set_up();
    choose([](Tdlg_cols& dialog) {
        EXPECT_EQ(dialog.Caption(), UnicodeString(u"Choose"));
        EXPECT_EQ(dialog.btn_ok->Caption(), UnicodeString(u"Close"));
        EXPECT_EQ(dialog.list->Columns()->Items(1)->Caption(), UnicodeString(u"Name"));
        EXPECT_EQ(dialog.btn_move_up->Hint(), UnicodeString(u"Up"));
        EXPECT_EQ(dialog.btn_move_down->Hint(), UnicodeString(u"Down"));
        EXPECT_EQ(dialog.btn_default->Hint(), UnicodeString(u"Defaults"));
    });
    SetLocalizationEvent(nullptr);
}

TEST_F(ColumnChooserTest, HeaderMenuOpensItAndItsPictureIsWritten)
{
    set_up();
    m_form.Show();
    const std::string path = std::string(BRENSO_PICTURE_DIR) + "/column_chooser.png";
    std::filesystem::remove(path);
    m_user.answer_popup(UnicodeString(u"Wybierz kolumny"));
    m_user.answer_modal(mrOk, [&](TCustomForm& form) {
        auto& d = dynamic_cast<Tdlg_cols&>(form);
        d.list->SetFocus();
        EXPECT_TRUE(save_window_png(d, path));

        // A column that cannot be switched is listed in grey, the others in black.
        TBitmap image;
        image.SetSize(d.Width(), d.Height());
        d.PaintTo(image.Canvas(), 0, 0);
        auto darkest = [&](int index) {
            const TRect row = d.list->Items()->Item(index)->DisplayRect(drBounds);
            int least = 0xFF;
            for (int y = row.Top; y < row.Bottom; ++y)
                for (int x = state_point(d, index).X + 8; x < row.Right; ++x) {
                    const TPoint p = d.list->ClientToScreen(TPoint{x, y});
                    const COLORREF c = COLORREF(image.Canvas()->Pixels(p.X - d.Left(), p.Y - d.Top()));
                    least = std::min({least, int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))});
                }
            return least;
        };
        ASSERT_EQ(listed(d), (Listed{{u"Zaznaczenie", 3}, {u"Nazwa", 3}, {u"Rodzaj elementu", 1}, {u"Masa", 3},
                                     {u"Uwagi", 0}, {u"Znacznik", 3}}));
        for (int index : {1, 3, 5}) {
            if (index == d.list->ItemIndex())
                continue;
            EXPECT_GE(darkest(index), 0x70) << index;
            EXPECT_LE(darkest(index), 0xA0) << index;
        }
        for (int index : {2, 4}) {
            if (index == d.list->ItemIndex())
                continue;
            EXPECT_LT(darkest(index), 0x40) << index;
        }
    });
    m_grid->popupGridMenu();
    EXPECT_TRUE(std::filesystem::exists(path));
}
