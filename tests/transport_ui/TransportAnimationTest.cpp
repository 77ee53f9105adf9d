// The transport animation: the frames of the selected transports as host visibility calls, the
// player's seeking and pacing on the virtual clock, its window's states, and playing from the
// transport list window.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/controls/PlayerControlsChecks.h"
#include "tests/core/PlanBuilder.h"

#include "common/KV_window_config.h"
#include "controls/KV_custom_button.h"
#include "controls/VclKvDialog.h"
#include "core/Transport.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/TTrackBar.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Input.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"
#include "transport_ui/Tfrm_viewer_animation.h"
#include "transport_ui/TransportListAnimation.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::PlanningModelFixture;

// A frame source that records which frames were set, and when by the platform clock.
class RecordedFrames : public AnimationFrames {
public:
    explicit RecordedFrames(std::uint64_t count) : count(count) {}

    std::uint64_t GetFramesCount() override { return count; }
    // The number and the time are recorded before onFrame runs, so a callback already finds its
    // own frame as the last entry. What the player does after this call, such as updating its
    // caption, has not happened yet at that point.
    void SetFrameNr(std::uint64_t n) override
    {
        set.push_back(n);
        times.push_back(GetTickCount64());
        if (onFrame)
            onFrame(n);
    }
    // No frame counts as a place to start from, so when the player has to rebuild the view the
    // tests expect the whole run from frame 0, as in {0, 1, 2} for a seek back to 2.
    bool IsKeyFrame(std::uint64_t) override { return false; }
    UnicodeString GetFrameTitle(std::uint64_t n) override { return u"frame " + IntToStr(static_cast<int>(n)); }

    std::uint64_t count;
    std::vector<std::uint64_t> set;
    std::vector<std::uint64_t> times;
    std::function<void(std::uint64_t)> onFrame;
};

// Six objects, one truck and an empty transport list. The tests add transports through transport()
// or plan(), then read the effect of the frames from the host calls that the viewer logs.
class TransportAnimationTest : public PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model({{50, 1000, 5000}, {52, 1000, 5000}, {54, 1000, 5000}, {56, 1000, 5000}, {58, 1000, 5000},
                    {60, 1000, 5000}});
        list().Clear();
        m_truck = add_truck(u"T1");
    }

    TransportList& list() { return controller().transportList; }

    test_support::PlanBuilder builder() { return {controller().truckLibrary, list()}; }

    Truck* add_truck(const char16_t* name) { return builder().truck(name, 24000, 13600); }

    // Makes one item per id, all on the shared truck, and sets the selection explicitly because
    // the animation plays selected transports only. An empty id list gives a transport without
    // items.
    Transport* transport(int number, std::vector<std::uint64_t> ids, bool selected = true)
    {
        std::vector<test_support::PlanBuilder::Piece> pieces;
        for (std::uint64_t id : ids)
            pieces.push_back({id});
        Transport* added = builder().transport(number, m_truck, pieces);
        added->selected = selected;
        return added;
    }

    // Transports 1 {50, 52}, 2 {54, 58} and 3 {56} selected; an unselected one and a selected
    // empty one that no frame shows.
    void plan()
    {
        // The list order is 1, 9, 2, 8, 3, deliberately not the order of the numbers: the frames
        // must skip 9 and 8 in the middle, and the test that plays from the list window can see it
        // being sorted. Object 60 belongs to the unselected transport, so its appearance in a
        // frame would show that the selection was ignored.
        transport(1, {50, 52});
        transport(9, {60}, false);
        transport(2, {54, 58});
        transport(8, {});
        transport(3, {56});
    }

    // The visibility calls since the last look, as "id:visibility" ("all" for the whole model).
    std::string visibility()
    {
        // Reading also empties the whole call log, not just the visibility calls, so each result
        // covers only what happened since the last one. In the text 0 is hidden, 1 visible and 2
        // transparent: "50:2 52:2" means both objects of transport 1 turned transparent.
        std::string text;
        for (const talmera::HostCall& call : m_viewer.calls().calls_named("set_object_visible")) {
            std::string id = call.args[0] == std::to_string(controller().allObjectsId) ? "all" : call.args[0];
            text += (text.empty() ? "" : " ") + id + ":" + call.args[1];
        }
        m_viewer.calls().clear();
        return text;
    }

    std::vector<std::string> frames_shown(TransportListAnimation& animation)
    {
        std::vector<std::string> shown;
        // Drops calls left from building the plan or the animation, which would otherwise be
        // counted to frame 0.
        m_viewer.calls().clear();
        for (std::uint64_t f = 0; f < animation.GetFramesCount(); ++f) {
            animation.SetFrameNr(f);
            shown.push_back(visibility());
        }
        return shown;
    }

    Truck* m_truck{nullptr};
};

