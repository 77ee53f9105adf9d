// A form of the library's drawn controls for a person to look at: tab strips at the bottom and
// the top, a row of tile buttons, a group box, a label group of a transport's values and a panel
// of markup texts, written to drawn_controls.png.

#include "controls/DrawHTML.h"
#include "controls/KV_Button.h"
#include "controls/KV_TabSet.h"
#include "controls/KV_label_group.h"
#include "platform/testing/WindowTest.h"
#include "tests/controls/DrawnControlsFixtures.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using test_support::MarkupPanel;
using test_support::WindowTest;
using test_support::shapes;

// Fills one borderless form with controls at mostly fixed places and paints it in a set order. A
// first paint settles where the tabs lie, the pointer then moves onto one of them, and only after
// that is the file saved and a second bitmap painted for the checks. The bottom strip and the
// tiles share one list of plain-coloured images, so a single pixel tells which picture a tile
// shows. Only the tiles are checked by pixel; the rest is left to the eye.
class DrawnControlsPictureTest : public WindowTest {};

TEST_F(DrawnControlsPictureTest, Picture)
{
    TForm form(nullptr, 0);
    // Without a frame or caption the client area starts at the window's corner, so the controls'
    // bounds serve directly as pixel positions in the painted bitmaps.
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 460, 330);
    form.SetColor(clBtnFace);
    form.Show();
    // TColor holds blue, green, red from the high byte down: image 0 is orange and image 1 green.
    // The checks at the end compare with these values.
    auto images = shapes(16, {TColor(0x2080F0), TColor(0x30A030)});
    auto icons = shapes(12, {TColor(0x808000), TColor(0x0000C0)});

    // The form owns each control made with it as owner and frees it, so nothing here is deleted by
    // hand.
    auto* bottom = new KV_TabSet(&form);
    bottom->SetParent(&form);
    bottom->HandleNeeded();
    bottom->setImageList(images.get());
    bottom->Tabs()->Add(u"Transports");
    bottom->Tabs()->Add(u"Loads", 1);
    bottom->Tabs()->Add(u"Trucks");
    bottom->setSelectedIndex(1);
    auto* tools = new TPanel(&form);
    tools->SetCaption(u"embedded");
    bottom->setEmbededControl(tools);

    auto* top = new KV_TabSet(&form);
    top->SetParent(&form);
    top->HandleNeeded();
    top->SetAlign(alTop);
    top->setOrientation(toTop);
    top->Tabs()->Add(u"Plan");
    top->Tabs()->Add(u"Schedule");
    top->Tabs()->Add(u"Report", 0);

    const char16_t* captions[] = {u"Crane", u"Truck", u"Store"};
    for (int i = 0; i < 3; ++i) {
        auto* tile = new KV_Button(&form);
        tile->SetParent(&form);
        // Tiles 70 wide with gaps of 4 start at 10, 84 and 158; the checking loop repeats this
        // formula and must change with it.
        tile->SetBounds(10 + 74 * i, 40, 70, 70);
        tile->Colors()->set_colors(KV_Colors::GradientHiSlot, TColor(0xFFF4E8));
        tile->Colors()->set_colors(KV_Colors::GradientLoSlot, TColor(0xE8C8A8));
        tile->SetType(bt_RADIO_BUTTON);
        tile->set_img_list(images.get());
        tile->set_icon_list(icons.get());
        tile->set_img_i(i % 2);
        tile->set_icon_i(0);
        tile->set_check_i(1);
        tile->SetCaption(captions[i]);
        tile->SetImageAlign(at_BOTTOM);
        // Only the middle tile is checked, which lets the loop below test both that the mark
        // appears and that it stays away.
        if (i == 1)
            tile->set_checked(true);
    }

    auto* route = new KV_GroupBox(&form);
    route->SetParent(&form);
    route->SetBounds(10, 116, 220, 44);
    route->SetCaption(u"Route");
    auto* stops = new TLabel(&form);
    stops->SetParent(route);
    stops->SetBounds(12, 18, 196, 16);
    stops->SetCaption(u"Yard 2 \u2192 Site north, gate B");

    auto* transport = new KV_label_group(&form);
    transport->SetParent(&form);
    transport->SetBounds(10, 166, 220, 100);
    transport->SetCaption(u"Transport TR-104");
    transport->SetAutoSize(true);
    const char16_t* values[][2] = {
        {u"Truck", u"Flatbed 40 t"}, {u"Loads", u"12"}, {u"Internal", u"not shown"},
        {u"Total mass", u"18 450 kg"}, {u"Arrival", u"07:30"},
    };
    for (const auto& [title, text] : values) {
        LabelItem* item = transport->Labels()->Add();
        item->setTitle(title);
        item->setText(text);
    }
    // Index 2 is the "Internal" row. Its own text says what the viewer should find: no such line
    // in the group.
    transport->Labels()->getItem(2)->setVisible(false);

    auto* html = new MarkupPanel(&form);
    html->SetParent(&form);
    html->SetBounds(240, 40, 210, 240);
    html->SetColor(clWhite);
    html->texts = {
        u"<b>Bold</b>, <i>italic</i> and <u>underlined words across gaps</u>.",
        u"<font color=\"#C00000\">Red</font>, <font color='#008000'>green</font> and <font color=#0000FF>blue</font> text.",
        u"Marks: <hl>done</hl> <sl>chosen</sl> <mk>late</mk>",
        u"H<sub>2</sub>O and m<sup>3</sup> in <strong>one</strong> line.",
        u"<p>A wrapped paragraph of several words that runs on over the panel's width.<p>And a second paragraph.",
    };

    process_messages();
    // The tabs are hit where they were last drawn.
    TBitmap first;
    first.SetSize(form.Width(), form.Height());
    form.PaintTo(first.Canvas(), 0, 0);
    // The point is in the strip's own coordinates, 5 pixels into the third tab, and is taken from
    // the rectangle the paint above left behind.
    user_input::move_to(*bottom, {bottom->Tabs()->getTab(2)->Rect().Left + 5, 8});
    process_messages();
    ASSERT_TRUE(save_window_png(form, std::string(BRENSO_PICTURE_DIR) + "/drawn_controls.png"));

    // The tiles: each picture centred across, 5 pixels above the bottom; the check mark at
    // (10, 10) on the checked radio tile only.
    TBitmap picture;
    picture.SetSize(form.Width(), form.Height());
    form.PaintTo(picture.Canvas(), 0, 0);
    for (int i = 0; i < 3; ++i) {
        const int left = 10 + 74 * i, top = 40;
        // A 16-pixel image in a 70-pixel tile starts at (70 - 16) / 2 = 27 across and 70 - 16 - 5
        // = 49 down; adding 8 reaches its middle. For the second tile that is pixel (119, 97).
        EXPECT_EQ(picture.Canvas()->Pixels(left + 27 + 8, top + 49 + 8), i % 2 == 0 ? TColor(0x2080F0) : TColor(0x30A030))
            << i;
        EXPECT_EQ(picture.Canvas()->Pixels(left + 10 + 6, top + 10 + 6) == TColor(0x0000C0), i == 1) << i;
    }
}
