// A truck chosen in the transport list's open Truck list while the truck library changes behind
// it: the transport rides the truck the planner chose, wherever the change put it in the library.
// And the view's context menu, opened while an edit is open there, names the transports as the
// edit leaves them.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_combo.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "core/Transport.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <string>
#include <vector>

namespace {

enum class Change { SortByName, RemoveAnother, RemoveChosen, Add, RenameChosen };

// How the change reaches the library: by the planner's clicks and keys in the truck library
// window, or through the window's own operations while the list stays open, as a change made
// without the planner turning to that window.
enum class Route { InTheWindow, Behind };

// Null in a library: the name a new truck gets.
constexpr const char16_t* kNewTruck = nullptr;

struct OpenListCase {
    const char* name;
    Change change;
    Route route;
    // The truck transport 2 rides afterwards, and the library's trucks in their order.
    const char16_t* stored;
    std::vector<const char16_t*> library;
    // The text key of what the planner is asked or told, and the answer; null for nothing.
    const char* asked;
    int answer;
};

const OpenListCase kOpenListCases[] = {
    {"SortByNameInTheWindow", Change::SortByName, Route::InTheWindow, u"Crane truck 7.5 m",
     {u"Crane truck 7.5 m", u"Extendable flatbed 20 m", u"Flatbed 13.6 m", u"Inloader 9 m", u"Low loader 12 m"}, nullptr, 0},
    {"SortByNameBehind", Change::SortByName, Route::Behind, u"Crane truck 7.5 m",
     {u"Crane truck 7.5 m", u"Extendable flatbed 20 m", u"Flatbed 13.6 m", u"Inloader 9 m", u"Low loader 12 m"}, nullptr, 0},
    {"RemoveAnotherInTheWindow", Change::RemoveAnother, Route::InTheWindow, u"Crane truck 7.5 m",
     {u"Flatbed 13.6 m", u"Low loader 12 m", u"Extendable flatbed 20 m", u"Crane truck 7.5 m"}, "confirm.remove", IDYES},
    {"RemoveAnotherBehind", Change::RemoveAnother, Route::Behind, u"Crane truck 7.5 m",
     {u"Flatbed 13.6 m", u"Low loader 12 m", u"Extendable flatbed 20 m", u"Crane truck 7.5 m"}, nullptr, 0},
    // Turning to the library stores the choice, so the chosen truck is in use and stays.
    {"RemoveChosenInTheWindow", Change::RemoveChosen, Route::InTheWindow, u"Crane truck 7.5 m",
     {u"Flatbed 13.6 m", u"Low loader 12 m", u"Extendable flatbed 20 m", u"Inloader 9 m", u"Crane truck 7.5 m"},
     "error.trucks", IDOK},
    // A choice of a truck that left the library stores nothing: the transport keeps its truck.
    {"RemoveChosenBehind", Change::RemoveChosen, Route::Behind, u"Flatbed 13.6 m",
     {u"Flatbed 13.6 m", u"Low loader 12 m", u"Extendable flatbed 20 m", u"Inloader 9 m"}, nullptr, 0},
    {"AddInTheWindow", Change::Add, Route::InTheWindow, u"Crane truck 7.5 m",
     {u"Flatbed 13.6 m", u"Low loader 12 m", u"Extendable flatbed 20 m", u"Inloader 9 m", u"Crane truck 7.5 m", kNewTruck},
     nullptr, 0},
    {"AddBehind", Change::Add, Route::Behind, u"Crane truck 7.5 m",
     {u"Flatbed 13.6 m", kNewTruck, u"Low loader 12 m", u"Extendable flatbed 20 m", u"Inloader 9 m", u"Crane truck 7.5 m"},
     nullptr, 0},
    {"RenameChosenInTheWindow", Change::RenameChosen, Route::InTheWindow, u"Crane truck 8 m",
     {u"Flatbed 13.6 m", u"Low loader 12 m", u"Extendable flatbed 20 m", u"Inloader 9 m", u"Crane truck 8 m"}, nullptr, 0},
    {"RenameChosenBehind", Change::RenameChosen, Route::Behind, u"Crane truck 8 m",
     {u"Flatbed 13.6 m", u"Low loader 12 m", u"Extendable flatbed 20 m", u"Inloader 9 m", u"Crane truck 8 m"}, nullptr, 0},
};

constexpr int kTruckCol = 2;
constexpr std::size_t kInloader = 3, kCrane = 4;

// Transports 1 and 2 on the first of five trucks; the transport list and the truck library open,
// the library in front.
class OpenTruckListTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model();
        controller().transportList.Clear();
        controller().truckLibrary.Clear();
        test_support::PlanBuilder plan(controller().truckLibrary, controller().transportList);
        Truck* flatbed = plan.truck(u"Flatbed 13.6 m", 24000, 13600);
        plan.truck(u"Low loader 12 m", 22000, 12000);
        plan.truck(u"Extendable flatbed 20 m", 20000, 20000);
        plan.truck(u"Inloader 9 m", 18000, 9000);
        plan.truck(u"Crane truck 7.5 m", 12000, 7500);
        plan.transport(1, flatbed);
        plan.transport(2, flatbed);
        controller().on_button_click(static_cast<int>(controller().btnTransportListId));
        controller().on_button_click(static_cast<int>(controller().btnTruckLibraryId));
        process_messages();
    }

    TruckLibrary& library() { return controller().truckLibrary; }
    KV_tree_grid& list_grid() { return *frm_transport_list->gridFrame->grid; }
    KV_tree_grid& library_grid() { return *frm_truck_library->gridFrame->grid; }

    void click_cell(KV_tree_grid& grid, int col, int row)
    {
        const TRect r = grid.CellRect(col, row);
        user_input::click(grid, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        process_messages();
    }

    void click_button(KV_custom_button& button)
    {
        user_input::click(button, {5, 5});
        process_messages();
    }

    // Transport 2's Truck cell, Enter, End: the list is left open on the last truck.
    void choose_last_truck_and_leave_the_list_open()
    {
        open_cell_editor(kTruckCol, 2);
        user_input::key(VK_END);
        process_messages();
        KV_combo& combo = *frm_transport_list->gridFrame->edt_combo;
        ASSERT_TRUE(combo.DroppedDown());
        ASSERT_EQ(combo.Text(), UnicodeString(u"Crane truck 7.5 m"));
        ASSERT_EQ(controller().transportList.transports[1]->truck->name, UnicodeString(u"Flatbed 13.6 m"));
    }

    void open_cell_editor(int col, int row)
    {
        click_cell(list_grid(), col, row);
        user_input::key(VK_RETURN);
        process_messages();
    }

    void change_in_the_window(Change change)
    {
        Tfrm_truck_library& window = *frm_truck_library;
        switch (change) {
        case Change::SortByName: click_cell(library_grid(), 1, 0); break;
        case Change::RemoveAnother:
            click_cell(library_grid(), 1, static_cast<int>(kInloader) + 1);
            click_button(*window.buttonRemove);
            break;
        case Change::RemoveChosen:
            click_cell(library_grid(), 1, static_cast<int>(kCrane) + 1);
            click_button(*window.buttonRemove);
            break;
        case Change::Add: click_button(*window.buttonAdd); break;
        case Change::RenameChosen:
            click_cell(library_grid(), 1, static_cast<int>(kCrane) + 1);
            user_input::key(VK_RETURN);
            process_messages();
            user_input::type(u"Crane truck 8 m");
            user_input::key(VK_RETURN);
            process_messages();
            break;
        }
    }

    void change_behind(Change change)
    {
        Tfrm_truck_library& window = *frm_truck_library;
        switch (change) {
        case Change::SortByName: window.Sort(0, true); break;
        case Change::RemoveAnother: window.DeleteItem(kInloader); break;
        case Change::RemoveChosen: window.DeleteItem(kCrane); break;
        case Change::Add: window.InsertItem(0); break;
        case Change::RenameChosen: window.SetValueString(kCrane, 0, u"Crane truck 8 m"); break;
        }
        process_messages();
    }
};

