// The animation players' shared controls: their pictures, how they follow the player, and what
// each handler asks of the player.

#include "controls/AnimationPlayer.h"
#include "controls/AnimationPlayerControls.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/PlayerPictures.h"
#include "controls/Sketch.h"
#include "platform/dx/TcxImageList.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTrackBar.h"
#include "tests/controls/PlayerControlsChecks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

// A player that answers what a test sets and notes what it is asked to do.
class FakePlayer : public AnimationPlayer {
public:
    // The questions are answered from the fields below and not noted, so calls holds only what the
    // controls ask the player to do.
    std::uint64_t frame_count() override { return count; }
    // The count is unsigned, so an empty player answers 0 here; 0 - 1 would wrap to the largest
    // 64-bit number. Five frames give 4.
    std::uint64_t last_frame() override { return count > 0 ? count - 1 : 0; }
    std::uint64_t current_frame() override { return current; }
    bool is_playing() override { return playing; }
    int run_seconds() override { return seconds; }
    // The request is noted but seconds stays as it was. seek and track leave current alone in the
    // same way, so a test sees the request apart from its effect.
    void set_run_seconds(int s) override { calls.push_back("seconds " + std::to_string(s)); }
    void seek(std::uint64_t n) override { calls.push_back("seek " + std::to_string(n)); }
    // The answer says whether the move changed anything; the controls refresh the view only on
    // true.
    bool track(std::uint64_t n) override
    {
        calls.push_back("track " + std::to_string(n));
        return track_answer;
    }
    // playing stays false after this. A test that needs a running player has to set it itself.
    void play() override { calls.push_back("play"); }
    bool stop() override
    {
        calls.push_back("stop");
        return stop_answer;
    }
    void refresh() override { calls.push_back("refresh"); }

    std::uint64_t count{0};
    std::uint64_t current{0};
    bool playing{false};
    // Differs from the time field's start value of 3, so a test can tell whether the controls have
    // taken the time over from the player.
    int seconds{7};
    bool track_answer{true};
    bool stop_answer{true};
    std::vector<std::string> calls;
};

// Each test gets freshly built controls on a form of their own, with no call to show_player yet;
// tests that need the player's state in the controls make that call first.
class PlayerControlsTest : public WindowTest {
protected:
    PlayerControlsTest()
    {
        // Wide enough for the whole row: 1 pixel of border, 3 × 38 for the buttons, 188 for the
        // track bar, a gap of 4 and 49 for the time field come to 356.
        m_form.SetBounds(0, 0, 420, 60);
        m_controls.build_player(m_form, m_player, nullptr);
    }

    // The button painted alone: the pixel at (x, y) of its 16-pixel picture, which stands in the
    // middle of the image area.
    static TColor picture_pixel(KV_custom_button& button, int x, int y)
    {
        // The bitmap has the button's size and the button is painted at its origin, so the
        // button's own coordinates serve as bitmap coordinates.
        TBitmap bitmap;
        bitmap.SetSize(button.Width(), button.Height());
        button.PaintTo(bitmap.Canvas(), 0, 0);
        const TRect area = button.getImageRect();
        // The + 1 rounds an odd remainder up: a span of 31 leaves 15 and gives 8, while a span of
        // 38 leaves 22 and gives 11. A different rounding would shift the pixels read by one.
        const int left = area.Left + (area.Right - area.Left - 16 + 1) / 2;
        const int top = area.Top + (area.Bottom - area.Top - 16 + 1) / 2;
        return bitmap.Canvas()->Pixels(left + x, top + y);
    }

    // The order matters: members are destroyed from the last to the first, so the controls go
    // while the form and the player they were built on still exist.
    TForm m_form{nullptr, 0};
    FakePlayer m_player;
    AnimationPlayerControls m_controls;
};

}

