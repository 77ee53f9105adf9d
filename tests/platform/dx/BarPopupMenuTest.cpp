// Bar popup menus answered by the scripted user: links, sub-menus, latching buttons that keep the
// menu open, and links that go with their items. Also the colour combo's list and dialog.

#include "platform/dx/TcxColorComboBox.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/dx/TdxBarManager.h"
#include "platform/dx/TdxRibbon.h"
#include "platform/testing/WindowTest.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class BarPopupMenuTest : public test_support::WindowTest {
protected:
    template <typename Item>
    Item* add(const char16_t* caption, TdxBarItemLinks* links)
    {
        // The manager owns the item and the menu only links to it. The click handler keeps the
        // caption's pointer, not a copy, so callers must pass text that outlives the item, such as
        // a literal.
        auto* item = new Item(&m_manager);
        item->SetCaption(caption);
        links->Add(item);
        item->OnClick = [this, caption](TObject*) { m_clicks += std::u16string(caption) + u";"; };
        return item;
    }

    // Makes a button that stays down when clicked. As it does not close the menu, one popup can
    // take several clicks in a row, which the latching test relies on.
    TdxBarButton* latch(const char16_t* caption, int group, bool allUp)
    {
        auto* button = add<TdxBarButton>(caption, m_menu.ItemLinks());
        button->SetButtonStyle(bsChecked);
        button->SetGroupIndex(group);
        button->SetAllowAllUp(allUp);
        button->SetCloseSubMenuOnClick(false);
        return button;
    }

    // The manager is declared before the menu and so destroyed after it: the items outlive the
    // menu's own links to them.
    TdxBarManager m_manager{nullptr};
    TdxRibbonPopupMenu m_menu{nullptr};
    std::u16string m_clicks;
};

TEST_F(BarPopupMenuTest, PlainEntryClosesTheMenuAndSubMenusAreReached)
{
    add<TdxBarButton>(u"Export", m_menu.ItemLinks());
    auto* sub = add<TdxBarSubItem>(u"Presets", m_menu.ItemLinks());
    add<TdxBarButton>(u"Length", sub->ItemLinks());
    m_menu.ItemLinks()->Items(1)->SetBeginGroup(true);
    int popped = 0, closed = 0;
    m_menu.OnPopup = [&](TObject*) { ++popped; };
    m_menu.OnCloseUp = [&](TObject*) { ++closed; };

    // The answers are a path through one popup: "Presets" opens the sub-menu and "Length" is
    // picked inside it. Opening the sub-menu fires its OnClick too, hence "Presets;Length;" in the
    // clicks.
    m_user.answer_bar_popup({u"Presets", u"Length"});
    m_menu.PopupEx(5, 7, -40, 0, false, nullptr, false, nullptr);
    m_user.answer_bar_popup({u"Export", u"Length"});  // the second click comes too late
    // "Export" closes the menu, so "Length" is left unanswered and the scripted user reports a
    // test failure. The macro expects that failure and would itself fail without it; the click on
    // "Export" still counts.
    EXPECT_NONFATAL_FAILURE(m_menu.Popup(1, 1), "closed before \"Length\"");

    EXPECT_EQ(m_clicks, u"Presets;Length;Export;");
    EXPECT_EQ(popped, 2);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(m_menu.IsShowing());
    // The first popup's question keeps the position it was asked at, here the first argument of
    // PopupEx.
    EXPECT_EQ(m_user.questions().at(0).at.X, 5);
    EXPECT_FALSE(m_menu.ClickItem(m_menu.ItemLinks()->Items(0)));  // not showing: no click
}

TEST_F(BarPopupMenuTest, CheckedButtonsLatchInGroupsAndKeepTheMenuOpen)
{
    // Three kinds of latch: group 0 toggles alone, group 1 allows one button down or none, and
    // group 2 must keep one down once it has one.
    auto* reverse = latch(u"Reverse", 0, false);
    auto* before = latch(u"Before", 1, true);
    auto* after = latch(u"After", 1, true);
    auto* radioA = latch(u"A", 2, false);
    auto* radioB = latch(u"B", 2, false);
    radioA->SetDown(true);

    // Step by step: Reverse goes down, Before goes down, After goes down and releases Before, B
    // releases A, and the second B changes nothing. Each click still fires OnClick, even the one
    // without effect.
    m_user.answer_bar_popup({u"Reverse", u"Before", u"After", u"B", u"B"});
    m_menu.Popup(0, 0);
    EXPECT_TRUE(reverse->Down());
    EXPECT_FALSE(before->Down());
    EXPECT_TRUE(after->Down());
    EXPECT_FALSE(radioA->Down());
    EXPECT_TRUE(radioB->Down());  // a group without all-up cannot be released
    EXPECT_EQ(m_clicks, u"Reverse;Before;After;B;B;");

    // Both buttons are down from the first popup, so the same clicks now release them.
    m_user.answer_bar_popup({u"After", u"Reverse"});
    m_menu.Popup(0, 0);
    EXPECT_FALSE(after->Down());  // all up allowed
    EXPECT_FALSE(reverse->Down());
    // The rule also holds for code: setting Down to false cannot release the only button down in a
    // group without all-up.
    radioB->SetDown(false);
    EXPECT_TRUE(radioB->Down());
}