class LibraryChangeTest : public OpenTruckListTest, public testing::WithParamInterface<OpenListCase> {};

}

TEST_P(LibraryChangeTest, StoresTheChosenTruckWhereverTheLibraryPutsIt)
{
    const OpenListCase& c = GetParam();
    choose_last_truck_and_leave_the_list_open();
    if (c.asked != nullptr)
        m_user.answer_message_box(c.answer);

    if (c.route == Route::InTheWindow)
        change_in_the_window(c.change);
    else
        change_behind(c.change);

    const Transport& chosenFor = *controller().transportList.transports[1];
    EXPECT_EQ(chosenFor.truck->name, UnicodeString(c.stored));
    EXPECT_EQ(controller().transportList.transports[0]->truck->name, UnicodeString(u"Flatbed 13.6 m"));
    test_support::ExpectPlanInStep(controller().transportList, library());
    std::vector<std::u16string> trucks, expected;
    for (const TruckLibrary::TruckItem* truck : library().trucks)
        trucks.push_back(truck->name.str());
    for (const char16_t* name : c.library)
        expected.push_back(name != nullptr ? std::u16string(name) : text("new_truck"));
    EXPECT_EQ(trucks, expected);
    ASSERT_EQ(m_user.questions().size(), c.asked != nullptr ? 1u : 0u);
    if (c.asked != nullptr) {
        EXPECT_EQ(m_user.questions()[0].text.str(), text(c.asked));
    }

    EXPECT_EQ(list_grid().getActiveEditor(), nullptr) << "the edit is over";
    EXPECT_EQ(list_grid().GetCellText(kTruckCol, 2), UnicodeString(c.stored)) << "the list shows what is stored";
}

