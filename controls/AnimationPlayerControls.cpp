/*
 * Builds the playback bar of an animation window and carries events between its controls and the
 * player. build_player must come first, since the handlers and show_player use the player and host
 * handle it stores. User input goes from a control's event to the player, and a seek then has the
 * host redraw and the player refresh its window. show_player works the other way, copying the
 * player's state into the controls with their change events muted.
 */
#include "controls/AnimationPlayerControls.h"

#include "controls/AnimationPlayer.h"
#include "controls/ButtonRow.h"
#include "controls/EventMute.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/PlayerPictures.h"
#include "host/ViewerApi.h"
#include "platform/dx/TcxImageList.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTrackBar.h"

#include <algorithm>

void AnimationPlayerControls::build_player(TForm& form, AnimationPlayer& player, viewer::PluginHandle handle)
{
    m_player = &player;
    m_handle = handle;
    images = make_named<TcxImageList>(&form, u"images");
    PlayerPictures::fill(images);

    KV_Panel1 = KV_Panel::make(&form, u"KV_Panel1", &form, alTop, 33, 1);

    ButtonRow row(&form, KV_Panel1, images);
    row.setButtonSize(38, 31);
    row.setShowCaptions(false);
    btn_start = row.add(u"btn_start", alLeft, player_picture::kToStart, u"", u"");
    btn_play = row.add(u"btn_play", alLeft, player_picture::kPlay, u"", u"");
    btn_end = row.add(u"btn_end", alLeft, player_picture::kToEnd, u"", u"");
    // Read back from the last button, as the row lets buttons size themselves. If they keep 38
    // pixels, the track bar starts at 114 and the time field at 306.
    int left = btn_end->Left() + btn_end->Width();

    trackbar = make_named<TTrackBar>(&form, u"trackbar");
    trackbar->SetParent(KV_Panel1);
    trackbar->SetBounds(left, 1, 188, 31);
    trackbar->SetAlign(alLeft);
    trackbar->SetShowSelRange(false);
    left += trackbar->Width();

    edt_time = make_named<TSpinEdit>(&form, u"edt_time");
    edt_time->SetParent(KV_Panel1);
    edt_time->SetBounds(left + 4, 6, 49, 22);
    edt_time->SetMinValue(1);
    edt_time->SetMaxValue(600);
    edt_time->SetValue(3);
    edt_time->SetHint(u"end_time.hint");
    edt_time->SetShowHint(true);

    // Attached last, so that the starting values set above do not reach the player as changes. The
    // handlers capture `this`, which must therefore outlive their use by the controls.
    btn_start->OnClick = [this](TObject* s) { btn_startClick(s); };
    btn_play->OnClick = [this](TObject* s) { btn_playClick(s); };
    btn_end->OnClick = [this](TObject* s) { btn_endClick(s); };
    trackbar->OnChange = [this](TObject* s) { trackbarChange(s); };
    edt_time->OnChange = [this](TObject* s) { edt_timeChange(s); };
}

void AnimationPlayerControls::show_player()
{
    const std::uint64_t count = m_player->frame_count();
    const bool playing = m_player->is_playing();
    // The play button stays enabled during a run, since it is also the stop button.
    for (KV_custom_button* button : {btn_start, btn_end, btn_play})
        button->SetEnabled(count > 0);
    btn_play->setImageIndex(playing ? player_picture::kStop : player_picture::kPlay);
    edt_time->SetEnabled(!playing);

    {
        // Showing where the player stands is no seek.
        EventMute mute(trackbar->OnChange);
        trackbar->SetMin(0);
        trackbar->SetEnabled(count >= 2 && !playing);
        // The range first, so that the position is not held inside an older one.
        trackbar->SetMax(count >= 2 ? static_cast<int>(m_player->last_frame()) : 1);
        trackbar->SetPosition(static_cast<int>(m_player->current_frame()));
    }
    // Without the mute, showing the run time would send it straight back through edt_timeChange.
    EventMute mute(edt_time->OnChange);
    edt_time->SetValue(m_player->run_seconds());
}

void AnimationPlayerControls::redraw()
{
    viewer::invalidate(m_handle);
    m_player->refresh();
}

void AnimationPlayerControls::trackbarChange(TObject*)
{
    // Held at 0 before the cast, because a negative position would turn into a huge unsigned frame
    // number.
    if (m_player->track(static_cast<std::uint64_t>(std::max(0, trackbar->Position()))))
        redraw();
}

void AnimationPlayerControls::btn_startClick(TObject*)
{
    m_player->seek(0);
    redraw();
}

void AnimationPlayerControls::btn_endClick(TObject*)
{
    m_player->seek(m_player->last_frame());
    redraw();
}

void AnimationPlayerControls::btn_playClick(TObject*)
{
    if (m_player->is_playing()) {
        btn_play->setImageIndex(player_picture::kPlay);
        // On false the run is still winding up inside play, and refreshes the controls itself when
        // it ends.
        if (!m_player->stop())
            return;
    } else {
        // The picture changes before the call, because play returns only after the run; a click
        // during the run comes in through the branch above.
        btn_play->setImageIndex(player_picture::kStop);
        m_player->play();
    }
    m_player->refresh();
}

void AnimationPlayerControls::edt_timeChange(TObject*) { m_player->set_run_seconds(edt_time->Value()); }
