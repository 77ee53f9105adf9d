// Every file a parameter window loads at the planner's word passes the gate: the chooser's Load
// and preset menu, the parameter list editor's Load and the configuration editor's Import. Each is
// fed a value it cannot read, a key given twice, an element it does not know and an exact file:
// the first three are told, naming the file and what could not be read, and change nothing; the
// exact one is taken.

#include "tests/controller/CellEditEndings.h"
#include "tests/controller/YardModelFixture.h"

#include "controls/KV_custom_button.h"
#include "core/PropertyFilterList.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_params.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/Streams.h"
#include "platform/win/MessageBoxes.h"
#include "platform/xmldom/XMLDocument.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string content_of(TMemoryStream& stream)
{
    const char* bytes = static_cast<const char*>(stream.Memory());
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
}

// One way into a window's data from a file, with the four documents it is fed.
struct Door {
    const char* name;
    // Puts `content` where the door reads it and answers that path.
    std::function<std::filesystem::path(const std::string& content)> place;
    // Opens the window and loads the file placed as the planner does, confirming the message when
    // one is `told`; answers whether the window marked its list as changed (false for a window
    // that keeps no such mark).
    std::function<bool(bool told)> load;
    // The data the door reads into, as written.
    std::function<std::string()> data;
    // What the exact file's data shows once taken.
    std::string taken;
    std::string badValue;
    std::string keyTwice;
    std::string unknownElement;
    std::string exact;
    // The exact file's values spelt otherwise, as another writer may ("9.0", "True"); empty for a
    // door whose file holds no number or switch.
    std::string respelt{};
};

class WindowLoadGateTest : public test_support::YardModelFixture {
protected:
    void SetUp() override
    {
        YardModelFixture::SetUp();
        auto made = std::make_unique<Parameter>();
        made->name = u"Kind";
        made->fromProperty = true;
        made->propertySet = u"Data";
        made->propertyName = u"Kind";
        m_parameter = controller().parameterList.push_back(std::move(made));
        auto config = std::make_unique<GroupConfig>();
        config->name = u"Mine";
        m_parameter->groupConfigs.push_back(std::move(config));
        controller().updateGroupButtons();
        controller().dataWasChanged(false);
    }

    using ScriptedUser = test_support::ScriptedUser;

    std::size_t messages() const
    {
        std::size_t count = 0;
        for (const ScriptedUser::Question& question : m_user.questions())
            count += question.kind == ScriptedUser::Kind::MessageBox ? 1 : 0;
        return count;
    }

    const ScriptedUser::Question& last_message() const
    {
        for (auto at = m_user.questions().rbegin(); at != m_user.questions().rend(); ++at) {
            if (at->kind == ScriptedUser::Kind::MessageBox)
                return *at;
        }
        throw std::logic_error("no message was shown");
    }

    bool reported()
    {
        const bool marked = controller().needSave;
        controller().dataWasChanged(false);
        return marked;
    }

    std::filesystem::path chosen_file(const std::string& content) { return m_files.write("chosen.xml", content); }

    Tfrm_choose_properties& chooser()
    {
        if (frm_choose_properties == nullptr || !frm_choose_properties->Visible()) {
            controller().on_button_click(static_cast<int>(controller().btnChoosePropertiesId));
            process_messages();
        }
        return *frm_choose_properties;
    }

    Tfrm_filter& configurations()
    {
        controller().on_button_click(static_cast<int>(controller().parameterGuis.at(m_parameter).filterButtonId));
        process_messages();
        return *controller().parameterGuis.at(m_parameter).filterWindow;
    }

    std::string filters()
    {
        TMemoryStream stream;
        controller().filtersWholeAssamblies.Save(&stream);
        return content_of(stream);
    }

    std::string parameters()
    {
        TMemoryStream stream;
        controller().parameterList.save(&stream);
        return content_of(stream);
    }

    std::string configs()
    {
        IXMLDocument document = NewXMLDocument();
        document.SetActive(true);
        // Without the entries a look fills in, as the project keeps them: opening the editor is no change.
        m_parameter->groupConfigs.save(document.AddChild(u"GroupConfigList"), false, GroupConfigList::Entries::Stored);
        TMemoryStream stream;
        document.SaveToStream(&stream);
        return content_of(stream);
    }

