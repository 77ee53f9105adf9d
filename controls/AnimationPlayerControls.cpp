#include "controls/AnimationPlayerControls.h"

#include "controls/ButtonRow.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/PlayerPictures.h"
#include "platform/dx/TcxImageList.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTrackBar.h"

#include <utility>

void AnimationPlayerControls::build_player(TForm& form)
{
    images = new TcxImageList(&form);
    images->SetName(u"images");
    PlayerPictures::fill(images);

    KV_Panel1 = KV_Panel::make(&form, u"KV_Panel1", &form, alTop, 33, 1);

    ButtonRow row(&form, KV_Panel1, images);
    row.setButtonSize(38, 31);
    row.setShowCaptions(false);
    btn_start = row.add(u"btn_start", alLeft, player_picture::kToStart, u"", u"");
    btn_play = row.add(u"btn_play", alLeft, player_picture::kPlay, u"", u"");
    btn_end = row.add(u"btn_end", alLeft, player_picture::kToEnd, u"", u"");
    int left = btn_end->Left() + btn_end->Width();

    trackbar = new TTrackBar(&form);
    trackbar->SetName(u"trackbar");
    trackbar->SetParent(KV_Panel1);
    trackbar->SetBounds(left, 1, 188, 31);
    trackbar->SetAlign(alLeft);
    trackbar->SetShowSelRange(false);
    left += trackbar->Width();

    edt_time = new TSpinEdit(&form);
    edt_time->SetName(u"edt_time");
    edt_time->SetParent(KV_Panel1);
    edt_time->SetBounds(left + 4, 6, 49, 22);
    edt_time->SetMinValue(1);
    edt_time->SetMaxValue(600);
    edt_time->SetValue(3);
    edt_time->SetHint(u"end_time.hint");
    edt_time->SetShowHint(true);
}

void AnimationPlayerControls::show_player(std::uint64_t count, std::uint64_t last, std::uint64_t current, bool playing,
                                          int seconds)
{
    for (KV_custom_button* button : {btn_start, btn_end, btn_play})
        button->SetEnabled(count > 0);
    btn_play->setImageIndex(playing ? player_picture::kStop : player_picture::kPlay);
    edt_time->SetEnabled(!playing);

    // Showing where the player stands is no seek.
    TNotifyEvent changed = std::move(trackbar->OnChange);
    trackbar->OnChange = nullptr;
    trackbar->SetMin(0);
    trackbar->SetEnabled(count >= 2 && !playing);
    // The range first, so that the position is not held inside an older one.
    trackbar->SetMax(count >= 2 ? static_cast<int>(last) : 1);
    trackbar->SetPosition(static_cast<int>(current));
    trackbar->OnChange = std::move(changed);

    TNotifyEvent timeChanged = std::move(edt_time->OnChange);
    edt_time->OnChange = nullptr;
    edt_time->SetValue(seconds);
    edt_time->OnChange = std::move(timeChanged);
}
