// The transport list window on the plug-in's context alone: what it does to the view and how it
// removes transports it asks of the context, and the plan it leaves is the context's.

#include "tests/context/ContextFixture.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_custom_button.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_transport_list.h"

#include <string>
#include <vector>

namespace {

using Commands = std::vector<std::string>;

// Runs a transport list window against a context that records what is asked of it. Each test
// builds its plan in the context, opens the window, calls UpdateData on it, then presses buttons
// and compares the recorded commands. The plan and the window share the context's truck library
// and transport list, so a test sees the window's effect by reading the context again.
class TransportListOnContextTest : public test_support::ContextFixture {
protected:
    Tfrm_transport_list& open()
    {
        m_window = make_object<Tfrm_transport_list>(m_context.get());
        m_context->registerWindow(m_window);
        m_window->Show();
        process_messages();
        // Pending messages have run by now, so whatever opening the window asked for is dropped
        // too and the tests can compare the whole list.
        m_context->commands.clear();
        return *m_window;
    }

    test_support::PlanBuilder plan() { return {m_context->truckLibrary, m_context->transportList}; }

    void click(KV_custom_button& button)
    {
        user_input::click(button, {5, 5});
        process_messages();
    }

    Tfrm_transport_list* m_window{nullptr};
};

TEST_F(TransportListOnContextTest, HidingAndShowingTheObjectsAreTheContextsCommands)
{
    plan().transport(1, plan().no_truck(), {{50, 100.0, 1000.0}})->selected = true;
    Tfrm_transport_list& window = open();
    window.UpdateData();
    // Only viewer calls made by the two clicks may count in the last expectation.
    m_viewer.calls().clear();

    click(*window.btn_hide);
    click(*window.btn_highlight);
    EXPECT_EQ(m_context->commands, (Commands{"hideObjects", "showSelectedObjects"}));
    EXPECT_TRUE(m_viewer.calls().calls_named("set_object_visible").empty()) << "the window reaches no host itself";
}

TEST_F(TransportListOnContextTest, RemovingTransportsIsOneCommandOfTheContext)
{
    Truck* truck = plan().truck(u"T1");
    plan().transport(1, truck, {{50, 100.0, 1000.0}})->selected = true;
    plan().transport(2, truck);
    plan().transport(3, truck);
    Tfrm_transport_list& window = open();
    window.UpdateData();

    m_user.answer_message_box(IDYES);
    click(*window.buttonRemove);
    // The click took out the selected transport 1 and left 2 and 3, so index 1 is now transport 3
    // and number 2 stays.
    window.DeleteItem(1);
    EXPECT_EQ(m_context->commands, (Commands{"removeTransports", "removeTransports"}));
    ASSERT_EQ(m_context->transportList.transports.size(), 1u);
    EXPECT_EQ(m_context->transportList.transports[0]->number, 2);
    EXPECT_EQ(m_context->reporters, (std::vector<TForm*>{&window, &window}));
    test_support::ExpectPlanInStep(m_context->transportList, m_context->truckLibrary);
}

}