    std::vector<Door> doors()
    {
        const std::string filter = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PropertyFilterList><PropertyFilter>";
        const std::string filterEnd = "</PropertyFilter></PropertyFilterList>\n";
        const std::string filterBody = "<propertySetName>S</propertySetName><propertyName>P</propertyName>";
        const std::string read = "<name>Read</name>" + filterBody + "<source>Element</source><value>Sum</value>";
        const std::string parameter = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ParasmeterList><Parameter><name>Loaded</name>";
        const std::string parameterEnd = "</Parameter></ParasmeterList>\n";
        const std::string config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GroupConfigList><GroupConfig><name>Theirs</name>";
        const std::string configEnd = "</GroupConfig></GroupConfigList>\n";

        const std::vector<std::string> filterFiles = {
            filter + "<name>Read</name>" + filterBody + "<source>Everywhere</source>" + filterEnd,
            filter + "<name>Read</name><name>Other</name>" + filterBody + filterEnd,
            filter + read + "<colour>red</colour>" + filterEnd,
            filter + read + filterEnd,
        };
        Door load{"chooser's Load",
                  [this](const std::string& content) { return chosen_file(content); },
                  [this](bool told) {
                      Tfrm_choose_properties& window = chooser();
                      m_user.answer_file_dialog(UnicodeString(chosen_file_path().u16string()));
                      if (told)
                          m_user.answer_message_box(IDOK);
                      test_support::click_centre(*window.btn_load, window.btn_load->ClientRect());
                      process_messages();
                      return false;
                  },
                  [this] { return filters(); },
                  "<name>Read</name>",
                  filterFiles[0], filterFiles[1], filterFiles[2], filterFiles[3]};
        Door preset = load;
        preset.name = "chooser's preset menu";
        preset.place = [this](const std::string& content) { return plugin_folder_file("tekla/filtersWholeAssamblies.xml", content); };
        preset.load = [this](bool told) {
            Tfrm_choose_properties& window = chooser();
            m_user.answer_popup(UnicodeString(u"TEKLA"));
            if (told)
                m_user.answer_message_box(IDOK);
            test_support::click_centre(*window.btn_defaults, window.btn_defaults->ClientRect());
            process_messages();
            return false;
        };

        Door editor{"parameter list editor's Load",
                    [this](const std::string& content) { return chosen_file(content); },
                    [this](bool told) {
                        bool changed = false;
                        m_user.answer_modal(mrCancel, [this, &changed](TCustomForm& form) {
                            auto& window = static_cast<Tfrm_params&>(form);
                            test_support::click_centre(*window.btn_load, window.btn_load->ClientRect());
                            changed = window.listChanged;
                        });
                        m_user.answer_file_dialog(UnicodeString(chosen_file_path().u16string()));
                        if (told)
                            m_user.answer_message_box(IDOK);
                        controller().configureParameters(nullptr);
                        process_messages();
                        return changed;
                    },
                    [this] { return parameters(); },
                    "<name>Loaded</name>",
                    parameter + "<iconNr>seven</iconNr>" + parameterEnd,
                    "<?xml version=\"1.0\"?><ParasmeterList><Parameter><name>X</name></Parameter>"
                    "<Parameter><name>X</name></Parameter></ParasmeterList>",
                    parameter + "<iconNr>9</iconNr><wheels>6</wheels>" + parameterEnd,
                    parameter + "<iconNr>9</iconNr><fromProperty>true</fromProperty>" + parameterEnd,
                    parameter + "<iconNr> 9.0 </iconNr><fromProperty>True</fromProperty>" + parameterEnd};

        Door import{"configuration editor's Import",
                    [this](const std::string& content) { return chosen_file(content); },
                    [this](bool told) {
                        Tfrm_filter& window = configurations();
                        window.listChanged = false;
                        m_user.answer_file_dialog(UnicodeString(chosen_file_path().u16string()));
                        if (told)
                            m_user.answer_message_box(IDOK);
                        test_support::click_centre(*window.btn_import, window.btn_import->ClientRect());
                        process_messages();
                        return window.listChanged;
                    },
                    [this] { return configs(); },
                    "<name>Theirs</name>",
                    config + "<Value><name>A</name><select>maybe</select></Value>" + configEnd,
                    config + "<Value><name>A</name><select>true</select></Value><Value><name>A</name><select>false</select></Value>" +
                        configEnd,
                    config + "<Value><name>A</name><select>true</select><blink>true</blink></Value>" + configEnd,
                    config + "<Value><name>B</name><select>true</select></Value><Value><name>A</name><inactive>true</inactive></Value>" +
                        configEnd,
                    config + "<Value><name>B</name><select>TRUE</select></Value><Value><name>A</name><inactive>1</inactive></Value>" +
                        configEnd};
        // The editor's Load replaces the parameter the configuration editor works on: it comes last.
        return {load, preset, import, editor};
    }

