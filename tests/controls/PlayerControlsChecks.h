#pragma once
// What both animation players show as built, before their first run: three picture buttons
// without captions at their fixed size, and the time field's start value and range, which no
// picture shows.

#include "controls/AnimationPlayerControls.h"
#include "controls/KV_custom_button.h"
#include "platform/vcl/TSpinEdit.h"

#include <gtest/gtest.h>

namespace test_support {

inline void expect_player_controls_as_built(const AnimationPlayerControls& player)
{
    const KV_custom_button* buttons[] = {player.btn_start, player.btn_play, player.btn_end};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const KV_custom_button* button = buttons[i];
        EXPECT_FALSE(button->ShowCaption());
        EXPECT_EQ(button->Width(), 38);
        EXPECT_EQ(button->Height(), 31);
    }
    EXPECT_EQ(player.edt_time->Value(), 3);
    EXPECT_EQ(player.edt_time->MinValue(), 1);
    EXPECT_EQ(player.edt_time->MaxValue(), 600);
    EXPECT_EQ(player.edt_time->Increment(), 1);
}

}
