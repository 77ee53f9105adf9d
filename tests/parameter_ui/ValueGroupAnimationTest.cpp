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
#include "parameter_ui/Animation.h"
#include "parameter_ui/Tfrm_animation.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The tests pass m_parameter straight to the player window and read the result from the host calls
// that m_viewer records.
class ValueGroupAnimationTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model();
        m_parameter.name = u"Phase";
    }

    // Groups keep the order of the calls, and the new group belongs to m_parameter; the returned
    // reference is valid only while it stays there. Nothing moves an uncategorized group to the
    // end, so a test can add others behind it.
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
        // One object per group makes each group's frame a single id in the text of applied().
        add_group(u"G1", {11});
        add_group(u"G2", {40});
        add_group(u"U", {22}, true);
    }

    // The frame contents applied since the last look: "reset" for frame 0, else the ids shown.
    std::string applied()
    {
        std::string text;
        // Recorded arguments are text, so the id that stands for all objects is compared as text
        // too.
        const std::string all = std::to_string(controller().allObjectsId);
        for (const talmera::HostCall& call : m_viewer.calls().calls()) {
            if (call.name == "set_object_visible" && call.args[0] == all)
                text += (text.empty() ? "" : " ") + std::string("reset");
            else if (call.name == "set_object_visible")
                text += (text.empty() ? "" : " ") + call.args[0];
        }
        // Emptying the record is what makes the next look start fresh. A test that also wants
        // other calls, such as set_object_active, must read them before it calls applied().
        m_viewer.calls().clear();
        return text;
    }

    // As a fixture member it outlives the Tfrm_animation locals that hold a pointer to it.
    Parameter m_parameter;
};

// A frame that writes its index into the log when applied.
class LoggedFrame : public Frame {
public:
    LoggedFrame(std::string& log, int index, bool key) : m_log(log), m_index(index), m_key(key) {}
    void apply() override { m_log += (m_log.empty() ? "" : " ") + std::to_string(m_index); }
    bool isKeyframe() const override { return m_key; }

private:
    // The frames of one player share this string, so it shows the order in which they were applied
    // across the whole player.
    std::string& m_log;
    int m_index;
    bool m_key;
};

// Adds nothing to the base step, so the KeyFramePlayerTest cases see Animation's own seeking,
// without a window or a host.
class PlainPlayer : public Animation {
public:
    void playFrame() override { Animation::playFrame(); }
};

// Frames 0 to 4, 'K' marking a key frame: a seek from one frame to another applies these frames.
struct SeekCase {
    const char* keys;
    std::uint64_t from;
    std::uint64_t to;
    const char* applied;
};

// A forward seek starts at the frame after the current one, or at the last key frame up to the
// target if that is later: with "-K-K-", 0 to 4 skips 1 and 2 and applies "3 4", while 3 to 4
// applies only "4". A seek back or to the same frame starts at that key frame, or at 0 when there
// is none. A target past the end is cut to the last frame, so 9 becomes 4.
const SeekCase kSeeks[] = {
    {"-----", 1, 2, "2"},
    {"-----", 3, 1, "0 1"},
    {"-----", 2, 2, "0 1 2"},
    {"-K---", 3, 1, "1"},
    {"-K---", 4, 2, "1 2"},
    {"-K-K-", 0, 3, "3"},
    {"-K-K-", 0, 4, "3 4"},
    {"-K-K-", 3, 4, "4"},
    {"K----", 4, 2, "0 1 2"},
    {"--K--", 0, 9, "2 3 4"},
};

}

TEST(KeyFramePlayerTest, SeekReplaysFromTheLastKeyFrameUpToTheTarget)
{
    for (const SeekCase& c : kSeeks) {
        SCOPED_TRACE(std::string(c.keys) + " " + std::to_string(c.from) + " -> " + std::to_string(c.to));
        std::string log;
        PlainPlayer player;
        for (int i = 0; c.keys[i] != '\0'; ++i)
            player.frames.push_back(std::make_unique<LoggedFrame>(log, i, c.keys[i] == 'K'));
        player.setFrameNr(c.from);
        // The first seek only brings the player to the starting frame; what it applied must not
        // count.
        log.clear();
        player.setFrameNr(c.to);
        EXPECT_EQ(log, c.applied);
        EXPECT_EQ(player.getCurrentFrameIndex(), std::min<std::uint64_t>(c.to, 4));
    }
}

TEST(KeyFramePlayerTest, KeyFrameBeforeCountsFromOneAndOnlyInsideTheFrames)
{
    std::string log;
    PlainPlayer player;
    // Without frames there is no last index to cut the target to, and the index has to stay 0.
    player.setFrameNr(3);
    EXPECT_EQ(player.getCurrentFrameIndex(), 0u) << "without frames";
    for (int i = 0; i < 5; ++i)
        player.frames.push_back(std::make_unique<LoggedFrame>(log, i, i == 0 || i == 1 || i == 4));
    // The frame asked about counts itself, so 4 answers 4, while 3 goes back past 2 to 1. Index 5
    // is outside the five frames and gives 0, although frame 4 before it is a key frame.
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 4}, {5, 0}};
    for (const auto& [n, key] : cases)
        EXPECT_EQ(player.getKeyframeBefore(n), key) << n;
    // Looking up a key frame must not apply any frame.
    EXPECT_EQ(log, "");
}