TEST_F(PlayerControlsTest, ButtonsShowTheirPicturesFromTheFormsImageList)
{
    // Stops the test here when there is no list, because the next line reads through the pointer.
    ASSERT_NE(m_controls.images, nullptr);
    EXPECT_EQ(m_controls.images->Count(), PlayerPictures::kCount);
    EXPECT_EQ(m_controls.btn_start->ImageIndex(), player_picture::kToStart);
    EXPECT_EQ(m_controls.btn_play->ImageIndex(), player_picture::kPlay);
    EXPECT_EQ(m_controls.btn_end->ImageIndex(), player_picture::kToEnd);
    // The middle of each triangle.
    EXPECT_EQ(picture_pixel(*m_controls.btn_play, 8, 8), sketch::kGreen);
    // The two blue triangles stand beside a bar and are off centre. In row 8 the blue runs over
    // columns 7 to 12 here and over columns 4 to 9 in the picture to the end, hence 11 and 5.
    EXPECT_EQ(picture_pixel(*m_controls.btn_start, 11, 8), sketch::kBlue);
    EXPECT_EQ(picture_pixel(*m_controls.btn_end, 5, 8), sketch::kBlue);
}

// From the left of the top panel: the three buttons, the track bar and, 4 pixels further, the
// time field.
TEST_F(PlayerControlsTest, TheTopPanelHoldsItsControlsSideBySide)
{
    EXPECT_EQ(m_controls.KV_Panel1->Align(), alTop);
    // The 31 pixels of the buttons plus the 1-pixel border above and below.
    EXPECT_EQ(m_controls.KV_Panel1->Height(), 33);
    const struct {
        const char* name;
        TControl* control;
        int width, height;
    } kRow[] = {
        {"btn_start", m_controls.btn_start, 38, 31},
        {"btn_play", m_controls.btn_play, 38, 31},
        {"btn_end", m_controls.btn_end, 38, 31},
        {"trackbar", m_controls.trackbar, 188, 31},
    };
    // Runs along the row: each control must start where the one before it ended, so a gap or an
    // overlap fails at the control that follows it. It goes from 1 to 303.
    int left = m_controls.btn_start->Left();
    for (const auto& c : kRow) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->Parent(), m_controls.KV_Panel1);
        EXPECT_EQ(c.control->Left(), left);
        EXPECT_EQ(c.control->Width(), c.width);
        EXPECT_EQ(c.control->Height(), c.height);
        left += c.width;
    }
    EXPECT_FALSE(m_controls.trackbar->ShowSelRange());
    EXPECT_EQ(m_controls.edt_time->Parent(), m_controls.KV_Panel1);
    // With left at 303 the field spans 307 to 356 across and 6 to 28 down.
    EXPECT_EQ(m_controls.edt_time->BoundsRect(), TRect(left + 4, 6, left + 4 + 49, 6 + 22));
    EXPECT_EQ(m_controls.edt_time->Hint(), UnicodeString(u"end_time.hint"));
    EXPECT_TRUE(m_controls.edt_time->ShowHint());
    // The row starts inside the panel's 1-pixel border.
    EXPECT_EQ(m_controls.btn_start->BoundsRect(), TRect(1, 1, 39, 32));
    // show_player has not run, so the time field must still hold 3 although the player would
    // answer 7.
    test_support::expect_player_controls_as_built(m_controls);
}