// One set of options with the visibility calls it must give. The first entry of frames is the
// reset, which hides everything to be played, or shows it in reverse; the others follow one per
// step.
struct FrameCase {
    const char* name;
    bool reverse;
    bool clearBackground;
    bool transparentBefore;
    bool transparentAfter;
    bool partPerPart;
    bool forceFirst;  // the first transport is played part per part of its own
    std::vector<std::string> frames;
};

// The frame counts follow from the plan of three played transports with five items: the reset and
// 3 steps make 4, transparentBefore gives two steps to each transport and makes 1 + 2 * 3 = 7, and
// partPerPart makes 1 + 5 = 6. Forcing only transport 1 makes 1 + 2 + 1 + 1 = 5. With
// transparentAfter a step first shows its own objects and then fades those of the transport
// before, so the last transport stays solid.
const FrameCase kFrameCases[] = {
    {"Plain", false, false, false, false, false, false,
     {"50:0 52:0 54:0 58:0 56:0", "50:1 52:1", "54:1 58:1", "56:1"}},
    {"TransparentBefore", false, false, true, false, false, false,
     {"50:0 52:0 54:0 58:0 56:0", "50:2 52:2", "50:1 52:1", "54:2 58:2", "54:1 58:1", "56:2", "56:1"}},
    {"TransparentAfter", false, false, false, true, false, false,
     {"50:0 52:0 54:0 58:0 56:0", "50:1 52:1", "54:1 58:1 50:2 52:2", "56:1 54:2 58:2"}},
    {"TransparentAfterInReverseHides", true, false, false, true, false, false,
     {"50:1 52:1 54:1 58:1 56:1", "50:0 52:0", "54:0 58:0 50:0 52:0", "56:0 54:0 58:0"}},
    {"Reverse", true, false, false, false, false, false,
     {"50:1 52:1 54:1 58:1 56:1", "50:0 52:0", "54:0 58:0", "56:0"}},
    // Parts of one transport never turn each other transparent: only the transport before does.
    {"TransparentAfterPartPerPart", false, false, false, true, true, false,
     {"50:0 52:0 54:0 58:0 56:0", "50:1", "52:1", "54:1 50:2 52:2", "58:1", "56:1 54:2 58:2"}},
    {"PartPerPart", false, false, false, false, true, false,
     {"50:0 52:0 54:0 58:0 56:0", "50:1", "52:1", "54:1", "58:1", "56:1"}},
    {"ForcePerPartOfOneTransport", false, false, false, false, false, true,
     {"50:0 52:0 54:0 58:0 56:0", "50:1", "52:1", "54:1 58:1", "56:1"}},
    {"ClearBackground", false, true, false, false, false, false,
     {"all:0 50:0 52:0 54:0 58:0 56:0", "50:1 52:1", "54:1 58:1", "56:1"}},
};