TEST_F(BarPopupMenuTest, LinksKeepTheirIdsAndGoWithTheirItems)
{
    TdxBarItemLinks& links = *m_menu.ItemLinks();
    auto* a = add<TdxBarButton>(u"a", &links);
    auto* b = add<TdxBarButton>(u"b", &links);
    add<TdxBarSeparator>(u"-", &links);
    // Links a, b and the separator have the IDs 0, 1 and 2. Removing the first moves b to index 0,
    // but its ID stays 1: an index is a position, an ID belongs to the link.
    links.Delete(0);
    EXPECT_EQ(links.Items(0)->Index(), 0);
    EXPECT_EQ(links.Items(0)->ID(), 1);
    EXPECT_EQ(links.FindByItem(a), nullptr);
    // Freeing the item takes its link out of the menu as well, so only the separator's link, with
    // ID 2, is left.
    delete b;
    ASSERT_EQ(links.Count(), 1);
    EXPECT_EQ(links.Items(0)->ID(), 2);
    links.Delete(5);  // outside: nothing
    links.Clear();
    EXPECT_EQ(links.Count(), 0);
    // Three items were made and b was deleted; removing links by Delete or Clear frees no item.
    EXPECT_EQ(m_manager.ComponentCount(), 2);  // the items stay
}

TEST_F(BarPopupMenuTest, RibbonIsLetGoWhenFreed)
{
    auto ribbon = std::make_unique<TdxRibbon>(nullptr);
    m_menu.SetRibbon(ribbon.get());
    EXPECT_EQ(m_menu.Ribbon(), ribbon.get());
    // The menu does not own the ribbon. It has to drop its pointer when the ribbon goes, or
    // Ribbon() would return a freed object.
    ribbon.reset();
    EXPECT_EQ(m_menu.Ribbon(), nullptr);
}

TEST_F(BarPopupMenuTest, ColorComboPicksCustomColoursAndFromTheDialog)
{
    TcxColorComboBox combo(nullptr);
    combo.AddCustomColor(TColor(0x0000FF));
    combo.AddCustomColor(TColor(0x036CFC));
    std::string changes;
    combo.OnChange = [&](TObject*) { changes += std::to_string(combo.ColorValue()) + ";"; };

    // Custom colours are numbered from 0 in the order they were added, so 1 is the second and 2 is
    // already outside.
    EXPECT_TRUE(combo.SelectCustomColor(1));
    EXPECT_FALSE(combo.SelectCustomColor(2));
    EXPECT_TRUE(combo.SelectCustomColor(1));  // same colour: no change event
    EXPECT_FALSE(combo.ShowColorDialog());    // not offered: no dialog asked
    combo.SetAllowSelectColor(true);
    // No colour stands for a cancelled dialog: the call returns false and the box keeps its
    // colour.
    m_user.answer_color(std::nullopt);
    EXPECT_FALSE(combo.ShowColorDialog());
    m_user.answer_color(TColor(0x123456));
    EXPECT_TRUE(combo.ShowColorDialog());
    EXPECT_EQ(combo.ColorValue(), TColor(0x123456));
    // The dialog opens on the box's colour: OK without a choice keeps it.
    m_user.answer_dialog_as_offered();
    EXPECT_TRUE(combo.ShowColorDialog());
    EXPECT_EQ(combo.ColorValue(), TColor(0x123456));
    // Only two calls changed the colour: the first pick of custom colour 1 and the dialog's
    // 0x123456. The repeated pick, the cancelled dialog and the one accepted unchanged add
    // nothing, though two of these return true.
    EXPECT_EQ(changes, std::to_string(0x036CFC) + ";" + std::to_string(0x123456) + ";");
}

}
