/*
 * Makes the player controls in code and hands back pointers to them. The form owns the controls,
 * so the returned struct can be copied or dropped without freeing anything. The image list is made
 * and filled first because the buttons refer to it, and a running left edge places each control
 * after the one before.
 */
#include "transport_ui/AnimationPlayerControls.h"

#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "platform/dx/TcxImageList.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTrackBar.h"
#include "transport_ui/TransportPictures.h"

AnimationPlayerControls AnimationPlayerControls::build(TForm& form)
{
    AnimationPlayerControls made;
    made.images = new TcxImageList(&form);
    made.images->SetName(u"images");
    TransportPictures::fill_player(made.images);

    made.panel = new KV_Panel(&form);
    made.panel->SetName(u"KV_Panel1");
    made.panel->SetParent(&form);
    made.panel->SetAlign(alTop);
    made.panel->SetHeight(33);
    made.panel->SetBorderWidth(1);
    made.panel->SetBevelOuter(bvNone);
    made.panel->SetCaption(u"");

    // Lined up from the left in the order they are made.
    int left = 1;
    auto button = [&](const char16_t* name, int image) {
        auto* b = new KV_custom_button(&form);
        b->SetName(name);
        b->SetParent(made.panel);
        b->SetBounds(left, 1, 38, 31);
        b->SetAlign(alLeft);
        b->SetCaption(u"");
        b->setShowCaption(false);
        b->setImageList(made.images);
        b->setImageIndex(image);
        b->SetShowHint(true);
        b->SetAutoSize(true);
        // The width is read back after the automatic sizing, so the next control starts where this
        // one really ends. Left-aligned controls line up by their left edges, and the growing
        // value keeps them in order.
        left += b->Width();
        return b;
    };
    made.btn_start = button(u"btn_start", 3);
    made.btn_play = button(u"btn_play", 1);
    made.btn_end = button(u"btn_end", 4);

    made.trackbar = new TTrackBar(&form);
    made.trackbar->SetName(u"trackbar");
    made.trackbar->SetParent(made.panel);
    made.trackbar->SetBounds(left, 1, 188, 31);
    made.trackbar->SetAlign(alLeft);
    made.trackbar->SetShowSelRange(false);
    left += made.trackbar->Width();

    made.edt_time = new TSpinEdit(&form);
    made.edt_time->SetName(u"edt_time");
    made.edt_time->SetParent(made.panel);
    // The field is not aligned, so it is placed by hand 4 pixels after the track bar. With buttons
    // 38 wide and the bar 188 wide, `left` is 1 + 114 + 188 = 303 and the field starts at 307.
    made.edt_time->SetBounds(left + 4, 6, 49, 22);
    made.edt_time->SetMinValue(1);
    made.edt_time->SetMaxValue(600);
    made.edt_time->SetValue(3);
    made.edt_time->SetHint(u"end_time.hint");
    made.edt_time->SetShowHint(true);
    return made;
}
