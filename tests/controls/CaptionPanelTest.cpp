// Collapsing and expanding the caption panel by clicks in the bar, with vetoes, after loading,
// and with children hidden beforehand.

#include "controls/KV_CaptionPanel.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMouse.h"

#include <gtest/gtest.h>

namespace {

class TestCaptionPanel : public KV_CaptionPanel {
public:
    using KV_CaptionPanel::KV_CaptionPanel;
    // A click with the pointer at the client point.
    void click_at(int x, int y)
    {
        Mouse->SetCursorPos(ClientToScreen(TPoint{x, y}));
        Click();
    }
};

struct Fixture {
    TForm form{nullptr, 0};
    TestCaptionPanel* panel;
    TPanel* child;
    Fixture()
    {
        form.SetBounds(0, 0, 200, 200);
        panel = new TestCaptionPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(10, 10, 150, 120);
        child = new TPanel(&form);
        child->SetParent(panel);
        child->SetHeight(30);
        child->SetAlign(alTop);
    }
};

}

TEST(CaptionPanelTest, BarClickCollapsesBodyClickOnlyClicks)
{
    Fixture f;
    int clicks = 0;
    f.panel->OnClick = [&](TObject*) { ++clicks; };
    EXPECT_EQ(f.child->BoundsRect(), TRect(1, 23, 149, 53));  // aligned below the bar

    f.panel->click_at(40, 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(f.panel->Expanded());

    f.panel->click_at(40, 5);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(f.panel->Expanded());
    EXPECT_EQ(f.panel->Height(), 23);
    EXPECT_FALSE(f.child->Visible());
    f.panel->SetHeight(5);  // the minimum height holds it at the bar
    EXPECT_EQ(f.panel->Height(), 23);

    f.panel->click_at(40, 5);
    EXPECT_TRUE(f.panel->Expanded());
    EXPECT_EQ(f.panel->Height(), 120);
    EXPECT_TRUE(f.child->Visible());
}

TEST(CaptionPanelTest, VetoesKeepTheState)
{
    Fixture f;
    f.panel->OnCollapse = [](TObject*, bool& allow) { allow = false; };
    f.panel->set_expanded(false);
    EXPECT_TRUE(f.panel->Expanded());
    EXPECT_TRUE(f.child->Visible());
    EXPECT_EQ(f.panel->Height(), 120);

    f.panel->OnCollapse = nullptr;
    f.panel->set_expanded(false);
    f.panel->OnExpand = [](TObject*, bool& allow) { allow = false; };
    f.panel->set_expanded(true);
    EXPECT_FALSE(f.panel->Expanded());
    EXPECT_FALSE(f.child->Visible());
}

TEST(CaptionPanelTest, LoadedCollapsedKeepsTheDesignedHeight)
{
    TForm form(nullptr, 0);
    auto* panel = new TestCaptionPanel(&form);
    panel->SetParent(&form);
    panel->BeginLoading();
    panel->SetBounds(0, 0, 100, 90);
    panel->set_expanded(false);  // stored collapsed: only remembered while loading
    EXPECT_EQ(panel->Height(), 90);
    panel->Loaded();
    EXPECT_FALSE(panel->Expanded());
    EXPECT_EQ(panel->Height(), 23);
    panel->set_expanded(true);
    EXPECT_EQ(panel->Height(), 90);
}

TEST(CaptionPanelTest, AChildHiddenBeforeCollapsingStaysHidden)
{
    Fixture f;
    auto* hidden = new TPanel(&f.form);
    hidden->SetParent(f.panel);
    hidden->SetVisible(false);
    f.panel->set_expanded(false);
    f.panel->set_expanded(true);
    EXPECT_TRUE(f.child->Visible());
    EXPECT_FALSE(hidden->Visible());
}