// Both parameterized tests build their animation here, so the stepped frames and the jumps are
// checked against the same options.
class TransportFramesTest : public TransportAnimationTest, public testing::WithParamInterface<FrameCase> {
protected:
    // The planned transports played with the case's options.
    std::unique_ptr<TransportListAnimation> animation_of(const FrameCase& c)
    {
        plan();
        list().transports[0]->forcePerPart = c.forceFirst;
        // Only partPerPart is a constructor argument; the other options are members set
        // afterwards, before the first frame is asked for, because they change the number of
        // frames and their content.
        auto animation = std::make_unique<TransportListAnimation>(list(), c.partPerPart, &controller());
        animation->reverse = c.reverse;
        animation->clearBackground = c.clearBackground;
        animation->transparentBefore = c.transparentBefore;
        animation->transparentAfter = c.transparentAfter;
        return animation;
    }
};

}

TEST_P(TransportFramesTest, FramesShowTheSelectedTransportsInListOrder)
{
    const FrameCase& c = GetParam();
    std::unique_ptr<TransportListAnimation> played = animation_of(c);
    TransportListAnimation& animation = *played;
    // Checked by itself because frames_shown loops up to this same count: a wrong count then shows
    // up as such and not just as a list of a different length.
    EXPECT_EQ(animation.GetFramesCount(), c.frames.size());
    EXPECT_EQ(frames_shown(animation), c.frames);
}