TEST_F(ValueGroupAnimationTest, FramesAreTheResetAndEachGroupBeforeTheUncategorizedOne)
{
    add_group(u"G1", {11, 12, 21});
    add_group(u"G2", {40, 41});
    add_group(u"U", {22}, true);
    Tfrm_animation player(&controller(), &m_parameter);
    // The reset, G1 and G2 make three; the uncategorized group gets no frame.
    EXPECT_EQ(player.player().getFramesCount(), 3u);
    EXPECT_EQ(player.player().totalTime, 1u);
    EXPECT_EQ(player.Caption(), u"Animation - Phase");
    // Nothing is shown before the first seek or play.
    EXPECT_EQ(applied(), "");
    player.update();
    // Positions are frame indices, so three frames end at 2.
    EXPECT_EQ(player.trackbar->Max(), 2);
    EXPECT_TRUE(player.trackbar->Enabled());
}

TEST_F(ValueGroupAnimationTest, PlayAppliesTheResetTwiceThenTheGroupsAtAPace)
{
    three_groups();
    Tfrm_animation player(&controller(), &m_parameter);
    m_viewer.calls().clear();
    const std::uint64_t start = GetTickCount64();
    // The click returns only when the run is over, which is why the results can be read right
    // after it.
    player.btn_playClick(nullptr);
    // Each group's objects are made active before they are shown.
    const auto active = m_viewer.calls().calls_named("set_object_active");
    // An assertion that ends the test, because the next lines index both entries.
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].to_string(), "set_object_active(11, true, true)");
    EXPECT_EQ(active[1].to_string(), "set_object_active(40, true, true)");
    // The host's flag is true at every call, the resets' too.
    for (const talmera::HostCall& call : m_viewer.calls().calls_named("set_object_visible"))
        EXPECT_EQ(call.args.back(), "true") << call.to_string();
    EXPECT_EQ(applied(), "reset reset 11 40");
    // One second over three frames: a third after each frame but the last.
    EXPECT_EQ(GetTickCount64(), start + 2 * 333);
    EXPECT_EQ(player.player().getCurrentFrameIndex(), 2u);
    EXPECT_FALSE(player.player().isPlaying());
    EXPECT_EQ(player.trackbar->Position(), 2);
}

TEST_F(ValueGroupAnimationTest, ResetEmptiesTheSelectionBeforeHidingTheModel)
{
    three_groups();
    click({10});
    // With nothing selected beforehand, the empty selection at the end would prove nothing.
    ASSERT_FALSE(host_selection().empty());
    Tfrm_animation player(&controller(), &m_parameter);
    m_viewer.calls().clear();
    player.player().setFrameNr(0);
    std::vector<std::string> calls;
    for (const talmera::HostCall& call : m_viewer.calls().calls())
        calls.push_back(call.to_string());
    const std::string selected = std::to_string(controller().selectedObjectsId);
    const std::string all = std::to_string(controller().allObjectsId);
    // The whole record is compared, not applied(), which would drop the select call and with it
    // the order.
    EXPECT_EQ(calls, (std::vector<std::string>{"select(" + selected + ", false)", "set_object_visible(" + all + ", 0, true)"}));
    EXPECT_TRUE(host_selection().empty());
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
    // Group frames are not key frames, so going back from 2 to 1 replays from the reset.
    player.trackbar->SetPosition(1);
    EXPECT_EQ(applied(), "reset 11");
    // A plain seek to the current frame would replay it, as the "2 to 2" case shows; the handler
    // has to notice that the position is unchanged.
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
    // The reset, G1 and G2: the empty group is passed over, and the groups end at the
    // uncategorized one, so "after" gets no frame.
    EXPECT_EQ(player.player().getFramesCount(), 3u);
    player.btn_endClick(nullptr);
    // No frame has been applied yet, so the jump to the end begins with the reset itself.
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
    // A single frame leaves no position to move to, yet playing stays possible.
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
    // The reset and four groups are five frames, so each lasts one second.
    player.player().totalTime = 5;
    // Frames come every second; the stop arrives between the second group and the third.
    TTimer timer(nullptr);
    // Due at 1500 ms, after frame 1 at 1000 and before frame 2 at 2000. Frame 2 is still applied,
    // and 40 and 41 never are.
    timer.SetInterval(1500);
    timer.OnTimer = [&](TObject*) {
        // The timer must fire once only: the same button starts and stops, so another tick could
        // start a new run.
        timer.SetEnabled(false);
        // This click arrives while the first btn_playClick is still running, and so it stops that
        // run.
        player.btn_playClick(nullptr);
    };
    m_viewer.calls().clear();
    player.btn_playClick(nullptr);
    EXPECT_EQ(applied(), "reset reset 11 12");
    EXPECT_EQ(player.player().getCurrentFrameIndex(), 2u);
    EXPECT_EQ(player.trackbar->Position(), 2);
    EXPECT_FALSE(player.player().isPlaying());
}
