// The transport windows' tool bars as drawn, each compared with its reference picture: which
// picture each button shows, its caption, its place and its enabled look, all at once.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_Panel.h"
#include "core/Transport.h"
#include "platform/testing/ReferencePicture.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::PlanBuilder;

// Captions are drawn with the machine's fonts: a few anti-aliased pixels may differ.
constexpr test_support::PictureTolerance kTextTolerance{48, 0.0005};

// Fills the controller with a small fixed plan, opens each transport window on it and compares the
// window's bars, panel by panel, with stored pictures. SetUp runs before each test and puts the
// selections into the plan's data before a window exists, so the enabled look of the buttons comes
// from that data. Each test then opens its window through the controller, processes the pending
// messages and only then reads the window's global pointer. Changing the plan or its selections
// can therefore change several reference pictures at once.
class TransportToolbarPicturesTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the steps below already work on its controller.
        PlanningModelFixture::SetUp();
        open_model({{50, 9000.0, 5000.0}, {52, 8000.0, 6000.0}});
        // Both lists are emptied so that they hold just the one truck and two transports built
        // here.
        controller().transportList.Clear();
        controller().truckLibrary.Clear();
        PlanBuilder plan(controller().truckLibrary, controller().transportList);
        TruckLibrary::TruckItem* truck = plan.truck(u"T1", 24000, 13600);
        m_transport = plan.transport(1, truck, {{50, 9000, 5000}, {52, 8000, 6000}});
        // This transport has no items and stays unselected, so exactly one of the two transports
        // is selected.
        plan.transport(2, truck);
        // Something selected everywhere, so that every button is drawn enabled but those that
        // need a selection in the view.
        m_transport->selected = true;
        // Index 0 is the first of the two items given above; the second stays unselected.
        m_transport->details.SelectItem(0, true);
        truck->selected = true;
    }

    // Builds the path from a bare name: "truck_library_top" becomes
    // transport_ui/pictures/truck_library_top.png under the test data directory.
    static std::string reference(const char* name)
    {
        return std::string(BRENSO_TEST_DATA_DIR) + "/transport_ui/pictures/" + name + ".png";
    }

    // Set in SetUp and used after the local PlanBuilder is gone, so the transport has to outlive
    // its builder.
    Transport* m_transport{nullptr};
};

TEST_F(TransportToolbarPicturesTest, TransportListBars)
{
    controller().on_button_click(static_cast<int>(controller().btnTransportListId));
    process_messages();
    Tfrm_transport_list& window = *frm_transport_list;
    window.UpdateData();
    process_messages();
    // EXPECT rather than ASSERT, so a mismatch in one bar still lets the other bars be compared.
    EXPECT_TRUE(test_support::window_matches_reference(*window.panelTop, reference("transport_list_top"),
                                                       BRENSO_PICTURE_DIR, kTextTolerance));
    EXPECT_TRUE(test_support::window_matches_reference(*window.KV_Panel1, reference("transport_list_bottom"),
                                                       BRENSO_PICTURE_DIR, kTextTolerance));
    EXPECT_TRUE(test_support::window_matches_reference(*window.KV_Panel4, reference("transport_list_side"),
                                                       BRENSO_PICTURE_DIR, kTextTolerance));
}

TEST_F(TransportToolbarPicturesTest, TransportDetailsBars)
{
    // Opened directly for the transport with two items, without going through the list window.
    controller().ShowTransportDetails(m_transport);
    process_messages();
    Tfrm_transport_details& window = *frm_transport_details;
    EXPECT_TRUE(test_support::window_matches_reference(*window.panelTop, reference("transport_details_top"),
                                                       BRENSO_PICTURE_DIR, kTextTolerance));
    EXPECT_TRUE(test_support::window_matches_reference(*window.KV_Panel4, reference("transport_details_side"),
                                                       BRENSO_PICTURE_DIR, kTextTolerance));
}

TEST_F(TransportToolbarPicturesTest, TruckLibraryBar)
{
    controller().on_button_click(static_cast<int>(controller().btnTruckLibraryId));
    process_messages();
    EXPECT_TRUE(test_support::window_matches_reference(*frm_truck_library->panelTop, reference("truck_library_top"),
                                                       BRENSO_PICTURE_DIR, kTextTolerance));
}

}
