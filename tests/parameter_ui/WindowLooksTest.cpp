// Every window and dialog of parameters a planner can open, looked at in the loaded controller:
// each control focused and left, each grid cell of the first row opened with Enter and left with
// Escape, a sort into the order the rows stand in, a dialog cancelled, a confirmation of what
// stands, and the window closed. A look reports no change, and the data saves as it did before.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowLooks.h"

#include "controls/KV_custom_button.h"
#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_params.h"
#include "parameter_ui/Tfrm_values.h"
#include "parameters/Parameter.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TEdit.h"
#include "platform/win/Messages.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

class ParameterWindowLooksTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model({{50, 9000.0, 6000.0}});
        // The info property on another set than the first; a configuration with an entry for a
        // group the model lacks; a saved filter.
        auto made = std::make_unique<Parameter>();
        made->name = u"Phase";
        made->fromProperty = true;
        made->propertySet = u"Assembly";
        made->propertyName = u"Phase";
        made->secondPropertySet = u"Elsewhere";
        made->secondPropertyName = u"Name";
        made->filters = {u"[1-5]"};
        auto config = std::make_unique<GroupConfig>();
        config->name = u"Erection";
        config->values[u"Gone"].select = true;
        config->values[u"1"].transparent = true;
        made->groupConfigs.push_back(std::move(config));
        m_parameter = controller().parameterList.push_back(std::move(made));
        controller().updateGroupButtons();
        controller().dataWasChanged(false);
    }

    // What a save of the data these windows edit writes.
    std::string saved()
    {
        std::string out;
        auto take = [&out](const std::function<void(TMemoryStream&)>& write) {
            TMemoryStream stream;
            write(stream);
            if (stream.Size() > 0)
                out.append(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
            out += '\n';
        };
        take([this](TMemoryStream& s) { controller().parameterList.saveShown(&s); });
        for (PropertyFilterList* list :
             {&controller().filtersWholeAssamblies, &controller().filtersMainElements, &controller().filtersDefault})
            take([list](TMemoryStream& s) { list->Save(&s); });
        return out + win::utf16_to_utf8(controller().statusColors.getPathToMainCSV().str());
    }

    void click_ribbon(std::uint32_t id)
    {
        controller().on_button_click(static_cast<int>(id));
        process_messages();
    }



    Parameter* m_parameter{nullptr};
};

TEST_F(ParameterWindowLooksTest, ALookAtAnyWindowReportsNothingAndChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void()> look;
    };
    const Case cases[] = {
        {"parameter editor, its icon chooser, and its file dialogs cancelled",
         [this] {
             m_user.answer_modal(mrCancel, [this](TCustomForm& form) {
                 auto& editor = static_cast<Tfrm_params&>(form);
                 test_support::look_at(editor);
                 m_user.answer_modal(mrCancel);
                 editor.btn_imageClick(nullptr);
                 m_user.answer_file_dialog(std::nullopt);
                 editor.btn_loadClick(nullptr);
                 m_user.answer_file_dialog(std::nullopt);
                 editor.btn_saveClick(nullptr);
             });
             controller().configureParameters(m_parameter);
             process_messages();
         }},
        {"values window, sorted by name twice",
         [this] {
             click_ribbon(controller().parameterGuis.at(m_parameter).valuesButtonId);
             Tfrm_values& window = *controller().parameterGuis.at(m_parameter).valuesWindow;
             test_support::look_at(window);
             test_support::click_header(*window.gridFrame->grid, 1);
             test_support::click_header(*window.gridFrame->grid, 1);
             test_support::close_window(window);
         }},
        {"group configurations, sorted, its colour, name and file dialogs cancelled",
         [this] {
             click_ribbon(controller().parameterGuis.at(m_parameter).filterButtonId);
             Tfrm_filter& window = *controller().parameterGuis.at(m_parameter).filterWindow;
             m_user.answer_color(std::nullopt);
             test_support::look_at(window);
             EXPECT_EQ(m_user.unused_answers(), 0u) << "the colour cell opened its dialog";
             test_support::click_header(*window.grid, 1);
             test_support::click_header(*window.grid, 1);
             m_user.answer_dialog(std::nullopt);
             window.btn_editClick(nullptr);
             m_user.answer_dialog(UnicodeString(u"Erection"));
             window.btn_editClick(nullptr);
             m_user.answer_file_dialog(std::nullopt);
             window.btn_importClick(nullptr);
             m_user.answer_file_dialog(std::nullopt);
             window.KV_custom_button1Click(nullptr);
             test_support::close_window(window);
         }},
        {"property chooser and its file dialogs cancelled",
         [this] {
             click_ribbon(controller().btnChoosePropertiesId);
             Tfrm_choose_properties& window = *frm_choose_properties;
             test_support::look_at(window);
             m_user.answer_file_dialog(std::nullopt);
             window.btn_loadClick(nullptr);
             m_user.answer_file_dialog(std::nullopt);
             window.btn_saveClick(nullptr);
             test_support::close_window(window);
         }},
        {"colouring settings, confirmed as they stand",
         [this] {
             click_ribbon(controller().btnColoringSettingsId);
             Tfrm_coloring_settings& window = *frm_coloring_settings;
             test_support::look_at(window);
             if (!window.edit_path->Text().IsEmpty())
                 window.btn_okClick(nullptr);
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
        EXPECT_EQ(m_parameter->secondPropertySet, u"Elsewhere");
        EXPECT_TRUE(m_parameter->groupConfigs[0]->values.at(u"Gone").select);
        EXPECT_EQ(m_user.unused_answers(), 0u);
    }
}

}
