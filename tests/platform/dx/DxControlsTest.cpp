#include "platform/dx/DxLibrary.h"
#include "platform/dx/TcxTabControl.h"

#include <gtest/gtest.h>

TEST(DxControlsTest, StartUpsAndShutDownsPairUp)
{
    int before = dx_initialize_count();
    dxInitialize();
    dxInitialize();
    dxFinalize();
    EXPECT_EQ(dx_initialize_count(), before + 1);
    dxFinalize();
    dxFinalize();  // one too many does not go below zero
    EXPECT_EQ(dx_initialize_count(), before > 0 ? before - 1 : 0);
}

TEST(DxControlsTest, TabIndexFollowsTheTabList)
{
    TcxTabControl tabs(nullptr);
    EXPECT_EQ(tabs.TabIndex(), -1);
    tabs.Tabs()->Add(u"tab.first");
    tabs.Tabs()->Add(u"tab.second");
    EXPECT_EQ(tabs.TabIndex(), 0);
    tabs.SetTabIndex(1);
    tabs.Tabs()->Delete(1);
    EXPECT_EQ(tabs.TabIndex(), 0);
    tabs.Tabs()->Clear();
    EXPECT_EQ(tabs.TabIndex(), -1);
}
