// The tile button: checking within a row of siblings, what its face shows in each state (read
// from the pixels and the text calls), its image lists going away, the pointer events and the
// erase rule while a form is being sized.

#include "controls/KV_Button.h"
#include "controls/WindowSizing.h"
#include "platform/testing/TextCallRecorder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using test_support::WindowTest;

namespace {

// A list of solid images, one per colour.
std::unique_ptr<TImageList> solid_images(int size, std::initializer_list<TColor> colors)
{
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetWidth(size);
    list->SetHeight(size);
    for (TColor color : colors) {
        TBitmap image;
        image.SetSize(size, size);
        image.Canvas()->Brush()->SetColor(color);
        image.Canvas()->FillRect(TRect(0, 0, size, size));
        list->AddMasked(&image, clFuchsia);
    }
    return list;
}

class TileButtonTest : public WindowTest {
protected:
    TileButtonTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 100);
        m_form.Show();
    }

    KV_Button* add(int left)
    {
        auto* button = new KV_Button(&m_form);
        button->SetParent(&m_form);
        button->SetBounds(left, 10, 60, 60);
        button->Colors()->set_colors(KV_Colors::GradientHiSlot, clWhite);
        button->Colors()->set_colors(KV_Colors::GradientLoSlot, clWhite);
        return button;
    }

    TBitmap& paint(KV_Button& button)
    {
        m_picture.SetSize(button.Width(), button.Height());
        button.PaintTo(m_picture.Canvas(), 0, 0);
        return m_picture;
    }
    TColor at(int x, int y) { return m_picture.Canvas()->Pixels(x, y); }

    TForm m_form{nullptr, 0};
    TBitmap m_picture;
    std::unique_ptr<TImageList> m_pictures{solid_images(16, {clRed})};
    // An icon (green) and a check mark (blue).
    std::unique_ptr<TImageList> m_icons{solid_images(8, {clLime, clBlue})};
};

}

TEST_F(TileButtonTest, PressingChecksOneAmongItsSiblings)
{
    KV_Button* buttons[] = {add(10), add(80), add(150)};
    buttons[0]->set_checked(true);
    buttons[2]->set_checked(true);
    EXPECT_FALSE(buttons[0]->Checked());
    for (int round = 0; round < 2; ++round) {
        user_input::click(*buttons[1], {30, 30});
        process_messages();
        EXPECT_FALSE(buttons[0]->Checked());
        EXPECT_TRUE(buttons[1]->Checked());
        EXPECT_FALSE(buttons[2]->Checked());
    }
}

TEST_F(TileButtonTest, FaceShowsPictureIconCheckMarkAndCaption)
{
    KV_Button& b = *add(10);
    b.set_img_list(m_pictures.get());
    b.set_icon_list(m_icons.get());
    b.set_img_i(0);
    b.set_icon_i(0);
    b.set_check_i(1);
    b.SetCaption(u"Tile");
    b.set_checked(true);

    test_support::TextCallRecorder texts;
    paint(b);
    EXPECT_EQ(at(30, 30), clRed);    // the picture, centred
    EXPECT_EQ(at(16, 38), clLime);   // the icon at (15, height - 15 - 8)
    // Its corners exactly: 8 pixels from (15, 37).
    EXPECT_EQ(at(15, 37), clLime);
    EXPECT_EQ(at(22, 44), clLime);
    EXPECT_EQ(at(14, 37), clWhite);
    EXPECT_EQ(at(15, 36), clWhite);
    EXPECT_EQ(at(22, 45), clWhite);
    EXPECT_EQ(at(12, 12), clWhite);  // a checked plain button shows no check mark
    ASSERT_EQ(texts.calls().size(), 1u);
    EXPECT_EQ(texts.calls()[0].text, u"Tile");
    EXPECT_EQ(texts.calls()[0].rect.top, 2);
    EXPECT_EQ(texts.calls()[0].format, UINT(DT_CENTER | DT_NOCLIP));

    // The caption is written in the button's own font.
    const int size = b.Font()->Size();
    b.Font()->SetColor(clBlue);
    b.Font()->SetSize(16);
    b.set_img_i(-1);
    paint(b);
    int blue = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            blue += at(x, y) == clBlue ? 1 : 0;
    EXPECT_GT(blue, 20) << "caption pixels in the font's colour";
    EXPECT_GT(texts.calls()[1].rect.bottom - texts.calls()[1].rect.top, 20) << "the face's text band follows the font's height";
    b.Font()->SetColor(clBlack);
    b.Font()->SetSize(size);
    b.set_img_i(0);
    texts.clear();

    b.SetType(bt_RADIO_BUTTON);
    paint(b);
    EXPECT_EQ(at(12, 12), clBlue);
    b.set_checked(false);
    paint(b);
    EXPECT_EQ(at(12, 12), clWhite);

    b.SetImageAlign(at_BOTTOM);
    paint(b);
    EXPECT_EQ(at(30, 60 - 5 - 1), clRed);
    EXPECT_EQ(at(30, 60 - 5), clWhite);
    EXPECT_EQ(at(30, 60 - 5 - 16 - 1), clWhite);
    b.SetImageAlign(at_TOP);
    paint(b);
    EXPECT_EQ(at(30, 0), clRed);  // over the bevel
    EXPECT_EQ(at(30, 15), clRed);
    EXPECT_EQ(at(30, 16), clWhite);
    EXPECT_EQ(at(22, 8), clRed);  // x = (60 - 16) / 2
    EXPECT_EQ(at(21, 8), clWhite);

    // Disabled: the face, icon and caption, but no picture where it stood.
    b.set_enabled(false);
    texts.clear();
    paint(b);
    EXPECT_EQ(at(30, 15), clWhite);
    EXPECT_EQ(at(22, 8), clWhite);
    EXPECT_EQ(at(16, 38), clLime);
    EXPECT_EQ(texts.calls().size(), 1u);
}