TEST_F(PlayerControlsTest, ControlsFollowTheFrameCountAndTheRun)
{
    // The buttons need at least one frame. The track bar needs two, since one frame leaves nowhere
    // to move, and it is off during a run. The time can be set whenever no run is on, even without
    // frames.
    const struct {
        std::uint64_t count;
        std::uint64_t current;
        bool playing;
        bool buttons;
        int play_image;
        bool time;
        bool track;
        // The last frame, but at least 1: counts of 0, 1 and 2 all give 1, and a count of 5 gives
        // 4.
        int max;
    } cases[] = {
        {0, 0, false, false, player_picture::kPlay, true, false, 1},
        {1, 0, false, true, player_picture::kPlay, true, false, 1},
        {2, 1, false, true, player_picture::kPlay, true, true, 1},
        {5, 3, false, true, player_picture::kPlay, true, true, 4},
        {5, 2, true, true, player_picture::kStop, false, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " frames, playing " << c.playing);
        // The same controls go through all the cases, so each one also has to undo what the case
        // before it left enabled or shown.
        m_player.count = c.count;
        m_player.current = c.current;
        m_player.playing = c.playing;
        // Gives 10, 11, 12, 15 and 15, none of them the field's start value or the fake's 7.
        m_player.seconds = static_cast<int>(c.count) + 10;
        m_player.calls.clear();
        m_controls.show_player();
        EXPECT_EQ(m_controls.btn_start->Enabled(), c.buttons);
        EXPECT_EQ(m_controls.btn_play->Enabled(), c.buttons);
        EXPECT_EQ(m_controls.btn_end->Enabled(), c.buttons);
        EXPECT_EQ(m_controls.btn_play->ImageIndex(), c.play_image);
        EXPECT_EQ(m_controls.edt_time->Enabled(), c.time);
        EXPECT_EQ(m_controls.edt_time->Value(), m_player.seconds);
        EXPECT_EQ(m_controls.trackbar->Enabled(), c.track);
        EXPECT_EQ(m_controls.trackbar->Min(), 0);
        EXPECT_EQ(m_controls.trackbar->Max(), c.max);
        EXPECT_EQ(m_controls.trackbar->Position(), static_cast<int>(c.current));
        // Showing where the player stands neither seeks nor sets the run's time.
        EXPECT_TRUE(m_player.calls.empty());
    }
}

TEST_F(PlayerControlsTest, HandlersDriveThePlayer)
{
    // Six frames make 5 the last one, which is where the end button must seek. show_player gives
    // the track bar its range up to 5 before the bar is moved below.
    m_player.count = 6;
    m_player.current = 2;
    m_controls.show_player();

    m_player.calls.clear();
    m_controls.btn_startClick(nullptr);
    m_controls.btn_endClick(nullptr);
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"seek 0", "refresh", "seek 5", "refresh"}));

    // A track bar move that changes nothing leaves the view and the controls alone.
    m_player.calls.clear();
    // Setting the position runs the bar's change handler, as a drag would. The later 3 differs
    // both from this 4 and from the player's current 2, so it is a real move wherever the bar
    // stands by then.
    m_controls.trackbar->SetPosition(4);
    m_player.track_answer = false;
    m_controls.trackbar->SetPosition(3);
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"track 4", "refresh", "track 3"}));

    m_player.calls.clear();
    // A new time is only passed on; no refresh follows, since the frame on view stays the same.
    m_controls.edt_time->SetValue(42);
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"seconds 42"}));
}

TEST_F(PlayerControlsTest, PlayStartsARunAndStopRefreshesOnlyWhenThePlayerSaysSo)
{
    m_player.count = 3;
    m_controls.show_player();

    m_player.calls.clear();
    m_controls.btn_playClick(nullptr);
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"play", "refresh"}));
    // The fake still says it is not playing, so the stop picture comes from the click handler
    // itself and not from the player's state.
    EXPECT_EQ(m_controls.btn_play->ImageIndex(), player_picture::kStop);

    m_player.playing = true;
    m_player.calls.clear();
    m_controls.btn_playClick(nullptr);
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"stop", "refresh"}));
    // Again set by the handler, as playing is still true here.
    EXPECT_EQ(m_controls.btn_play->ImageIndex(), player_picture::kPlay);

    m_player.stop_answer = false;
    // The step before left the play picture on the button. Without the stop picture put back, the
    // last check would hold even if the handler did nothing to it.
    m_controls.btn_play->setImageIndex(player_picture::kStop);
    m_player.calls.clear();
    m_controls.btn_playClick(nullptr);
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(m_controls.btn_play->ImageIndex(), player_picture::kPlay);
}