INSTANTIATE_TEST_SUITE_P(Changes, LibraryChangeTest, testing::ValuesIn(kOpenListCases),
                         [](const testing::TestParamInfo<OpenListCase>& info) { return std::string(info.param.name); });

// The menu's entries name each transport by its number and truck: with a number typed or a truck
// chosen and the cell left open, they name what the edit leaves, which is what an entry's command
// then acts on.
TEST_F(OpenTruckListTest, TheViewsContextMenuNamesTheTransportsAsAnOpenEditLeavesThem)
{
    const auto entries = [this] {
        std::vector<std::string> captions;
        for (const auto& [id, transport] : controller().contextButtons) {
            const talmera::RibbonControl& entry = *m_viewer.ribbon().control(static_cast<std::uint32_t>(id));
            if (entry.visible)
                captions.push_back(win::utf16_to_utf8(entry.caption));
        }
        return captions;
    };

    open_cell_editor(1, 2);
    user_input::type(u"7");
    process_messages();
    m_viewer.open_context_menu();
    EXPECT_EQ(entries(), (std::vector<std::string>{"1 - Flatbed 13.6 m", "7 - Flatbed 13.6 m"}));
    EXPECT_EQ(list_grid().getActiveEditor(), nullptr) << "the edit is over";
    m_viewer.ribbon().close_context_menu();

    choose_last_truck_and_leave_the_list_open();
    m_viewer.open_context_menu();
    EXPECT_EQ(entries(), (std::vector<std::string>{"1 - Flatbed 13.6 m", "7 - Crane truck 7.5 m"}));
    EXPECT_EQ(list_grid().getActiveEditor(), nullptr);
    m_viewer.ribbon().close_context_menu();
    process_messages();
    test_support::ExpectPlanInStep(controller().transportList, library());
}