TEST_F(TileButtonTest, FreedListsAreLetGo)
{
    KV_Button& b = *add(10);
    b.set_img_list(m_pictures.get());
    b.set_icon_list(m_icons.get());
    int before = b.InvalidationCount();
    b.set_img_list(m_pictures.get());
    EXPECT_EQ(b.InvalidationCount(), before);
    // Each is let go when it is freed, and only it.
    m_icons.reset();
    EXPECT_EQ(b.IconList(), nullptr);
    EXPECT_EQ(b.ImageList(), m_pictures.get());
    m_icons = solid_images(8, {clLime});
    b.set_icon_list(m_icons.get());
    m_pictures.reset();
    EXPECT_EQ(b.ImageList(), nullptr);
    EXPECT_EQ(b.IconList(), m_icons.get());
    m_icons.reset();
    EXPECT_EQ(b.IconList(), nullptr);
    b.set_img_i(0);
    b.set_icon_i(0);
    paint(b);
    EXPECT_EQ(at(30, 30), clWhite);
    EXPECT_EQ(at(16, 38), clWhite);
}

TEST_F(TileButtonTest, PointerEventsAndTheEraseRule)
{
    KV_Button& b = *add(10);
    std::vector<const char*> seen;
    b.OnMouseEnter = [&](TObject*) { seen.push_back("enter"); };
    b.OnMouseLeave = [&](TObject*) { seen.push_back("leave"); };
    user_input::move_to(b, {5, 5});
    user_input::move_to(m_form, {200, 90});
    process_messages();
    EXPECT_EQ(seen, (std::vector<const char*>{"enter", "leave"}));

    b.SetColor(clYellow);
    TBitmap target;
    target.SetSize(60, 60);
    // The erase is answered as done either way, so nothing paints the control's colour over it.
    is_window_sizing = true;
    EXPECT_EQ(b.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Canvas()->Handle())), 1);
    is_window_sizing = false;
    EXPECT_EQ(target.Canvas()->Pixels(30, 30), clWhite);
    EXPECT_EQ(b.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Canvas()->Handle())), 1);
    EXPECT_EQ(target.Canvas()->Pixels(30, 30), clWhite);
    // Painted over the erase: the face, not the control's colour.
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), TColor(ColorToRGB(clBtnHighlight)));
}

