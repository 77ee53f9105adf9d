// The truck library window on the plug-in's context alone: what it changes lands in the context's
// plan and is reported to it, and what it refuses it says through the context.

#include "tests/context/ContextFixture.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_custom_button.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/CodePages.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <string>
#include <vector>

namespace {

// Edits, adds to and removes from the truck library through its window, then checks three things:
// the trucks in the context, the list of windows that reported a change, and the agreement between
// transports and trucks. Each test fills the plan before it opens the window. Trucks are read
// straight from the context's library, so a change that stayed in the window alone would fail.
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

    // Keeps the library's order, so a comparison also fixes where a new truck lands, not just that
    // it exists.
    std::vector<std::u16string> names() const
    {
        std::vector<std::u16string> shown;
        for (const auto* truck : m_context->truckLibrary.trucks)
            shown.push_back(truck->name.str());
        return shown;
    }

    Tfrm_truck_library* m_window{nullptr};
};

// Every field the grid edits lands in the truck through the plan, and the window reports exactly
// the edits the plan answers as changes.
TEST_F(TruckLibraryOnContextTest, EachEditOfATruckReachesThePlanAndOnlyAChangeIsReported)
{
    // The values double as the field index passed to SetValueUInt and SetValueString, so their
    // order has to match the window's, from 0 for the name to 4 for the colour.
    enum Field : std::uint64_t { kName, kDescription, kMaxLoad, kMaxLength, kColor };
    struct Case {
        Field field;
        std::uint32_t value;
        std::u16string text;
        std::string stored;
    };
    // The last member is the truck's field as text, which lets one comparison serve strings and
    // numbers. The colour 0xFF0000FF reads back as 255 * 16777216 + 255 = 4278190335.
    const Case cases[] = {
        {kName, 0, u"Van", "Van"},
        {kDescription, 0, u"Two axles", "Two axles"},
        {kMaxLoad, 7, u"", "7"},
        {kMaxLength, 9, u"", "9"},
        {kColor, 0xFF0000FFu, u"", "4278190335"},
    };
    const auto read = [](Field field, const Truck& truck) {
        switch (field) {
        case kName: return win::utf16_to_utf8(truck.name.c_str());
        case kDescription: return win::utf16_to_utf8(truck.description.c_str());
        case kMaxLoad: return std::to_string(truck.maxLoad);
        case kMaxLength: return std::to_string(truck.maxLength);
        case kColor: return std::to_string(truck.defaultColor.value());
        }
        // Each enumerator returns inside the switch; this only gives a value outside them a
        // defined result.
        return std::string();
    };
    // The reference is held across all edits, so they have to change this truck in place and not
    // swap the object for another.
    const Truck& truck = *plan().truck(u"T1", 20000, 12000);
    Tfrm_truck_library& window = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Round 0 changes the field and must be reported once; round 1 sends the same value again
        // and must leave the reporters empty while the stored value stays.
        for (int round = 0; round < 2; ++round) {
            m_context->reporters.clear();
            // An empty text marks a numeric case, so setting a string to empty can't be written as
            // a row of this table.
            if (c.text.empty())
                window.SetValueUInt(0, c.field, c.value);
            else
                window.SetValueString(0, c.field, UnicodeString(c.text));
            EXPECT_EQ(read(c.field, truck), c.stored);
            EXPECT_EQ(m_context->reporters, round == 0 ? std::vector<TForm*>{&window} : std::vector<TForm*>{})
                << "the second, same edit is no change";
        }
    }
    test_support::ExpectPlanInStep(m_context->transportList, m_context->truckLibrary);
}

TEST_F(TruckLibraryOnContextTest, AnAddedTruckLandsInTheContextsPlanAndIsReported)
{
    plan().truck(u"T1", 20000, 12000);
    Tfrm_truck_library& window = open();
    user_input::click(*window.buttonAdd, {5, 5});
    process_messages();
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"T1", u"New truck"}));
    // The reporters were not cleared after open(), so this also demands that opening the window
    // reports nothing.
    EXPECT_EQ(m_context->reporters, std::vector<TForm*>{&window});
    test_support::ExpectPlanInStep(m_context->transportList, m_context->truckLibrary);
}

TEST_F(TruckLibraryOnContextTest, ATruckInUseIsKeptAndTheRefusalIsSaidThroughTheContext)
{
    TruckLibrary::TruckItem* used = plan().truck(u"T1", 20000, 12000);
    plan().transport(1, used);
    used->selected = true;
    Tfrm_truck_library& window = open();
    // The answer has to be in place before the click, because the message box comes up while the
    // click is handled.
    m_user.answer_message_box(IDOK);
    user_input::click(*window.buttonRemove, {5, 5});
    process_messages();
    // Stops the test if no box was shown, as the next lines index the first question.
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(m_user.questions()[0].text.str(), u"A truck in use stays.");
    EXPECT_EQ(m_user.questions()[0].caption.str(), u"Brenso Plugin");
    EXPECT_EQ(names(), std::vector<std::u16string>{u"T1"});
    EXPECT_TRUE(m_context->reporters.empty());
    test_support::ExpectPlanInStep(m_context->transportList, m_context->truckLibrary);
}

}
