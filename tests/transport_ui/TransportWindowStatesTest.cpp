// What the transport windows enable for each state of their lists, checked whole for every
// control and menu entry, their column of view buttons, and the overload marks the details window
// recomputes after a sort by any column.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "core/Transport.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/win/CodePages.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::PlanBuilder;

// Checks, on a fixture that loads a small model, which controls the transport list, transport
// details and truck library windows enable, how they are laid out and placed, and how the details
// window marks overloaded items. SetUp leaves an empty plan and a library with one truck, and the
// tests add their transports on that truck through plan(). Windows are opened through the
// controller, then pending messages are processed before the global window pointers are read. Most
// tests run a table of cases, with SCOPED_TRACE naming the case that fails.
class TransportWindowStatesTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the model and the controller's lists used
        // below come from the fixture.
        PlanningModelFixture::SetUp();
        open_model({{50, 9000.0, 5000.0}, {52, 8000.0, 6000.0}, {54, 9000.0, 7000.0}});
        // Transports go before the trucks, since a transport refers to its truck by pointer.
        controller().transportList.Clear();
        controller().truckLibrary.Clear();
        m_truck = plan().truck(u"T1", 24000, 13600);
    }

    // A new builder is made on each call, but they all write to the controller's own library and
    // list, so what separate calls add ends up in the same plan.
    PlanBuilder plan() { return PlanBuilder(controller().truckLibrary, controller().transportList); }

    Tfrm_transport_list& open_list()
    {
        // Goes through the controller's button handler, as a click on the toolbar would, instead
        // of showing the form directly.
        controller().on_button_click(static_cast<int>(controller().btnTransportListId));
        process_messages();
        return *frm_transport_list;
    }

    // The details of a new transport, and the truck library.
    void open_details_and_library()
    {
        controller().ShowTransportDetails(plan().transport(1, m_truck));
        controller().on_button_click(static_cast<int>(controller().btnTruckLibraryId));
        process_messages();
    }

    // Set in SetUp. The tests clear only the transport list after that, so the pointer keeps
    // naming a truck that is in the library.
    TruckLibrary::TruckItem* m_truck{nullptr};
};