// Each picture pixel by pixel, in the form's image list: '#' the outline, R, G and B the red, green
// and blue faces, '.' what the list leaves out.
TEST_F(PlayerControlsTest, ThePicturesPixelByPixel)
{
    // The outer index is the picture's index in the image list. A new picture needs all 16 rows: a
    // row left out would be a null pointer, which a std::string cannot be compared with.
    const char* const kPictures[PlayerPictures::kCount][16] = {
        {   // stop
            "................",
            "................",
            "................",
            "................",
            "....#########...",
            "....#RRRRRRR#...",
            "....#RRRRRRR#...",
            "....#RRRRRRR#...",
            "....#RRRRRRR#...",
            "....#RRRRRRR#...",
            "....#RRRRRRR#...",
            "....#RRRRRRR#...",
            "....#########...",
            "................",
            "................",
            "................",
        },
        {   // play
            "................",
            "................",
            "................",
            ".....#..........",
            ".....###........",
            ".....#GG#.......",
            ".....#GGG##.....",
            ".....#GGGGG##...",
            ".....#GGGGGGG#..",
            ".....#GGGGG##...",
            ".....#GGGG#.....",
            ".....#GG##......",
            ".....###........",
            ".....#..........",
            "................",
            "................",
        },
        {   // pause
            "................",
            "................",
            "................",
            "....###..###....",
            "....#B#..#B#....",
            "....#B#..#B#....",
            "....#B#..#B#....",
            "....#B#..#B#....",
            "....#B#..#B#....",
            "....#B#..#B#....",
            "....#B#..#B#....",
            "....#B#..#B#....",
            "....###..###....",
            "................",
            "................",
            "................",
        },
        {   // to the start
            "................",
            "................",
            "................",
            "...##........#..",
            "...##......###..",
            "...##.....#BB#..",
            "...##....#BBB#..",
            "...##..##BBBB#..",
            "...##.#BBBBBB#..",
            "...##..##BBBB#..",
            "...##....#BBB#..",
            "...##.....#BB#..",
            "...##......###..",
            ".............#..",
            "................",
            "................",
        },
        {   // to the end
            "................",
            "................",
            "................",
            "...#.......##...",
            "...###.....##...",
            "...#BB#....##...",
            "...#BBB#...##...",
            "...#BBBB##.##...",
            "...#BBBBBB###...",
            "...#BBBB##.##...",
            "...#BBB#...##...",
            "...#BB#....##...",
            "...###.....##...",
            "...#............",
            "................",
            "................",
        },
    };
    // White stands for untouched background, so a picture that drew in white itself would read as
    // left out.
    const std::map<TColor, char> kInks = {{clWhite, '.'}, {sketch::kInk, '#'}, {sketch::kRed, 'R'},
                                          {sketch::kGreen, 'G'}, {sketch::kBlue, 'B'}};
    for (int i = 0; i < PlayerPictures::kCount; ++i) {
        SCOPED_TRACE(i);
        TBitmap bitmap;
        bitmap.SetSize(16, 16);
        // The ground has to be laid first, because drawing a picture leaves its transparent pixels
        // as they were.
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(TRect(0, 0, 16, 16));
        m_controls.images->Draw(bitmap.Canvas(), 0, 0, i, true);
        for (int y = 0; y < 16; ++y) {
            std::string row;
            for (int x = 0; x < 16; ++x) {
                const auto ink = kInks.find(bitmap.Canvas()->Pixels(x, y));
                // A colour outside the table becomes '?', which no expected row contains, so a
                // blended or wrong shade fails and shows its column.
                row += ink != kInks.end() ? ink->second : '?';
            }
            EXPECT_EQ(row, kPictures[i][y]) << "row " << y;
        }
    }
}
