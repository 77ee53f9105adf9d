#pragma once
// The loaded controller with its transport list window and a plan built in code: trucks, and
// transports with items. The loaded model is "/models/hall.v2.ifc"; exports go to a temporary folder.

#include "core/Transport.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/DateUtils.h"
#include "platform/win/ShellExecute.h"
#include "tests/controller/ControllerFixture.h"
#include "tests/core/PlanBuilder.h"
#include "tests/tools/XlsxCheck.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_transport_list_export.h"

#include <cstdint>
#include <memory>
#include <string>

namespace test_support {

struct ItemSpec {
    const char16_t* pos;
    const char16_t* name;
    const char16_t* profile;
    double length;
    double height;
    double width;
    double weight;
    double area{0.0};
    int number{0};
    bool overloaded{false};  // the plan marks it so itself: checked, not set
    const char16_t* phase{u""};
};

class ExportFixture : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        load_plugin();
        auto model = std::make_unique<talmera::Model>();
        model->add_root(1);
        m_viewer.open_model(std::move(model), u"/models/hall.v2.ifc");
        controller().transportList.Clear();
        controller().on_button_click(static_cast<int>(controller().btnTransportListId));
        ASSERT_NE(frm_transport_list, nullptr);
        win_testing::clear_shell_executions();
    }

    Truck* truck(const char16_t* name, int maxLoad, int maxLength)
    {
        return test_support::PlanBuilder(controller().truckLibrary, controller().transportList).truck(name, maxLoad, maxLength);
    }

    Transport* transport(int number, Truck* on, const char16_t* description = u"", int date = 46000,
                         viewer::Color color = {0, 0, 0, 0})
    {
        Transport* added = test_support::PlanBuilder(controller().truckLibrary, controller().transportList).transport(number, on);
        added->description = description;
        added->date = date;
        added->color = ColorValue(color);
        added->selected = true;
        return added;
    }

    // Appends the item; the transport's load and longest item follow.
    const TransportDetails::TransportItem& item(Transport* on, const ItemSpec& spec)
    {
        AssemblyInfo added;
        added.pos = spec.pos;
        added.name = spec.name;
        added.profile = spec.profile;
        added.length = spec.length;
        added.height = spec.height;
        added.width = spec.width;
        added.weight = spec.weight;
        added.area = spec.area;
        added.phase = spec.phase;
        // Each item is an assembly of its own: the plan puts an assembly on one item at most.
        const std::size_t index = on->details.items.size();
        controller().transportList.AppendItem(*on, ++m_lastItemId, added);
        if (spec.number != 0)
            on->details.SetItemNumber(index, spec.number);
        on->Recalc(nullptr, false);
        if (spec.overloaded) {
            EXPECT_TRUE(on->details.items[index].overloaded) << "the plan marks the item overloaded";
        }
        return on->details.items.back();
    }

    Tfrm_transport_list& window() { return *frm_transport_list; }
    std::string file(const std::string& name) const { return (m_exports.path() / name).string(); }
    UnicodeString path(const std::string& name) const { return UnicodeString::FromUtf8(file(name)); }

    // The ISO text openpyxl shows for a day number.
    static std::string iso_day(double day)
    {
        unsigned short y = 0, m = 0, d = 0;
        DecodeDate(TDateTime(day), y, m, d);
        char text[32];
        std::snprintf(text, sizeof text, "\"%04u-%02u-%02uT00:00:00\"", y, m, d);
        return text;
    }

    TemporaryFolder m_exports;
    std::uint64_t m_lastItemId{1000000};
};

}
