// The guard that keeps a control's change handler quiet while code sets the control: the handler
// is back when the guard's scope ends, however it ends.

#include "controls/EventMute.h"

#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/TTrackBar.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(EventMuteTest, SilencesTheHandlerAndRestoresItOnEveryWayOut)
{
    auto bar = make_owned<TTrackBar>(nullptr);
    bar->SetMax(10);
    int changes = 0;
    bar->OnChange = [&changes](TObject*) { ++changes; };

    {
        EventMute mute(bar->OnChange);
        bar->SetPosition(3);
        EXPECT_FALSE(bar->OnChange);
    }
    EXPECT_EQ(bar->Position(), 3);
    EXPECT_EQ(changes, 0);
    bar->SetPosition(4);
    EXPECT_EQ(changes, 1);

    // A refresh that throws half way still gives the handler back.
    EXPECT_THROW(
        {
            EventMute mute(bar->OnChange);
            bar->SetPosition(5);
            throw std::runtime_error("refresh failed");
        },
        std::runtime_error);
    EXPECT_EQ(changes, 1);
    bar->SetPosition(6);
    EXPECT_EQ(changes, 2);
}

}
