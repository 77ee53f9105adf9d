// The transport windows without a language file: every caption is its text key, wider than the
// text it stands for, and the column that takes the spare width must still be there to scroll to.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_column_grid.h"
#include "controls/Tfrm_grid.h"
#include "platform/win/CodePages.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// One transport on one truck, with object 50 of the opened model as its single item, so that the
// list, the library and the details window each get a grid with something to show.
class TextKeyColumnsTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        // Removed before the model is opened, so that nothing from there on can read captions out
        // of it; the space check in the test confirms that it worked.
        std::filesystem::remove(plugin_folder() / "lang.en");
        open_model({{50, 9000.0, 6000.0}});
        test_support::PlanBuilder plan(controller().truckLibrary, controller().transportList);
        m_transport = plan.transport(1, plan.truck(u"T1", 24000, 13600), {{50, 9000.0, 6000.0}});
    }

    // The shown width of each aligned column, with its caption.
    static std::vector<std::pair<std::string, int>> aligned_widths(vcl_kv::Tfrm_grid& frame)
    {
        // Columns are walked by id, but ColWidths takes a grid position, so get_col_nr translates
        // between the two. Hidden columns are left out, since a least width is only asked of a
        // column the user can see.
        KV_column_grid& grid = *frame.grid;
        std::vector<std::pair<std::string, int>> widths;
        for (int id = 0; id < grid.Columns->Count(); ++id) {
            const KV_column* column = grid.Columns->getColumn(id);
            if (column->Align && !grid.getColHidden(id))
                widths.emplace_back(win::utf16_to_utf8(column->Caption.str()), grid.ColWidths(grid.get_col_nr(id)));
        }
        return widths;
    }

    Transport* m_transport{nullptr};
};

TEST_F(TextKeyColumnsTest, TheColumnTakingTheSpareWidthKeepsALeastWidth)
{
    controller().on_button_click(static_cast<int>(controller().btnTransportListId));
    controller().on_button_click(static_cast<int>(controller().btnTruckLibraryId));
    controller().ShowTransportDetails(m_transport);
    process_messages();
    ASSERT_NE(frm_transport_list, nullptr);
    ASSERT_NE(frm_truck_library, nullptr);
    ASSERT_NE(frm_transport_details, nullptr);
    for (vcl_kv::Tfrm_grid* frame : {frm_transport_list->gridFrame.get(), frm_truck_library->gridFrame.get(),
                                     frm_transport_details->gridFrame.get()}) {
        const auto widths = aligned_widths(*frame);
        // Without an aligned column the loop below would check nothing and pass.
        ASSERT_FALSE(widths.empty());
        for (const auto& [caption, width] : widths) {
            SCOPED_TRACE(caption);
            // A space would mean a translated text was loaded. Such captions are narrower, and the
            // width check would then no longer cover the case this test is about.
            EXPECT_EQ(caption.find(' '), std::string::npos) << "a text key, not a text";
            EXPECT_GE(width, KV_standard_grid::minColumnWidth);
        }
    }
}

}