TEST_F(TransportWindowStatesTest, ListEnablesEachEntryByTheTransportsAndTheirSelection)
{
    struct Case {
        const char* name;
        int transports;
        bool selectSecond;
        bool anySelected;
        bool anyTransport;
    };
    // The selected transport is also the last one, and move down is still expected to be enabled:
    // the buttons follow whether something is selected, not where it stands.
    const Case cases[] = {
        {"empty list", 0, false, false, false},
        {"transports, none selected", 2, false, false, true},
        {"the last transport selected", 2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller().transportList.Clear();
        // Numbers run from 1, so with two transports n == 2 is the last one. With none the loop
        // does not run and the list stays empty.
        for (int n = 1; n <= c.transports; ++n)
            plan().transport(n, m_truck)->selected = c.selectSecond && n == 2;
        Tfrm_transport_list& window = open_list();
        // From the second case on the window has been opened before, and the list was rebuilt
        // without telling it, so it must read the data again before its controls are checked.
        window.UpdateData();
        process_messages();

        // The casts give the braced list a single element type; pointers to different control
        // classes would not deduce one.
        for (TControl* control : {static_cast<TControl*>(window.buttonRemove), static_cast<TControl*>(window.btn_move_up),
                                  static_cast<TControl*>(window.btn_move_down), static_cast<TControl*>(window.btn_animate),
                                  static_cast<TControl*>(window.btn_highlight), static_cast<TControl*>(window.btn_zoom_to),
                                  static_cast<TControl*>(window.btn_hide)})
            EXPECT_EQ(control->Enabled(), c.anySelected) << win::utf16_to_utf8(control->Name().str());
        // Menu entries are TdxBarItem and not TControl, so they need a loop of their own.
        for (TdxBarItem* item : {window.btn_selected_trucks, window.btn_selected_trucks_single, window.btn_export_csv})
            EXPECT_EQ(item->Enabled(), c.anySelected) << win::utf16_to_utf8(item->Name().str());
        // Renumbering and details need a transport in the list but no selection, which the middle
        // case tells apart.
        for (TControl* control : {static_cast<TControl*>(window.btn_renumber), static_cast<TControl*>(window.btn_details)})
            EXPECT_EQ(control->Enabled(), c.anyTransport) << win::utf16_to_utf8(control->Name().str());
        EXPECT_EQ(window.btn_export_transport_list->Enabled(), c.anyTransport);
        for (TControl* control : {static_cast<TControl*>(window.buttonAdd), static_cast<TControl*>(window.btn_export),
                                  static_cast<TControl*>(window.btn_colorize)})
            EXPECT_TRUE(control->Enabled()) << win::utf16_to_utf8(control->Name().str());
    }
}

TEST_F(TransportWindowStatesTest, ViewButtonsAreStackedThirtyPixelsHighDownTheRightColumn)
{
    Tfrm_transport_list& list = open_list();
    controller().ShowTransportDetails(plan().transport(1, m_truck));
    process_messages();
    Tfrm_transport_details& details = *frm_transport_details;
    struct Case {
        const char* name;
        TControl* column;
        std::vector<KV_custom_button*> buttons;
        int left;
        int firstTop;
        int width;
    };
    // Both columns are 32 px wide with a border of 1. The list's is raised, which takes another
    // pixel on each side, and keeps its 17 px spacer above the buttons; the details window hides it.
    const Case cases[] = {
        {"list", list.KV_Panel4, {list.btn_highlight, list.btn_zoom_to, list.btn_hide}, 2, 1 + 1 + 17, 28},
        {"details", details.KV_Panel4, {details.btn_highlight, details.btn_zoom_to}, 1, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.column->Width(), 32);
        // Adding 30 per button, the list's three are expected at 19, 49 and 79, and the details
        // window's two at 1 and 31.
        int top = c.firstTop;
        for (KV_custom_button* button : c.buttons) {
            SCOPED_TRACE(win::utf16_to_utf8(button->Name().str()));
            EXPECT_EQ(button->Parent(), c.column);
            // Comparing vectors shows all four bounds at once on a failure. The outer parentheses
            // keep the macro from splitting its arguments at the commas inside the braces.
            EXPECT_EQ((std::vector<int>{button->Left(), button->Top(), button->Width(), button->Height()}),
                      (std::vector<int>{c.left, top, c.width, 30}));
            top += 30;
        }
    }
}

TEST_F(TransportWindowStatesTest, DetailsAndTruckLibraryKeepTheirSmallestSize)
{
    open_details_and_library();
    struct Case {
        const char* name;
        TForm* window;
        int width;
        int height;
    };
    const Case cases[] = {
        {"details", frm_transport_details, 600, 300},
        {"truck library", frm_truck_library, 500, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int left = c.window->Left();
        const int top = c.window->Top();
        // Below the minimum both ways, 500 by 250 for the details window, so each dimension has to
        // be raised to its limit.
        c.window->SetBounds(left, top, c.width - 100, c.height - 50);
        EXPECT_EQ(c.window->Width(), c.width);
        EXPECT_EQ(c.window->Height(), c.height);
        // One pixel above the limit must be taken as it is, which shows that the size is a minimum
        // and not fixed.
        c.window->SetBounds(left, top, c.width + 1, c.height + 1);
        EXPECT_EQ(c.window->Width(), c.width + 1);
        EXPECT_EQ(c.window->Height(), c.height + 1);
        // Comes down to the limit from above: the smallest size itself is allowed.
        c.window->SetBounds(left, top, c.width, c.height);
        EXPECT_EQ(c.window->Width(), c.width);
        EXPECT_EQ(c.window->Height(), c.height);
    }
}

// The first show places each window over the host's view: the list at the top in the middle,
// the details in the middle, the truck library at the top left, 20 pixels in.
TEST_F(TransportWindowStatesTest, EachWindowFirstShowsWhereItBelongsOverTheView)
{
    // Set before the windows open, because their first show reads it. The middle of this rectangle
    // is (500, 350), and 20 pixels in from its top left corner is (120, 70).
    m_viewer.appearance().set_view_rect({100, 50, 900, 650});
    open_list();
    open_details_and_library();
    struct Case {
        const char* name;
        TForm* window;
        bool centredAcross;
        bool centredDown;
    };
    const Case cases[] = {
        {"transport list", frm_transport_list, true, false},
        {"details", frm_transport_details, true, true},
        {"truck library", frm_truck_library, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.window->Visible());
        EXPECT_EQ(c.window->Left(), c.centredAcross ? 500 - c.window->Width() / 2 : 120);
        // The list is centred across only, so its top is 70, the same as the truck library's.
        EXPECT_EQ(c.window->Top(), c.centredDown ? 350 - c.window->Height() / 2 : 70);
    }
}

TEST_F(TransportWindowStatesTest, DetailsSortByAnyColumnRecomputesTheOverloadMarks)
{
    // 9 000, 8 000 and 9 000 kg on a truck for 24 000: whatever the order, only the third item
    // loaded passes the truck's load.
    Transport* transport = plan().transport(3, m_truck, {{50, 9000, 5000}, {52, 8000, 6000}, {54, 9000, 7000}});
    controller().ShowTransportDetails(transport);
    process_messages();
    Tfrm_transport_details& window = *frm_transport_details;
    // The sorts run one after another on the same transport, so each starts from the order the
    // previous one left.
    for (int field = 0; field <= 10; ++field) {
        for (bool ascending : {true, false}) {
            SCOPED_TRACE(testing::Message() << "field " << field << (ascending ? " ascending" : " descending"));
            window.Sort(static_cast<std::uint64_t>(field), ascending);
            std::vector<bool> marks;
            for (const TransportDetails::TransportItem& item : transport->details.items)
                marks.push_back(item.overloaded);
            // Two items weigh 17 000 or 18 000 kg, and the third brings the total to 26 000, over
            // 24 000. Marks that merely travelled with their items would end up in another place
            // once a sort moved the third one.
            EXPECT_EQ(marks, (std::vector<bool>{false, false, true}));
        }
    }
}

}
