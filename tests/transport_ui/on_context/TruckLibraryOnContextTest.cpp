// The truck library window on the plug-in's context alone: what it changes lands in the context's
// plan and is reported to it, and what it refuses it says through the context.

#include "tests/context/ContextFixture.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_custom_button.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <string>
#include <vector>

namespace {

class TruckLibraryOnContextTest : public test_support::ContextFixture {
protected:
    Tfrm_truck_library& open()
    {
        m_window = make_object<Tfrm_truck_library>(m_context.get());
        m_context->registerWindow(m_window);
        m_window->Show();
        process_messages();
        return *m_window;
    }

    test_support::PlanBuilder plan() { return {m_context->truckLibrary, m_context->transportList}; }

    std::vector<std::u16string> names() const
    {
        std::vector<std::u16string> shown;
        for (const auto* truck : m_context->truckLibrary.trucks)
            shown.push_back(truck->name.str());
        return shown;
    }

    Tfrm_truck_library* m_window{nullptr};
};

TEST_F(TruckLibraryOnContextTest, AnAddedTruckLandsInTheContextsPlanAndIsReported)
{
    plan().truck(u"T1", 20000, 12000);
    Tfrm_truck_library& window = open();
    user_input::click(*window.buttonAdd, {5, 5});
    process_messages();
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"T1", u"New truck"}));
    EXPECT_EQ(m_context->reporters, std::vector<TForm*>{&window});
    test_support::ExpectPlanInStep(m_context->transportList, m_context->truckLibrary);
}

TEST_F(TruckLibraryOnContextTest, ATruckInUseIsKeptAndTheRefusalIsSaidThroughTheContext)
{
    TruckLibrary::TruckItem* used = plan().truck(u"T1", 20000, 12000);
    plan().transport(1, used);
    used->selected = true;
    Tfrm_truck_library& window = open();
    m_user.answer_message_box(IDOK);
    user_input::click(*window.buttonRemove, {5, 5});
    process_messages();
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(m_user.questions()[0].text.str(), u"A truck in use stays.");
    EXPECT_EQ(m_user.questions()[0].caption.str(), u"Brenso Plugin");
    EXPECT_EQ(names(), std::vector<std::u16string>{u"T1"});
    EXPECT_TRUE(m_context->reporters.empty());
    test_support::ExpectPlanInStep(m_context->transportList, m_context->truckLibrary);
}

}