// From any view, a seek straight to a frame ends where setting every frame up to it ends.
TEST_P(TransportFramesTest, JumpEndsInTheViewThatSettingEveryFrameReaches)
{
    const FrameCase& c = GetParam();
    std::unique_ptr<TransportListAnimation> played = animation_of(c);
    TransportListAnimation& animation = *played;
    talmera::Model& model = *m_viewer.model();
    const std::vector<talmera::ObjectId> ids = model.all_ids();
    // Takes in every object of the model, also those no transport carries, so a jump that touches
    // too much or too little differs from stepping.
    auto view = [&] {
        std::vector<std::pair<int, bool>> state;
        for (talmera::ObjectId id : ids)
            state.emplace_back(static_cast<int>(model.find(id)->visibility), model.find(id)->active);
        return state;
    };
    // A start that no frame leaves: objects transparent, visible and hidden in turn, some inactive.
    auto scramble = [&] {
        const talmera::Visibility kinds[] = {talmera::Visibility::transparent, talmera::Visibility::visible,
                                             talmera::Visibility::hidden};
        // The visibility repeats every three objects and the active state every two, so six
        // objects in a row cover each combination once: the first is transparent and active, the
        // second visible and inactive, the third hidden and active.
        for (std::size_t k = 0; k < ids.size(); ++k) {
            model.set_visibility(ids[k], kinds[k % 3]);
            model.set_active(ids[k], k % 2 == 0);
        }
    };
    for (std::uint64_t n = 0; n < animation.GetFramesCount(); ++n) {
        scramble();
        for (std::uint64_t f = 0; f <= n; ++f)
            animation.SetFrameNr(f);
        const auto stepped = view();
        // Scrambled again, so that the jump starts from the same view as the stepping did. Left
        // out, the view would already be the expected one and a jump that did nothing would pass.
        scramble();
        ASSERT_TRUE(animation.JumpToFrame(n));
        EXPECT_EQ(view(), stepped) << "frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, TransportFramesTest, testing::ValuesIn(kFrameCases),
                         [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(TransportAnimationTest, ResetEmptiesTheSelectionAndActivatesBeforeHiding)
{
    transport(1, {50});
    TransportListAnimation animation(list(), false, &controller());
    // Cleared because the test compares the complete log, in order and of every kind of call, not
    // just the visibility calls that visibility() filters out.
    m_viewer.calls().clear();
    animation.SetFrameNr(0);
    std::vector<std::string> calls;
    for (const talmera::HostCall& call : m_viewer.calls().calls())
        calls.push_back(call.to_string());
    const std::string selected = std::to_string(controller().selectedObjectsId);
    EXPECT_EQ(calls, (std::vector<std::string>{"select(" + selected + ", false)", "set_object_active(50, true, true)",
                                               "set_object_visible(50, 0, true)"}));
}

TEST_F(TransportAnimationTest, WithoutSelectedTransportsOnlyTheResetRemains)
{
    transport(1, {50}, false);
    TransportListAnimation animation(list(), false, &controller());
    EXPECT_EQ(animation.GetFramesCount(), 1u);
    // The reset still counts as a frame but has no objects to hide, so its visibility text is
    // empty.
    EXPECT_EQ(frames_shown(animation), std::vector<std::string>{""});
    // A null transport is accepted by the constructor for a single transport and behaves like a
    // list with nothing selected.
    TransportListAnimation none(nullptr, &controller());
    EXPECT_EQ(none.GetFramesCount(), 1u);
}

TEST_F(TransportAnimationTest, TitlesNameTheTransportAndItsTruck)
{
    plan();
    TransportListAnimation animation(list(), false, &controller());
    // Set after construction and still effective: each transport now takes two frames, 1 and 2 for
    // transport 1, 3 and 4 for transport 2, 5 and 6 for transport 3. Without it frame 4 would
    // already lie past the end.
    animation.transparentBefore = true;
    animation.title = u"Loading";
    EXPECT_EQ(animation.GetFrameTitle(0), u"Loading");
    EXPECT_EQ(animation.GetFrameTitle(1), u"Loading: 1 - T1");
    EXPECT_EQ(animation.GetFrameTitle(4), u"Loading: 2 - T1");
    EXPECT_EQ(animation.GetFrameTitle(6), u"Loading: 3 - T1");
    // One past the last frame is a valid position, where a finished run rests, and has the plain
    // title again.
    EXPECT_EQ(animation.GetFrameTitle(7), u"Loading");
}

TEST_F(TransportAnimationTest, OneTransportsSelectedItemsArePlayedOneByOne)
{
    Transport* shown = transport(4, {50, 52, 54});
    // Item 1, object 52, is left out of the selection. It must not appear even in the reset, so
    // playing some items leaves the rest of the transport as the view had it.
    shown->details.SelectItem(1, false);
    shown->details.SelectItem(0, true);
    shown->details.SelectItem(2, true);
    TransportListAnimation animation(shown, &controller());
    // The constructor for a single transport turns this on by itself; played as a whole, the
    // transport would have just one step.
    EXPECT_TRUE(animation.partPerPart);
    EXPECT_EQ(frames_shown(animation), (std::vector<std::string>{"50:0 54:0", "50:1", "54:1"}));
}

TEST_F(TransportAnimationTest, SeekToTheEndSetsEachObjectOnceInsteadOfReplaying)
{
    plan();
    TransportListAnimation animation(list(), false, &controller());
    Tfrm_viewer_animation player(&controller(), &animation);
    // Building the player already sets frame 0; its calls are thrown away here so that only those
    // of the seek are compared.
    visibility();
    player.btn_endClick(nullptr);
    EXPECT_EQ(player.player().GetCurrentFrameNr(), 3u);
    // Had the player gone back through the reset, the five objects would be hidden first and the
    // text would start with "50:0".
    EXPECT_EQ(visibility(), "50:1 52:1 54:1 58:1 56:1");
}

TEST_F(TransportAnimationTest, SeekingBackReplaysAndModalForwardSetsOnlyTheNewFrames)
{
    RecordedFrames frames(8);
    Tfrm_viewer_animation player(&controller(), &frames);
    EXPECT_EQ(frames.set, std::vector<std::uint64_t>{0});
    // The answer is queued first and runs inside ShowModal below, while the player is modal. That
    // state is what allows a forward seek to set only the missing frames.
    m_user.answer_modal(mrOk, [&](TCustomForm&) {
        // Gives the seeks a known start. From 2 to 5 only 3, 4 and 5 are set; going back to 2
        // cannot undo frames, so it runs again from the reset.
        player.trackbar->SetPosition(2);
        frames.set.clear();
        player.trackbar->SetPosition(5);
        EXPECT_EQ(frames.set, (std::vector<std::uint64_t>{3, 4, 5}));
        frames.set.clear();
        player.trackbar->SetPosition(2);
        EXPECT_EQ(frames.set, (std::vector<std::uint64_t>{0, 1, 2}));
    });
    player.ShowModal();

    // Shown without ShowModal, every seek rebuilds the view.
    player.Show();
    frames.set.clear();
    player.trackbar->SetPosition(4);
    // Forward from 2 to 4, which in the modal player would set just 3 and 4.
    EXPECT_EQ(frames.set, (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
    player.Hide();
}

TEST_F(TransportAnimationTest, PacingWaitsTheRestOfEachFramesShareButAfterTheLast)
{
    // The default run of 2 seconds over four frames gives each a share of 500 ms. The reported
    // drawing time of 100 ms is taken off, leaving a wait of 400 ms. The virtual clock moves only
    // by the waits here, so the frames are recorded exactly 400 ms apart.
    m_viewer.view().set_draw_time(0.1f);
    RecordedFrames frames(4);
    Tfrm_viewer_animation player(&controller(), &frames);
    EXPECT_EQ(player.player().totalTime, 2u);
    frames.set.clear();
    frames.times.clear();
    const std::uint64_t start = GetTickCount64();
    player.btn_playClick(nullptr);
    EXPECT_EQ(frames.set, (std::vector<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_EQ(frames.times, (std::vector<std::uint64_t>{start, start + 400, start + 800, start + 1200}));
    // Three waits for four frames: a wait after the last one would end the run at 1600 ms.
    EXPECT_EQ(GetTickCount64(), start + 1200);
    // A finished run rests one past the last frame.
    EXPECT_EQ(player.player().GetCurrentFrameNr(), 4u);
    EXPECT_FALSE(player.player().IsPlaying());
}

TEST_F(TransportAnimationTest, AStopOnATimerEndsTheRunAtTheFrameShown)
{
    RecordedFrames frames(6);
    Tfrm_viewer_animation player(&controller(), &frames);
    player.edt_time->SetValue(6);
    process_messages();
    // The timing below rests on this value, 6 seconds over six frames being one second each, so
    // the test stops here if the time field did not reach the player.
    ASSERT_EQ(player.player().totalTime, 6u);
    TTimer timer(nullptr);
    timer.SetInterval(1500);
    timer.OnTimer = [&](TObject*) {
        // Switched off before anything else, because a second tick would press the button again
        // and start a new run.
        timer.SetEnabled(false);
        // The same button starts and stops; pressed during a run it ends it.
        player.btn_playClick(nullptr);
    };
    frames.set.clear();
    player.btn_playClick(nullptr);
    // Frames come every second; the timer is due between the second and the third.
    EXPECT_EQ(frames.set, (std::vector<std::uint64_t>{0, 1, 2}));
    // A stopped run rests on the frame shown, unlike a finished one, which rests one past the end.
    // The track bar must agree with it, and picture 1 is the button's idle state.
    EXPECT_EQ(player.player().GetCurrentFrameNr(), 2u);
    EXPECT_EQ(player.trackbar->Position(), 2);
    EXPECT_EQ(player.btn_play->ImageIndex(), 1);
}

TEST_F(TransportAnimationTest, ControlsFollowTheFrameCountAndThePlaying)
{
    // The track bar needs at least two frames to be of use, while the buttons need just one. Its
    // maximum is the last frame number but not below 1, so counts 0 and 1 both give 1, and 5 gives
    // 4.
    struct Case {
        std::uint64_t count;
        bool buttons;
        bool trackbar;
        int max;
    };
    for (const Case& c : {Case{0, false, false, 1}, Case{1, true, false, 1}, Case{5, true, true, 4}}) {
        SCOPED_TRACE(c.count);
        RecordedFrames frames(c.count);
        // The count of 0 is tested as a player without any frame source, not as a source with no
        // frames.
        Tfrm_viewer_animation player(&controller(), c.count == 0 ? nullptr : &frames);
        player.UpdateControls();
        EXPECT_EQ(player.btn_start->Enabled(), c.buttons);
        EXPECT_EQ(player.btn_play->Enabled(), c.buttons);
        EXPECT_EQ(player.btn_end->Enabled(), c.buttons);
        EXPECT_EQ(player.trackbar->Enabled(), c.trackbar);
        EXPECT_EQ(player.trackbar->Max(), c.max);
        EXPECT_TRUE(player.edt_time->Enabled());
    }

    RecordedFrames frames(3);
    Tfrm_viewer_animation player(&controller(), &frames);
    bool checked = false;
    // Looks at the controls from within the run, at frame 1, when playing is well under way. The
    // caption still reads "frame 0" because the player changes it only after the frame has been
    // set.
    frames.onFrame = [&](std::uint64_t n) {
        if (n != 1)
            return;
        checked = true;
        EXPECT_EQ(player.btn_play->ImageIndex(), 0);
        EXPECT_FALSE(player.trackbar->Enabled());
        EXPECT_FALSE(player.edt_time->Enabled());
        EXPECT_TRUE(player.btn_start->Enabled());
        EXPECT_EQ(player.Caption(), u"frame 0");
    };
    player.btn_playClick(nullptr);
    // Proves that frame 1 was reached; otherwise the checks inside the callback could be skipped
    // unnoticed.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(player.trackbar->Enabled());
    EXPECT_EQ(player.btn_play->ImageIndex(), 1);
}

// The player as built, before it first shows the player's state: the row of picture buttons
// without captions, the track bar and the time field with "[s]" behind it, in one picture; and
// the time field's range, which no picture shows.
TEST_F(TransportAnimationTest, PlayerWindowAsBuilt)
{
    RecordedFrames frames(5);
    Tfrm_viewer_animation player(&controller(), &frames);
    // Checked before Show and UpdateControls, either of which would bring the controls into line
    // with the player's state.
    test_support::expect_player_controls_as_built(player);
    EXPECT_TRUE(test_support::window_matches_reference(
        player, std::string(BRENSO_TEST_DATA_DIR) + "/transport_ui/pictures/viewer_animation.png", BRENSO_PICTURE_DIR,
        {48, 0.0005}));

    // Typing below the range, key by key, keeps the shortest run.
    player.Show();
    player.edt_time->SetFocus();
    process_messages();
    // End and Back clear the digit, then "0" is typed as a user would. The field keeps showing the
    // typed text while its value stays at the lower bound of 1.
    user_input::key(VK_END);
    user_input::key(VK_BACK);
    user_input::type(u"0");
    process_messages();
    EXPECT_EQ(player.edt_time->Text(), u"0");
    EXPECT_EQ(player.edt_time->Value(), 1);
}

TEST_F(TransportAnimationTest, PlayingFromTheListSortsHidesTheWindowsAndShowsThemAgain)
{
    plan();
    // The expected position follows from this rectangle: its middle is (100 + 900) / 2 = 500 and
    // its top plus 20 is 70.
    m_viewer.appearance().set_view_rect({100, 50, 900, 650});
    Plugin& plugin = controller();
    plugin.on_button_click(static_cast<int>(plugin.btnTransportListId));
    plugin.on_button_click(static_cast<int>(plugin.btnTruckLibraryId));
    plugin.ShowTransportDetails(list().transports[0]);
    process_messages();
    Tfrm_transport_list& window = *frm_transport_list;
    // Doubles the steps of the three played transports, so there are 7 frames and the track bar
    // ends at 6.
    window.btn_transparent_before->SetDown(true);

    // Queued before the click, since the click does not return until the player is closed. The
    // checks inside see the windows while it is open, those after the click see them restored.
    m_user.answer_modal(mrCancel, [&](TCustomForm& form) {
        EXPECT_EQ(form.Name(), u"frm_viewer_animation");
        EXPECT_TRUE(form.Modal());
        EXPECT_FALSE(window.Visible());
        EXPECT_FALSE(frm_transport_details->Visible());
        EXPECT_FALSE(frm_truck_library->Visible());
        auto& player = static_cast<Tfrm_viewer_animation&>(form);
        EXPECT_EQ(player.trackbar->Max(), 6);
        EXPECT_EQ(player.Caption(), u"Loading");
        // At the top of the view, in the middle, 20 pixels down.
        EXPECT_EQ(form.Left(), 500 - form.Width() / 2);
        EXPECT_EQ(form.Top(), 70);
        save_window_png(form, BRENSO_PICTURE_DIR "/viewer_animation.png");
        player.btn_endClick(nullptr);
        EXPECT_EQ(player.Caption(), u"Loading: 3 - T1");
    });
    window.btn_playClick(nullptr);

    std::vector<int> numbers;
    for (const Transport* t : list().transports)
        numbers.push_back(t->number);
    // The plan was made as 1, 9, 2, 8, 3; playing from the list has sorted it by number, including
    // the transports that are not played.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 8, 9}));
    EXPECT_TRUE(window.Visible());
    EXPECT_TRUE(frm_transport_details->Visible()) << "the windows the player hid come back";
    EXPECT_TRUE(frm_truck_library->Visible());
    // The view keeps the last frame shown.
    EXPECT_EQ(m_viewer.model()->find(56)->visibility, talmera::Visibility::visible);
    EXPECT_EQ(m_viewer.model()->find(50)->visibility, talmera::Visibility::visible);
}

// A player started from either window hides the plug-in's transport windows that are shown and,
// as it ends, shows again every window it hid and only those: a window closed before stays closed.
TEST_F(TransportAnimationTest, APlayerShowsAgainEveryWindowItHidAndOnlyThose)
{
    plan();
    Plugin& plugin = controller();
    // The window pointers can be null as long as a window has not been opened, which counts as not
    // shown.
    auto shown = [](TForm* form) { return form != nullptr && form->Visible(); };
    struct Case {
        const char* what;
        bool fromDetails;
        bool libraryOpen;
    };
    const Case cases[] = {
        {"from the details, the library open", true, true},
        {"from the details, the library closed", true, false},
        {"from the list, the library open", false, true},
        {"from the list, the library closed", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases run on the same windows, so each one first brings them from the state the case
        // before left to its own.
        if (!shown(frm_transport_list))
            plugin.on_button_click(static_cast<int>(plugin.btnTransportListId));
        if (shown(frm_truck_library) != c.libraryOpen)
            plugin.on_button_click(static_cast<int>(plugin.btnTruckLibraryId));
        // Whatever the button did to a library window that was already open, this leaves it
        // closed.
        if (!c.libraryOpen && frm_truck_library != nullptr)
            frm_truck_library->Hide();
        plugin.ShowTransportDetails(list().transports[0]);
        process_messages();
        ASSERT_TRUE(shown(frm_transport_list));
        ASSERT_EQ(shown(frm_truck_library), c.libraryOpen);

        m_user.answer_modal(mrCancel, [&](TCustomForm&) {
            EXPECT_FALSE(shown(frm_transport_list));
            EXPECT_FALSE(shown(frm_transport_details));
            EXPECT_FALSE(shown(frm_truck_library));
        });
        if (c.fromDetails)
            frm_transport_details->btn_playClick(nullptr);
        else
            frm_transport_list->btn_playClick(nullptr);
        EXPECT_TRUE(shown(frm_transport_list));
        EXPECT_TRUE(shown(frm_transport_details));
        // The library comes back only if it was open before; a player that simply showed all three
        // windows would fail the cases with it closed.
        EXPECT_EQ(shown(frm_truck_library), c.libraryOpen);
    }
}

// Played with "reverse" pressed in its menu, each window's player is titled for unloading, at the
// reset and at a transport's frame.
TEST_F(TransportAnimationTest, AReversePlayerShowsItsOwnTitle)
{
    plan();
    Plugin& plugin = controller();
    plugin.on_button_click(static_cast<int>(plugin.btnTransportListId));
    process_messages();
    Transport* first = list().transports[0];
    // The player of the details window plays the selected items only. With none selected it would
    // have just the reset, and no last frame to name the transport.
    for (std::size_t i = 0; i < first->details.items.size(); ++i)
        first->details.SelectItem(i, true);
    struct Case {
        const char* title;
        std::u16string last;                      // the last frame's transport
        std::function<KV_custom_button*()> open;  // shows the window, answers its animate button
    };
    const Case cases[] = {
        {"animation_transports_reverse", u": 3 - T1", [&] { return frm_transport_list->btn_animate; }},
        {"animation_transport_reverse", u": 1 - T1",
         [&] {
             plugin.ShowTransportDetails(first);
             process_messages();
             return frm_transport_details->btn_animate;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Called before the answers are queued, as it may open a window and process messages
        // first.
        KV_custom_button* animate = c.open();
        const std::u16string title = text(c.title);
        // Two picks in the animate button's menu, in order: reverse is pressed first and then play
        // starts the player with it.
        m_user.answer_bar_popup({UnicodeString(text("btn_reverse")), UnicodeString(text("btn_play"))});
        m_user.answer_modal(mrCancel, [&](TCustomForm& form) {
            auto& player = static_cast<Tfrm_viewer_animation&>(form);
            EXPECT_EQ(player.Caption().str(), title);
            player.btn_endClick(nullptr);
            EXPECT_EQ(player.Caption().str(), title + c.last);
        });
        user_input::click(*animate, {5, 5});
        process_messages();
        // The title checks sit in the modal callback, so a menu entry not found or a player not
        // opened would go unnoticed without this.
        EXPECT_EQ(m_user.unused_answers(), 0u);
    }
}

TEST_F(TransportAnimationTest, ReverseReleasesAndDisablesTransparentAfter)
{
    Plugin& plugin = controller();
    plugin.on_button_click(static_cast<int>(plugin.btnTransportListId));
    Tfrm_transport_list& window = *frm_transport_list;
    window.btn_transparent_after->SetDown(true);
    window.btn_reverse->SetDown(true);
    // SetDown only changes the button's state here; the handler is called by hand for the rule to
    // take effect.
    window.btn_reverseClick(window.btn_reverse);
    EXPECT_FALSE(window.btn_transparent_after->Down());
    EXPECT_FALSE(window.btn_transparent_after->Enabled());
    window.btn_reverse->SetDown(false);
    window.btn_reverseClick(window.btn_reverse);
    EXPECT_TRUE(window.btn_transparent_after->Enabled());
    // Releasing reverse makes the option available again but does not press it again: the earlier
    // choice is lost.
    EXPECT_FALSE(window.btn_transparent_after->Down());
}

namespace {

// A geometry store for the dialogs, installed for one test.
struct InstalledGeometryStore {
    InstalledGeometryStore() { vcl_kv::Dialog::windowsConfig = &windows; }
    // The pointer is shared by all dialogs and would outlive the store, so it is reset before the
    // member is destroyed.
    ~InstalledGeometryStore() { vcl_kv::Dialog::windowsConfig = nullptr; }
    KV_windows_config windows{nullptr};
};

}

// The player is made afresh for each run; the second, from the details window, opens where the
// user left the first one, from the list.
TEST_F(TransportAnimationTest, APlayerReopensWhereItWasClosed)
{
    // Declared first, so it is in place for both players and outlasts them.
    InstalledGeometryStore store;
    plan();
    m_viewer.appearance().set_view_rect({100, 50, 900, 650});
    Plugin& plugin = controller();
    plugin.on_button_click(static_cast<int>(plugin.btnTransportListId));
    process_messages();
    const TRect moved(300, 200, 780, 290);
    m_user.answer_modal(mrCancel, [&](TCustomForm& form) {
        // The moved position has to differ from the default one, or the second player would open
        // there even if nothing had been stored.
        ASSERT_NE(form.BoundsRect(), moved);
        form.SetBoundsRect(moved);
    });
    frm_transport_list->btn_playClick(nullptr);

    plugin.ShowTransportDetails(list().transports[0]);
    process_messages();
    TRect reopened;
    m_user.answer_modal(mrCancel, [&](TCustomForm& form) { reopened = form.BoundsRect(); });
    frm_transport_details->btn_playClick(nullptr);
    EXPECT_EQ(reopened, moved);
}

