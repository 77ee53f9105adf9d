// The value-group animation: its frames over a Parameter's groups, seeking, playing with its
// pacing and stopping, as host calls on the virtual clock.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/controls/PlayerControlsChecks.h"

#include "controls/KV_custom_button.h"
#include "parameters/Group.h"
#include "parameters/Parameter.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/TTrackBar.h"
#include "parameter_ui/Tfrm_animation.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class ValueGroupAnimationTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model();
        m_parameter.name = u"Phase";
    }

    Group& add_group(const char16_t* name, std::vector<std::uint64_t> ids, bool uncategorized = false)
    {
        auto group = std::make_unique<Group>(controller().pluginHandle);
        group->name = name;
        group->uncategorized = uncategorized;
        group->setObjects(ids);
        return *m_parameter.groups.push_back(std::move(group));
    }

    // G1 {11, 12, 21}, G2 {40, 41}, and the uncategorized group {22}.
    void three_groups()
    {
        add_group(u"G1", {11});
        add_group(u"G2", {40});
        add_group(u"U", {22}, true);
    }

    // The frame contents applied since the last look: "reset" for frame 0, else the ids shown.
    std::string applied()
    {
        std::string text;
        const std::string all = std::to_string(controller().allObjectsId);
        for (const talmera::HostCall& call : m_viewer.calls().calls()) {
            if (call.name == "set_object_visible" && call.args[0] == all)
                text += (text.empty() ? "" : " ") + std::string("reset");
            else if (call.name == "set_object_visible")
                text += (text.empty() ? "" : " ") + call.args[0];
        }
        m_viewer.calls().clear();
        return text;
    }

    Parameter m_parameter;
};

}

TEST_F(ValueGroupAnimationTest, FramesAreTheResetAndEachGroupBeforeTheUncategorizedOne)
{
    add_group(u"G1", {11, 12, 21});
    add_group(u"G2", {40, 41});
    add_group(u"U", {22}, true);
    Tfrm_animation player(&controller(), &m_parameter);
    EXPECT_EQ(player.player().getFramesCount(), 3u);
    EXPECT_EQ(player.player().totalTime, 1);
    EXPECT_EQ(player.Caption(), u"Animation - Phase");
    // Nothing is shown before the first seek or play.
    EXPECT_EQ(applied(), "");
    player.update();
    EXPECT_EQ(player.trackbar->Max(), 2);
    EXPECT_TRUE(player.trackbar->Enabled());
}

TEST_F(ValueGroupAnimationTest, PlayAppliesTheResetTwiceThenTheGroupsAtAPace)
{
    three_groups();
    Tfrm_animation player(&controller(), &m_parameter);
    m_viewer.calls().clear();
    const std::uint64_t start = GetTickCount64();
    player.btn_playClick(nullptr);
    EXPECT_EQ(applied(), "reset reset 11 40");
    // One second over three frames: a third after each frame but the last.
    EXPECT_EQ(GetTickCount64(), start + 2 * 333);
    EXPECT_EQ(player.player().getCurrentFrameIndex(), 2u);
    EXPECT_FALSE(player.player().isPlaying());
    EXPECT_EQ(player.trackbar->Position(), 2);
}

TEST_F(ValueGroupAnimationTest, TrackBarStepsForwardReplaysBackAndIgnoresTheSamePosition)
{
    three_groups();
    Tfrm_animation player(&controller(), &m_parameter);
    player.update();
    player.trackbar->SetPosition(1);
    m_viewer.calls().clear();
    player.trackbar->SetPosition(2);
    EXPECT_EQ(applied(), "40");
    player.trackbar->SetPosition(1);
    EXPECT_EQ(applied(), "reset 11");
    player.trackbarChange(player.trackbar);
    EXPECT_EQ(applied(), "");
    player.btn_endClick(nullptr);
    EXPECT_EQ(applied(), "40");
    player.btn_startClick(nullptr);
    EXPECT_EQ(applied(), "reset");
}

TEST_F(ValueGroupAnimationTest, AnEmptyGroupTakesNoFrameAndTheLaterGroupKeepsItsOwn)
{
    add_group(u"G1", {11});
    add_group(u"E", {});
    add_group(u"G2", {40});
    add_group(u"U", {22}, true);
    add_group(u"after", {41});
    Tfrm_animation player(&controller(), &m_parameter);
    EXPECT_EQ(player.player().getFramesCount(), 3u);
    player.btn_endClick(nullptr);
    EXPECT_EQ(applied(), "reset 11 40");
}

TEST_F(ValueGroupAnimationTest, WithoutGroupsOnlyTheResetIsPlayed)
{
    add_group(u"U", {22}, true);
    add_group(u"after", {41});
    Tfrm_animation player(&controller(), &m_parameter);
    player.update();
    EXPECT_EQ(player.player().getFramesCount(), 1u);
    EXPECT_TRUE(player.btn_play->Enabled());
    EXPECT_FALSE(player.trackbar->Enabled());
    player.btn_playClick(nullptr);
    EXPECT_EQ(applied(), "reset reset");
}

// The player as built, before it first shows the player's state: the row of picture buttons
// without captions, the track bar and the time field, in one picture; and the time field's range,
// which no picture shows.
TEST_F(ValueGroupAnimationTest, PlayerWindowAsBuilt)
{
    three_groups();
    Tfrm_animation player(&controller(), &m_parameter);
    test_support::expect_player_controls_as_built(player);
    EXPECT_TRUE(test_support::window_matches_reference(
        player, std::string(BRENSO_TEST_DATA_DIR) + "/parameter_ui/pictures/value_group_animation.png",
        BRENSO_PICTURE_DIR, {48, 0.0005}));
}

TEST_F(ValueGroupAnimationTest, AStopEndsTheRunAfterTheFrameInProgress)
{
    add_group(u"G1", {11});
    add_group(u"G2", {12});
    add_group(u"G3", {40});
    add_group(u"G4", {41});
    Tfrm_animation player(&controller(), &m_parameter);
    player.player().totalTime = 5;
    // Frames come every second; the stop arrives between the second group and the third.
    TTimer timer(nullptr);
    timer.SetInterval(1500);
    timer.OnTimer = [&](TObject*) {
        timer.SetEnabled(false);
        player.btn_playClick(nullptr);
    };
    m_viewer.calls().clear();
    player.btn_playClick(nullptr);
    EXPECT_EQ(applied(), "reset reset 11 12");
    EXPECT_EQ(player.player().getCurrentFrameIndex(), 2u);
    EXPECT_EQ(player.trackbar->Position(), 2);
    EXPECT_FALSE(player.player().isPlaying());
}
