// Every transport window a planner can open, looked at in the loaded controller: each control
// focused and left, each grid cell of the first row opened with Enter and left with Escape, a
// sort into the order the rows stand in, a question answered No, a confirmation of what stands, a
// file dialog cancelled, and the window closed. A look reports no change, and the plan saves as it did before.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowLooks.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "core/Transport.h"
#include "platform/vcl/Streams.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Messages.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <functional>
#include <optional>
#include <string>

namespace {

class TransportWindowLooksTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model({{50, 9000.0, 6000.0}, {52, 8000.0, 5000.0}, {54, 7000.0, 4000.0}});
        controller().transportList.Clear();
        controller().truckLibrary.Clear();
        // Every list already in the order its first column sorts.
        test_support::PlanBuilder plan(controller().truckLibrary, controller().transportList);
        Truck* t1 = plan.truck(u"T1", 24000, 13600, 0xFF0000C0u);
        Truck* t2 = plan.truck(u"T2", 20000, 12000, 0xFF00C000u);
        plan.transport(1, t1, {{50}, {52}});
        plan.transport(2, t2, {{54}});
        plan.transport(3, t1, {});
        controller().dataWasChanged(false);
    }

    // What a save of the plan writes: the truck library and the transport list.
    std::string saved()
    {
        TMemoryStream trucks;
        TMemoryStream transports;
        controller().transportList.Save(controller().truckLibrary, &trucks, &transports);
        std::string out;
        for (TMemoryStream* stream : {&trucks, &transports}) {
            if (stream->Size() > 0)
                out.append(static_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
            out += '\n';
        }
        return out;
    }

    void click_ribbon(std::uint32_t id)
    {
        controller().on_button_click(static_cast<int>(id));
        process_messages();
    }


};

TEST_F(TransportWindowLooksTest, ALookAtAnyWindowReportsNothingAndChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void()> look;
    };
    const Case cases[] = {
        {"transport list, its colour dialog cancelled, sorted by number, a remove answered No, a renumber of what stands and its export cancelled",
         [this] {
             click_ribbon(controller().btnTransportListId);
             Tfrm_transport_list& window = *frm_transport_list;
             // The colour cell opens the colour dialog, which the planner cancels.
             m_user.answer_color(std::nullopt);
             test_support::look_at(window);
             test_support::click_header(*window.gridFrame->grid, 1);
             controller().transportList.transports[0]->selected = true;
             window.UpdateData();
             m_user.answer_message_box(IDNO);
             window.buttonRemoveClick(nullptr);
             // The numbers run from 1 already: renumbering confirms what stands.
             m_user.answer_message_box(IDYES);
             window.btn_renumberClick(nullptr);
             m_user.answer_file_dialog(std::nullopt);
             window.btn_export_transport_listClick(nullptr);
             test_support::close_window(window);
         }},
        {"transport details, sorted by number, a renumber of what stands",
         [this] {
             controller().ShowTransportDetails(controller().transportList.transports[0]);
             process_messages();
             Tfrm_transport_details& window = *frm_transport_details;
             test_support::look_at(window);
             test_support::click_header(*window.gridFrame->grid, 1);
             m_user.answer_message_box(IDYES);
             window.btn_renumberClick(nullptr);
             test_support::close_window(window);
         }},
        {"truck library, its colour dialog cancelled, sorted by name, a remove of nothing, its file dialogs cancelled",
         [this] {
             click_ribbon(controller().btnTruckLibraryId);
             Tfrm_truck_library& window = *frm_truck_library;
             // The colour cell opens the colour dialog, which the planner cancels.
             m_user.answer_color(std::nullopt);
             test_support::look_at(window);
             test_support::click_header(*window.gridFrame->grid, 1);
             // Nothing is selected: a remove confirmed takes nothing.
             m_user.answer_message_box(IDYES);
             window.buttonRemoveClick(nullptr);
             m_user.answer_file_dialog(std::nullopt);
             window.item_addClick(nullptr);
             m_user.answer_file_dialog(std::nullopt);
             window.btn_saveClick(nullptr);
             test_support::close_window(window);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = saved();
        controller().dataWasChanged(false);
        c.look();
        EXPECT_FALSE(controller().needSave) << "a look reported a change";
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(m_user.unused_answers(), 0u);
    }
}

}