    std::filesystem::path chosen_file_path() const { return m_files.path() / "chosen.xml"; }

    std::filesystem::path plugin_folder_file(const char* name, const std::string& content)
    {
        const std::filesystem::path path = plugin_folder() / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

    Parameter* m_parameter{nullptr};
    test_support::TemporaryFolder m_files;
};

TEST_F(WindowLoadGateTest, OnlyAFileWhoseEveryValueComesBackIsTakenAndTheOthersAreTold)
{
    for (const Door& door : doors()) {
        SCOPED_TRACE(door.name);
        // The document reader implements no DTD: an entity it declares, or one nobody declares,
        // would be read as its own name.
        const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        ASSERT_EQ(door.exact.rfind(declaration, 0), 0u);
        std::string throughDtd = door.exact;
        throughDtd.insert(declaration.size(), "<!DOCTYPE x [<!ENTITY crane \"Crane\">]>\n");
        throughDtd.replace(throughDtd.find(door.taken), door.taken.size(),
                           std::string(door.taken).insert(door.taken.find("</"), "&crane;"));
        std::string undeclared = door.exact;
        undeclared.replace(undeclared.find(door.taken), door.taken.size(),
                           std::string(door.taken).insert(door.taken.find("</"), "&nbsp;"));
        const struct {
            const char* what;
            const std::string& content;
        } refused[] = {{"a value it cannot read", door.badValue},
                       {"a key given twice", door.keyTwice},
                       {"an element it does not know", door.unknownElement},
                       {"an entity a DTD declares", throughDtd},
                       {"an entity no one declares", undeclared}};
        for (const auto& input : refused) {
            SCOPED_TRACE(input.what);
            const std::string before = door.data();
            const std::filesystem::path path = door.place(input.content);
            const std::size_t told = messages();
            const bool marked = door.load(true);
            ASSERT_EQ(messages(), told + 1) << "one message";
            std::u16string expected = text("error.loadFile");
            expected.replace(expected.find(u"%s"), 2, path.u16string());
            const ScriptedUser::Question& said = last_message();
            const std::u16string shown = said.text.str();
            EXPECT_EQ(shown.substr(0, expected.size() + 1), expected + u"\n") << win::utf16_to_utf8(shown);
            EXPECT_GT(shown.size(), expected.size() + 1) << "what could not be read follows";
            EXPECT_EQ(said.flags, static_cast<UINT>(MB_ICONERROR));
            EXPECT_EQ(door.data(), before) << "nothing of it is taken";
            EXPECT_FALSE(marked);
            EXPECT_FALSE(reported());
        }

        door.place(door.exact);
        const std::size_t told = messages();
        door.load(false);
        EXPECT_EQ(messages(), told) << "an exact file is taken without a word";
        EXPECT_NE(door.data().find(door.taken), std::string::npos) << door.data();
        EXPECT_TRUE(reported());
        if (door.respelt.empty())
            continue;
        const std::string taken = door.data();
        door.place(door.respelt);
        door.load(false);
        EXPECT_EQ(messages(), told) << "the same values spelt otherwise are taken without a word";
        EXPECT_EQ(door.data(), taken);
        // The mark follows the project, which holds neither file.
        static_cast<void>(reported());
    }
}

}