// From the outside in: the outer bevel, a border in the button's colour, the inner bevel; each
// frame moves the next one inwards by its width (read on both sides at half height).
TEST_F(TileButtonTest, FramesStackOuterBevelBorderAndInnerBevel)
{
    const TColor hi = clYellow, lo = clPurple, own = clNavy;
    struct Case {
        TBevelCut outer;
        int border;
        TBevelCut inner;
        TColor left[2];
        TColor right[2];  // the last column, then the one before it
    };
    const Case cases[] = {
        {bvRaised, 1, bvNone, {hi, own}, {lo, own}},
        {bvNone, 1, bvRaised, {own, hi}, {own, lo}},
        {bvLowered, 0, bvRaised, {lo, hi}, {hi, lo}},
        {bvRaised, 0, bvLowered, {hi, lo}, {lo, hi}},
        {bvNone, 2, bvLowered, {own, own}, {own, own}},
    };
    KV_Button& b = *add(10);
    b.Colors()->set_colors(KV_Colors::BorderHiSlot, hi);
    b.Colors()->set_colors(KV_Colors::BorderLoSlot, lo);
    b.SetColor(own);
    b.SetBevelWidth(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "outer " << c.outer << " border " << c.border << " inner " << c.inner);
        b.SetBevelOuter(c.outer);
        b.SetBorderWidth(c.border);
        b.SetBevelInner(c.inner);
        paint(b);
        EXPECT_EQ(at(0, 30), c.left[0]);
        EXPECT_EQ(at(1, 30), c.left[1]);
        EXPECT_EQ(at(59, 30), c.right[0]);
        EXPECT_EQ(at(58, 30), c.right[1]);
        EXPECT_EQ(at(30, 30), clWhite);  // the face inside them all
        // The face covers the button but its two outermost pixels on every side.
        EXPECT_EQ(at(2, 30), clWhite);
        EXPECT_EQ(at(57, 30), clWhite);
        EXPECT_EQ(at(30, 2), clWhite);
        EXPECT_EQ(at(30, 57), clWhite);
    }
}

// The index setters and enabling repaint the button; handing it an image list does not.
TEST_F(TileButtonTest, IndexSettersAndEnablingRepaintButListSettersDoNot)
{
    KV_Button& b = *add(10);
    const struct {
        const char* name;
        std::function<void(KV_Button&)> set;
        bool repaints;
    } kCases[] = {
        {"picture index", [](KV_Button& x) { x.set_img_i(0); }, true},
        {"check mark index", [](KV_Button& x) { x.set_check_i(1); }, true},
        {"icon index", [](KV_Button& x) { x.set_icon_i(0); }, true},
        {"enabled", [](KV_Button& x) { x.set_enabled(true); }, true},
        {"picture list", [this](KV_Button& x) { x.set_img_list(m_pictures.get()); }, false},
        {"icon list", [this](KV_Button& x) { x.set_icon_list(m_icons.get()); }, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const int before = b.InvalidationCount();
        c.set(b);
        EXPECT_EQ(b.InvalidationCount() > before, c.repaints);
    }
    EXPECT_EQ(b.ImageIndex(), 0);
    EXPECT_EQ(b.ImageCheckIndex(), 1);
    EXPECT_EQ(b.IconIndex(), 0);
}

// The check mark is the icon list's image ImageCheckIndex, the first one included, with its
// top-left corner at (10, 10).
TEST_F(TileButtonTest, CheckMarkOfARadioButtonStandsAtTenTen)
{
    KV_Button& b = *add(10);
    b.SetType(bt_RADIO_BUTTON);
    b.set_icon_list(m_icons.get());
    b.set_check_i(0);
    b.set_checked(true);
    paint(b);
    EXPECT_EQ(at(10, 10), clLime);
    EXPECT_EQ(at(17, 17), clLime);
    EXPECT_EQ(at(9, 10), clWhite);
    EXPECT_EQ(at(10, 9), clWhite);
    EXPECT_EQ(at(18, 17), clWhite);
    EXPECT_EQ(at(17, 18), clWhite);
}

// A press on the checked button keeps it checked and repaints it at once; the release repaints it
// again; both reach the button's mouse events. A button outside any parent checks itself alone.
TEST_F(TileButtonTest, PressAndReleaseRepaintTheCheckedButton)
{
    KV_Button& b = *add(10);
    b.set_checked(true);
    std::vector<const char*> events;
    b.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("down"); };
    b.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
    user_input::move_to(b, {30, 30});
    process_messages();
    int before = b.InvalidationCount();
    user_input::press();
    process_messages();
    EXPECT_GT(b.InvalidationCount(), before);
    EXPECT_TRUE(b.Checked());
    before = b.InvalidationCount();
    user_input::release();
    process_messages();
    EXPECT_GT(b.InvalidationCount(), before);
    EXPECT_TRUE(b.Checked());
    EXPECT_EQ(events, (std::vector<const char*>{"down", "up"}));

    KV_Button lone(nullptr);
    lone.set_checked(true);
    EXPECT_TRUE(lone.Checked());
    lone.set_checked(false);
    EXPECT_FALSE(lone.Checked());
}
