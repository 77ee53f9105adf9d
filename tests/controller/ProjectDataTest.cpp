// The plug-in's data at model load and in the project file: defaults, the sub-files, the
// recognition of the exporting system, and what a failing read or write leaves.

#include "tests/controller/ControllerFixture.h"
#include "tests/controller/WindowLooks.h"

#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "host/ColorValue.h"
#include "host/ZipFile.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_params.h"
#include "parameter_ui/Tfrm_values.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/Streams.h"
#include "platform/viewer/ProjectFile.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using talmera::ProjectContents;

// The plug-in's data as the project stores it, by sub-file name.
std::map<std::string, std::string> serialised(Plugin& p)
{
    auto text = [](TMemoryStream& stream) {
        return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    };
    auto save = [&text](auto&& write) {
        TMemoryStream stream;
        write(&stream);
        return text(stream);
    };
    std::map<std::string, std::string> data;
    // Written as a pair: the transports name the trucks by the numbers of the same save.
    TMemoryStream trucks;
    TMemoryStream list;
    p.transportList.Save(p.truckLibrary, &trucks, &list);
    data["truckLibrary"] = text(trucks);
    data["transportList"] = text(list);
    data["filtersWholeAssamblies"] = save([&](TStream* s) { p.filtersWholeAssamblies.Save(s); });
    data["filtersMainElements"] = save([&](TStream* s) { p.filtersMainElements.Save(s); });
    data["filtersDefault"] = save([&](TStream* s) { p.filtersDefault.Save(s); });
    data["parameters"] = save([&](TStream* s) { p.parameterList.save(s); });
    return data;
}

std::vector<std::u16string> names_of(const PropertyFilterList& list)
{
    std::vector<std::u16string> names;
    for (const PropertyFilter& filter : list.filters)
        names.push_back(filter.name.c_str());
    return names;
}

std::vector<std::string> written_sub_files(talmera::Viewer& viewer)
{
    std::vector<std::string> names;
    for (const talmera::HostCall& call : viewer.calls().calls_named("begin_write_tlm"))
        names.push_back(call.args.at(0));
    return names;
}

class ProjectDataTest : public test_support::ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        std::filesystem::create_directories(m_folder.path() / "models");
        // The sample model the build writes: a real IFC file of a Tekla-style export.
        std::filesystem::copy_file(BRENSO_SAMPLE_MODEL, model_file());
    }

    std::filesystem::path model_file() const { return m_folder.path() / "models" / "hall.ifc"; }
    std::string project_file(const char* name = "plan.tlm") const { return (m_folder.path() / name).string(); }

    std::vector<std::u16string> parameter_names()
    {
        std::vector<std::u16string> names;
        for (const Parameter* parameter : controller().parameterList)
            names.push_back(parameter->name.str());
        return names;
    }

    // A model built in code whose objects carry property sets of these names.
    void open_code_model(std::vector<std::u16string> setNames, std::u16string path = u"/models/export.ifc")
    {
        auto model = std::make_unique<talmera::Model>();
        model->add_root(1);
        talmera::ObjectId id = 10;
        for (const std::u16string& name : setNames)
            model->add_object(id++, 1, "IfcBeam").add_property_set(name).add_text(u"Name", u"B1");
        m_viewer.open_model(std::move(model), std::move(path));
    }

    // Changes every part of the plug-in's data away from the defaults.
    void change_plan()
    {
        Plugin& p = controller();
        TruckLibrary::TruckItem* truck =
            p.truckLibrary.AddTruck(p.truckLibrary.trucks.size());
        p.truckLibrary.SetTruckName(*truck, u"Crane truck \u00e9");
        p.transportList.SetTruckLimits(*truck, 18000, 9000);
        p.truckLibrary.SetTruckColor(*truck, ColorValue(0xFF102030u));

        Transport* third = p.transportList.transports[2];
        const ColorValue color = third->color;
        p.transportList.SetTruck(*third, *truck, p.truckLibrary);
        third->color = color;
        third->description = u"Stairs, first delivery";
        third->date = 45123;
        third->forcePerPart = true;
        p.transportList.AppendItem(*third, m_viewer.model()->all_ids().back(), AssemblyInfo{});
        p.transportList.SetUnassignedColor(ColorValue(0xFF00FF00u));
        const Transport* last = p.transportList.transports[19];
        static_cast<void>(p.transportList.RemoveTransports([last](const Transport& t) { return &t == last; }));

        p.filtersWholeAssamblies.addFilter(u"Weight", u"Additional Properties", u"Weight", PropertyFilter::Assembly,
                                           PropertyFilter::Sum, -1);
        p.filtersMainElements.addFilter(u"Profile", u"Pset_BeamCommon", u"Reference", PropertyFilter::Assembly,
                                        PropertyFilter::Unique, -1);
        p.filtersDefault.addFilter(u"Span", u"Pset_BeamCommon", u"Span", PropertyFilter::Assembly,
                                   PropertyFilter::Unique, -1);
        p.parameterList.addParameter(u"Delivery zone", -1);
        p.statusColors.pathToMainCSV = u"/status/main list.csv";

        p.needSave = true;
        viewer::need_save_tlm(p.pluginHandle, true);
    }

    // Saves the plan in a project, then opens the model alone, which puts back the defaults.
    void save_and_forget(const char* name = "plan.tlm")
    {
        ASSERT_TRUE(m_viewer.save_project_as(project_file(name)));
        ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    }

    // The sub-files of a saved project, without the model entry.
    ProjectContents stored(const char* name = "plan.tlm")
    {
        ProjectContents contents;
        EXPECT_TRUE(talmera::read_project_file(project_file(name), contents));
        return contents;
    }

    // Replaces a sub-file of a saved project, as another program might have left it.
    void rewrite_sub_file(const std::string& sub, std::optional<std::string> content, const char* name = "plan.tlm")
    {
        ProjectContents contents = stored(name);
        if (content)
            contents.sub_files["kutarn/" + sub] = *content;
        else
            contents.sub_files.erase("kutarn/" + sub);
        ASSERT_TRUE(talmera::write_project_file(project_file(name), contents));
    }

    // The message boxes the user saw, as "text (flags)".
    std::vector<std::u16string> message_boxes()
    {
        std::vector<std::u16string> boxes;
        for (const test_support::ScriptedUser::Question& question : m_user.questions()) {
            if (question.kind != test_support::ScriptedUser::Kind::MessageBox)
                continue;
            std::u16string box = question.text.c_str();
            if (question.flags == MB_ICONERROR)
                box += u" (error)";
            else if ((question.flags & ~MB_DEFMASK) == (MB_ICONQUESTION | MB_YESNO))
                box += win::default_message_box_answer(question.flags) == IDNO ? u" (yes/no, Enter: no)"
                                                                               : u" (yes/no, Enter: yes)";
            boxes.push_back(box);
        }
        return boxes;
    }
    std::u16string error_box(const char* key) { return text(key) + u" (error)"; }
    // A question whose Yes replaces stored data: Enter keeps the data.
    std::u16string question_box(const char* key) { return text(key) + u" (yes/no, Enter: no)"; }
};

TEST_F(ProjectDataTest, EverythingSurvivesASaveAndAReopen)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    std::map<std::string, std::string> before = serialised(controller());

    save_and_forget();
    EXPECT_FALSE(m_viewer.project().need_save());
    EXPECT_FALSE(controller().needSave);
    EXPECT_EQ(written_sub_files(m_viewer),
              (std::vector<std::string>{"\"kutarn/truckLibrary\"", "\"kutarn/transportList\"",
                                        "\"kutarn/filtersWholeAssamblies\"", "\"kutarn/filtersMainElements\"",
                                        "\"kutarn/filtersDefault\"", "\"kutarn/parameters\"", "\"kutarn/mainCSV\""}));
    EXPECT_NE(serialised(controller()), before) << "opening the model alone keeps the project's data";

    ProjectContents contents = stored();
    for (const auto& [name, content] : before)
        EXPECT_EQ(contents.sub_files["kutarn/" + name], content) << name;
    EXPECT_NE(contents.sub_files["kutarn/mainCSV"].find("<path>/status/main list.csv</path>"), std::string::npos);

    // The open transport list shows the project's transports once they are read.
    controller().on_button_click(static_cast<int>(controller().btnTransportListId));
    process_messages();
    ASSERT_NE(frm_transport_list, nullptr);
    m_viewer.calls().clear();
    ASSERT_TRUE(m_viewer.open_project(project_file()));
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_EQ(serialised(controller()), before);
    EXPECT_TRUE(controller().statusColors.loadedFromProject);
    const KV_tree_grid& rows = *frm_transport_list->gridFrame->grid;
    EXPECT_EQ(rows.RowCount() - rows.FixedRows(), 19);

    Plugin& p = controller();
    ASSERT_EQ(p.transportList.transports.size(), 19u);
    Transport* third = p.transportList.transports[2];
    EXPECT_EQ(third->truck, p.truckLibrary.trucks.back());
    ASSERT_EQ(third->details.items.size(), 1u);
    EXPECT_EQ(p.transportList.assemblyIndex.at(third->details.items[0].id), third);
    // Each truck counts the transports on it, once.
    EXPECT_EQ(p.truckLibrary.trucks.front()->useCount, 18u);
    EXPECT_EQ(p.truckLibrary.trucks.back()->useCount, 1u);
}

TEST_F(ProjectDataTest, ANewModelGetsTwentyEmptyTransportsOnTheFirstTruck)
{
    load_plugin();
    controller().needSave = true;
    open_code_model({u"Set"});

    const std::uint32_t colors[20][3] = {
        {255, 128, 128}, {255, 255, 128}, {128, 255, 128}, {0, 128, 255},   {255, 128, 255},
        {0, 128, 128},   {255, 128, 0},   {0, 0, 255},     {128, 64, 64},   {128, 255, 0},
        {255, 0, 128},   {128, 255, 255}, {128, 0, 255},   {246, 193, 68},  {91, 192, 150},
        {74, 86, 116},   {255, 0, 0},     {111, 221, 255}, {157, 111, 255}, {176, 176, 176},
    };
    Plugin& p = controller();
    ASSERT_FALSE(p.truckLibrary.trucks.empty());
    ASSERT_EQ(p.transportList.transports.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const Transport* transport = p.transportList.transports[i];
        EXPECT_EQ(transport->number, i + 1);
        EXPECT_EQ(transport->truck, p.truckLibrary.trucks.front());
        EXPECT_TRUE(transport->details.items.empty());
        EXPECT_EQ(color_value(transport->color), colors[i][0] | colors[i][1] << 8 | colors[i][2] << 16 | 0xFF000000u);
    }
    EXPECT_EQ(p.truckLibrary.trucks.front()->useCount, 20u);
    EXPECT_FALSE(p.needSave) << "a new model's first change must mark it again";
    EXPECT_EQ(p.modelPath, UnicodeString(u"/models/export.ifc"));
}

// The defaults of the open model's exporter come back in the order the plug-in reads them.
TEST_F(ProjectDataTest, LoadDefaultsPutsBackThePresetsTheParametersAndTheTruckLibrary)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    std::map<std::string, std::string> defaults = serialised(controller());
    defaults.erase("transportList");
    ASSERT_FALSE(controller().filtersWholeAssamblies.filters.empty()) << "the sample's exporter has presets";

    Plugin& p = controller();
    p.truckLibrary.SetTruckName(*p.truckLibrary.AddTruck(p.truckLibrary.trucks.size()),
                                u"Crane");
    for (PropertyFilterList* filters : {&p.filtersWholeAssamblies, &p.filtersMainElements, &p.filtersDefault})
        filters->addFilter(u"Span", u"Pset_BeamCommon", u"Span", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    p.parameterList.addParameter(u"Delivery zone", -1);

    p.LoadDefaults();
    std::map<std::string, std::string> now = serialised(p);
    now.erase("transportList");
    for (const auto& [name, content] : defaults)
        EXPECT_EQ(now[name], content) << name;
}

TEST_F(ProjectDataTest, ADefaultLibraryWithoutTrucksLeavesNoTransports)
{
    m_folder.write("plugins/brenso_data/truckLibrary.tlf", "<TruckLibrary Version=\"1\"/>");
    load_plugin();
    open_code_model({u"Set"});
    EXPECT_TRUE(controller().truckLibrary.trucks.empty());
    EXPECT_TRUE(controller().transportList.transports.empty());
}

// The extension is what follows the last dot: a dot in a folder or earlier in the name is none.
TEST_F(ProjectDataTest, AProjectIsToldByTheExtensionAfterItsLastDotInAnyLetterCase)
{
    const struct {
        const char16_t* path;
        bool project;
    } cases[] = {
        {u"/p/plan.tlm", true},      {u"/p/plan.TLM", true},       {u"/p/plan.Tlm", true},
        {u"/p.x/plan.tlm", true},    {u"/p/plan.v2.tlm", true},
        {u"/p/plan.tlm.ifc", false}, {u"/p/tlm", false},          {u"/p/plan.tlmx", false},
        {u"/p/model.ifc", false},    {u"/p.tlm/model.ifc", false},
    };
    load_plugin();
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16_to_utf8(c.path));
        m_viewer.calls().clear();
        open_code_model({u"Tekla Common"}, c.path);
        std::vector<std::string> asked;
        for (const talmera::HostCall& call : m_viewer.calls().calls_named("begin_read_tlm"))
            asked.push_back(call.args.at(0));
        if (c.project)
            EXPECT_EQ(asked, (std::vector<std::string>{"\"kutarn/filtersWholeAssamblies\"",
                                                       "\"kutarn/filtersMainElements\"", "\"kutarn/filtersDefault\"",
                                                       "\"kutarn/parameters\"", "\"kutarn/truckLibrary\"",
                                                       "\"kutarn/transportList\"", "\"kutarn/mainCSV\""}));
        else
            EXPECT_TRUE(asked.empty());
        // Only an exported model takes the presets of its exporter.
        EXPECT_EQ(controller().filtersDefault.filters.empty(), c.project);
        controller().filtersDefault.Clear();
    }
}

TEST_F(ProjectDataTest, TheExporterIsRecognisedByTheLastMatchingSetNameAndItsPresetsLoad)
{
    const struct {
        std::vector<std::u16string> sets;
        int kind;
        const char* folder;
    } cases[] = {
        {{u"Pset_BeamCommon"}, 0, nullptr},
        {{u"Tekla Common"}, 1, "tekla"},
        {{u"AVEVA_Bocad Part"}, 2, "bocad"},
        {{u"bocad"}, 0, nullptr},
        {{u"Bocad Part"}, 3, "bocad_1"},
        // The cache orders the names; a later match wins.
        {{u"Tekla Common", u"Bocad Part"}, 1, "tekla"},
        {{u"ATekla", u"Bocad Part"}, 3, "bocad_1"},
        {{u"AVEVA_Bocad", u"Bocad"}, 3, "bocad_1"},
        {{u"Bocad", u"Data AVEVA_Bocad"}, 2, "bocad"},
    };
    load_plugin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Plugin& p = controller();
        for (PropertyFilterList* list : {&p.filtersWholeAssamblies, &p.filtersMainElements, &p.filtersDefault}) {
            list->Clear();
            list->addFilter(u"Before", u"Set", u"Property", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
        }
        open_code_model(c.sets);
        EXPECT_EQ(p.exporterKind, c.kind);
        if (c.folder == nullptr) {
            EXPECT_EQ(names_of(p.filtersWholeAssamblies), std::vector<std::u16string>{u"Before"});
            EXPECT_EQ(names_of(p.filtersMainElements), std::vector<std::u16string>{u"Before"});
            EXPECT_TRUE(p.filtersDefault.filters.empty());
            continue;
        }
        PropertyFilterList preset;
        TFileStream stream((plugin_folder() / c.folder / "filtersWholeAssamblies.xml").u16string(), fmOpenRead);
        preset.Load(&stream);
        EXPECT_EQ(names_of(p.filtersWholeAssamblies), names_of(preset));
        EXPECT_FALSE(p.filtersDefault.filters.empty());
    }
}

// A filter set missing beside the plug-in's other sub-files was lost, and is told at open; a
// project the plug-in never saved into has none of them, and opens without a word.
TEST_F(ProjectDataTest, AFilterSetIsMissingOnlyBesideThePluginsOtherSubFiles)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    const ProjectContents original = stored();
    for (const bool others : {true, false}) {
        SCOPED_TRACE(others ? "beside the others" : "no sub-file of the plug-in");
        ProjectContents damaged = original;
        for (auto it = damaged.sub_files.begin(); it != damaged.sub_files.end();) {
            const bool drop = it->first.rfind("kutarn/", 0) == 0 &&
                              (!others || it->first == "kutarn/filtersWholeAssamblies");
            it = drop ? damaged.sub_files.erase(it) : std::next(it);
        }
        ASSERT_TRUE(talmera::write_project_file(project_file("missing.tlm"), damaged));
        const std::size_t boxes = message_boxes().size();
        if (others)
            m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file("missing.tlm")));
        ASSERT_EQ(message_boxes().size(), boxes + (others ? 1 : 0));
        if (others) {
            EXPECT_EQ(message_boxes().back(), error_box("error.load"));
        }
    }
}

// A project's parameters are its own or the plug-in folder's: where the project lacks them
// (beside the plug-in's other sub-files, which is told, or with no sub-file of the plug-in at all),
// the parameters of the project opened before are not shown, and a save with no change does not
// write them into it.
TEST_F(ProjectDataTest, ProjectWithoutParametersShowsThePluginFoldersNotThoseOfTheProjectBefore)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    const std::vector<std::u16string> folderParameters = parameter_names();
    change_plan();
    save_and_forget();
    const ProjectContents original = stored();
    Plugin& p = controller();
    for (const bool others : {true, false}) {
        SCOPED_TRACE(others ? "beside the others" : "no sub-file of the plug-in");
        ProjectContents damaged = original;
        for (auto it = damaged.sub_files.begin(); it != damaged.sub_files.end();) {
            const bool drop = it->first.rfind("kutarn/", 0) == 0 && (!others || it->first == "kutarn/parameters");
            it = drop ? damaged.sub_files.erase(it) : std::next(it);
        }
        ASSERT_TRUE(talmera::write_project_file(project_file("missing.tlm"), damaged));
        // The project opened before holds parameters of its own.
        ASSERT_TRUE(m_viewer.open_project(project_file()));
        ASSERT_NE(parameter_names(), folderParameters);
        const std::size_t boxes = message_boxes().size();
        if (others)
            m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file("missing.tlm")));
        ASSERT_EQ(message_boxes().size(), boxes + (others ? 1 : 0));
        EXPECT_EQ(parameter_names(), folderParameters);
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(message_boxes().size(), boxes + (others ? 1 : 0)) << "nothing to ask";
        const ProjectContents again = stored("again.tlm");
        if (others) {
            // Lost beside the others, the sub-file stays lost until the planner sets parameters.
            EXPECT_FALSE(again.sub_files.contains("kutarn/parameters"));
            continue;
        }
        const std::string written = again.sub_files.at("kutarn/parameters");
        for (const Parameter* parameter : p.parameterList)
            EXPECT_NE(written.find(win::utf16_to_utf8(parameter->name.str())), std::string::npos);
        EXPECT_EQ(written.find("<name>Delivery zone</name>"), std::string::npos) << "the parameter of the project before";
    }
}

TEST_F(ProjectDataTest, AMalformedSubFileReportsOnceLoadsTheRestAndIsKeptUntilReplaced)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    // The plug-in folder's parameters, as the plug-in's start read them.
    const std::string folderParameters = serialised(controller())["parameters"];
    change_plan();
    std::map<std::string, std::string> saved = serialised(controller());
    ASSERT_NE(saved["parameters"], folderParameters);
    save_and_forget();
    const std::string broken = "<ParasmeterList><Parameter><name>Half";
    rewrite_sub_file("parameters", broken);

    m_viewer.calls().clear();
    m_user.answer_message_box(IDOK);
    ASSERT_TRUE(m_viewer.open_project(project_file()));
    EXPECT_EQ(message_boxes(), std::vector<std::u16string>{error_box("error.load")});

    std::map<std::string, std::string> loaded = serialised(controller());
    for (const char* name : {"truckLibrary", "transportList", "filtersWholeAssamblies", "filtersMainElements",
                             "filtersDefault"})
        EXPECT_EQ(loaded[name], saved[name]) << name;
    // A list that is not well-formed gives way to the plug-in folder's, not to the one there was.
    EXPECT_EQ(loaded["parameters"], folderParameters);
    EXPECT_TRUE(controller().statusColors.loadedFromProject);

    // Saved unchanged, the project keeps the stored bytes rather than the defaults.
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_EQ(stored("again.tlm").sub_files["kutarn/parameters"], broken);
    EXPECT_EQ(stored("again.tlm").sub_files["kutarn/truckLibrary"], saved["truckLibrary"]);

    // Once the user replaces the parameters, and agrees, they are saved.
    controller().parameterList.addParameter(u"New", -1);
    m_user.answer_message_box(IDYES);
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_EQ(message_boxes().back(), question_box("question.replaceParameters"));
    EXPECT_EQ(stored("again.tlm").sub_files["kutarn/parameters"], serialised(controller())["parameters"]);
}

TEST_F(ProjectDataTest, ASubFileUnderAnotherRootOrEmptyIsAFailureAndIsWrittenBackAsStored)
{
    struct Case {
        const char* subFile;
        const char* content;
    };
    const Case cases[] = {
        {"transportList", "<?xml version=\"1.0\"?><TransportLists><Transport/></TransportLists>"},
        {"truckLibrary", "<Trucklibrary Version=\"1\"><Truck id=\"1\"/></Trucklibrary>"},
        {"truckLibrary", ""},
        {"filtersMainElements", "<PropertyFilters/>"},
        {"parameters", "<ParameterList><Parameter/></ParameterList>"},
        // Names the ribbon could not tell apart, as the editor refuses them typed.
        {"parameters", "<ParasmeterList><Parameter><name>Phase</name></Parameter>"
                       "<Parameter><name>Phase</name></Parameter></ParasmeterList>"},
        {"parameters", "<ParasmeterList><Parameter><name> </name></Parameter></ParasmeterList>"},
    };
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    const std::vector<std::u16string> folderParameters = parameter_names();
    change_plan();
    std::map<std::string, std::string> saved = serialised(controller());
    save_and_forget();
    const ProjectContents original = stored();

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subFile) + ": \"" + c.content + "\"");
        ProjectContents contents = original;
        contents.sub_files["kutarn/" + std::string(c.subFile)] = c.content;
        ASSERT_TRUE(talmera::write_project_file(project_file(), contents));
        m_user.answer_message_box(IDOK);
        std::size_t boxes = message_boxes().size();
        ASSERT_TRUE(m_viewer.open_project(project_file()));
        EXPECT_EQ(message_boxes().size(), boxes + 1);
        EXPECT_EQ(message_boxes().back(), error_box("error.load"));
        if (std::string(c.subFile) == "parameters") {
            EXPECT_EQ(parameter_names(), folderParameters) << "the plug-in folder's, not those of the project before";
        }

        // Read whole, the refused sub-file is written back as the project had it, with the others.
        m_viewer.calls().clear();
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(written_sub_files(m_viewer).size(), 7u);
        ProjectContents again = stored("again.tlm");
        EXPECT_EQ(again.sub_files["kutarn/" + std::string(c.subFile)], c.content);
        for (const char* other : {"filtersWholeAssamblies", "filtersDefault"})
            EXPECT_EQ(again.sub_files["kutarn/" + std::string(other)], saved[other]) << other;
    }

    // A root of the right name is a document of its kind, however little it holds.
    ProjectContents contents = original;
    contents.sub_files["kutarn/filtersMainElements"] = "<PropertyFilterList/>";
    ASSERT_TRUE(talmera::write_project_file(project_file(), contents));
    std::size_t boxes = message_boxes().size();
    ASSERT_TRUE(m_viewer.open_project(project_file()));
    EXPECT_EQ(message_boxes().size(), boxes);
    EXPECT_TRUE(controller().filtersMainElements.filters.empty());
}

// A filter set whose sub-file is cut takes its own preset of the model's exporter, as the model
// alone would give it, before the transports are read; without an exporter it keeps what it
// held, and the default set is emptied. The other sets are the project's, and a save without a
// change writes the cut bytes back.
TEST_F(ProjectDataTest, ACutFilterSetTakesItsPresetOfTheExporterAndTheProjectKeepsItsBytes)
{
    // The sample with its property sets renamed, so that no exporter is recognised.
    const std::filesystem::path plain = m_folder.path() / "models" / "plain.ifc";
    {
        std::ifstream in(model_file(), std::ios::binary);
        std::string ifc{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::size_t at = ifc.find("Tekla"); at != std::string::npos; at = ifc.find("Tekla", at))
            ifc.replace(at, 5, "Plain");
        std::ofstream(plain, std::ios::binary) << ifc;
    }
    load_plugin();
    Plugin& p = controller();
    PropertyFilterList* const sets[] = {&p.filtersWholeAssamblies, &p.filtersMainElements, &p.filtersDefault};
    const char* const names[] = {"filtersWholeAssamblies", "filtersMainElements", "filtersDefault"};

    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    std::vector<std::vector<std::u16string>> presets;
    for (PropertyFilterList* set : sets)
        presets.push_back(names_of(*set));
    change_plan();
    std::map<std::string, std::map<std::string, std::string>> saved;
    saved["tekla.tlm"] = serialised(p);
    ASSERT_TRUE(m_viewer.save_project_as(project_file("tekla.tlm")));
    ASSERT_TRUE(m_viewer.open_model(plain.string()));
    ASSERT_EQ(p.exporterKind, kNoExporter);
    change_plan();
    saved["plain.tlm"] = serialised(p);
    ASSERT_TRUE(m_viewer.save_project_as(project_file("plain.tlm")));

    const std::vector<std::u16string> held{u"Held"};
    const struct {
        const char* project;
        int set;
        std::vector<std::u16string> expected;
    } cases[] = {
        {"tekla.tlm", 0, presets[0]}, {"tekla.tlm", 1, presets[1]}, {"tekla.tlm", 2, presets[2]},
        {"plain.tlm", 0, held},       {"plain.tlm", 1, held},       {"plain.tlm", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.project) + " " + names[c.set]);
        ProjectContents contents = stored(c.project);
        std::string& bytes = contents.sub_files.at(std::string("kutarn/") + names[c.set]);
        const std::string cut = bytes.substr(0, bytes.size() / 2);
        bytes = cut;
        ASSERT_TRUE(talmera::write_project_file(project_file("cut.tlm"), contents));
        for (PropertyFilterList* set : sets) {
            set->Clear();
            set->addFilter(u"Held", u"Set", u"Property", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
        }

        m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file("cut.tlm")));
        ASSERT_FALSE(message_boxes().empty());
        EXPECT_EQ(message_boxes().back(), error_box("error.load"));
        for (int i = 0; i < 3; ++i) {
            if (i == c.set)
                EXPECT_EQ(names_of(*sets[i]), c.expected);
            else
                EXPECT_EQ(serialised(p)[names[i]], saved[c.project][names[i]]) << names[i];
        }
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(stored("again.tlm").sub_files[std::string("kutarn/") + names[c.set]], cut);
    }
}

// A transport list holding a value that cannot be read (a date the list cannot show among them)
// is a damaged sub-file: one "error.load", the list shows what it could read (every transport but
// the one holding the value, every item but the one holding it), its window still opens, and the
// project keeps the bytes it stored, its truck library with it, until the plan changes. One that
// would unpack past the bound is not even read.
TEST_F(ProjectDataTest, ATransportListWithAValueThatCannotBeReadIsKeptAsStored)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    const std::vector<std::u16string> folderParameters = parameter_names();
    change_plan();
    std::map<std::string, std::string> saved = serialised(controller());
    save_and_forget();
    const ProjectContents original = stored();
    const std::string list = original.sub_files.at("kutarn/transportList");
    const std::string lastId = "<id>" + std::to_string(m_viewer.model()->all_ids().back()) + "</id>";
    ASSERT_NE(list.find("<date>45123</date>"), std::string::npos);
    ASSERT_NE(list.find(lastId), std::string::npos);
    ASSERT_NE(list.find("<number>3</number>"), std::string::npos);

    std::size_t transports = 0;
    for (std::size_t at = list.find("<Transport>"); at != std::string::npos; at = list.find("<Transport>", at + 1))
        ++transports;
    ASSERT_GT(transports, 3u);
    const std::uint64_t lastObject = m_viewer.model()->all_ids().back();

    struct Case {
        const char* what;
        std::string from;
        std::string to;
        std::size_t shown;  // transports shown
    };
    const Case cases[] = {
        {"a date that is no number", "<date>45123</date>", "<date>x</date>", transports - 1},
        {"the day after 31.12.9999", "<date>45123</date>", "<date>2958466</date>", transports - 1},
        {"the largest day", "<date>45123</date>", "<date>2147483647</date>", transports - 1},
        {"an item id that is no number", lastId, "<id>abc</id>", transports},
        {"a transport number that is none", "<number>3</number>", "<number>3a</number>", transports - 1},
        {"a transport number with a fraction", "<number>3</number>", "<number>3.5</number>", transports - 1},
        {"past the bound", "", "", 0},  // not read: nothing to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectContents contents = original;
        std::string damaged = list;
        if (c.from.empty())
            damaged = std::string(kMaxSubFileSize + 1, ' ');
        else
            damaged.replace(damaged.find(c.from), c.from.size(), c.to);
        contents.sub_files["kutarn/transportList"] = damaged;
        ASSERT_TRUE(talmera::write_project_file(project_file(), contents));
        m_user.answer_message_box(IDOK);
        std::size_t boxes = message_boxes().size();
        m_viewer.calls().clear();
        ASSERT_TRUE(m_viewer.open_project(project_file()));
        EXPECT_EQ(message_boxes().size(), boxes + 1);
        EXPECT_EQ(message_boxes().back(), error_box("error.load"));
        // What the list holds is shown but for the value it cannot read.
        const TransportList& shown = controller().transportList;
        if (!c.from.empty()) {
            ASSERT_EQ(shown.transports.size(), c.shown);
            EXPECT_EQ(shown.transports.front()->number, 1);
            EXPECT_FALSE(shown.assemblyIndex.contains(lastObject)) << "the damaged transport or item is left out";
        }
        for (const talmera::HostCall& call : m_viewer.calls().calls_named("read_tlm"))
            EXPECT_LE(std::stoull(call.args.at(0)), kMaxSubFileSize) << "a read sized past the bound";

        controller().on_button_click(static_cast<int>(controller().btnTransportListId));
        process_messages();
        ASSERT_NE(frm_transport_list, nullptr);
        EXPECT_TRUE(frm_transport_list->Visible());
        frm_transport_list->Hide();

        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        const ProjectContents again = stored("again.tlm");
        if (c.from.empty())
            EXPECT_TRUE(again.packed_sub_files.at("kutarn/transportList") ==
                        stored().packed_sub_files.at("kutarn/transportList"));
        else
            EXPECT_EQ(again.sub_files.at("kutarn/transportList"), damaged) << "byte for byte";
        EXPECT_EQ(again.sub_files.at("kutarn/truckLibrary"), saved["truckLibrary"]);
    }
}

// A transport list is saved in no more room than it is stored in without indentation, so that
// one read within the sub-file bound, up to the bound itself, is one the host takes back. Written
// indented, a list of 39 MiB and more opened, and every save then failed.
TEST_F(ProjectDataTest, ATransportListIsSavedInNoMoreRoomThanItWasRead)
{
    static_assert(kMaxSubFileSize <= talmera::kMaxUnpackedSubFile, "the host takes a sub-file of any size read");
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    // The saved list without blanks between its elements; none of its texts begins with one.
    ProjectContents contents = stored();
    std::string& list = contents.sub_files.at("kutarn/transportList");
    const std::size_t body = list.find('\n') + 1;
    std::string compact = list.substr(0, body);
    for (char c : std::string_view(list).substr(body)) {
        if ((c == ' ' || c == '\n') && compact.back() == '>')
            continue;
        compact += c;
    }
    list = compact;
    ASSERT_TRUE(talmera::write_project_file(project_file(), contents));

    ASSERT_TRUE(m_viewer.open_project(project_file()));
    ASSERT_EQ(controller().transportList.transports.size(), 19u);
    Transport* third = controller().transportList.transports[2];
    ASSERT_EQ(third->date, 45123);
    third->date = 45124;
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_TRUE(message_boxes().empty());
    const std::string saved = stored("again.tlm").sub_files.at("kutarn/transportList");
    EXPECT_NE(saved.find("<date>45124</date>"), std::string::npos);
    EXPECT_LE(saved.size(), list.size());
}

TEST_F(ProjectDataTest, ASubFileReadShortIsAFailureAndTheProjectKeepsItsCopy)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    std::map<std::string, std::string> saved = serialised(controller());
    save_and_forget();

    m_viewer.project().shorten_reads_of("kutarn/transportList");
    m_user.answer_message_box(IDOK);
    ASSERT_TRUE(m_viewer.open_project(project_file()));
    EXPECT_EQ(message_boxes(), std::vector<std::u16string>{error_box("error.load")});
    EXPECT_EQ(controller().transportList.transports.size(), 20u) << "the defaults stay";
    EXPECT_EQ(serialised(controller())["truckLibrary"], saved["truckLibrary"]);

    m_viewer.calls().clear();
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_EQ(written_sub_files(m_viewer).size(), 6u);
    EXPECT_EQ(stored("again.tlm").sub_files["kutarn/transportList"], saved["transportList"]);
}

TEST_F(ProjectDataTest, ABrokenTruckLibraryLeavesTheLibraryWholeAndIsKeptWithItsListUntilThePlanChanges)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    const std::string defaultLibrary = serialised(controller())["truckLibrary"];
    const std::string stored_transports = stored().sub_files["kutarn/transportList"];
    // The fourth of the six trucks has no numeric id: the read fails half-way.
    std::string library = stored().sub_files["kutarn/truckLibrary"];
    std::size_t fourth = library.find("id=\"4\"");
    ASSERT_NE(fourth, std::string::npos);
    library.replace(fourth, 6, "id=\"x\"");
    rewrite_sub_file("truckLibrary", library);

    m_user.answer_message_box(IDOK);
    ASSERT_TRUE(m_viewer.open_project(project_file()));
    EXPECT_EQ(message_boxes(), std::vector<std::u16string>{error_box("error.load")});
    Plugin& p = controller();
    EXPECT_EQ(serialised(p)["truckLibrary"], defaultLibrary) << "no partial library";
    ASSERT_EQ(p.transportList.transports.size(), 19u);
    for (Transport* transport : p.transportList.transports)
        EXPECT_EQ(transport->truck, &p.truckLibrary.emptyTruck);
    for (Truck* truck : p.truckLibrary.trucks)
        EXPECT_EQ(truck->useCount, 0u);

    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_EQ(stored("again.tlm").sub_files["kutarn/truckLibrary"], library);
    EXPECT_EQ(stored("again.tlm").sub_files["kutarn/transportList"], stored_transports);

    // One change to the plan, agreed to: the list is written, and with it the library it is
    // numbered against.
    Transport* first = p.transportList.transports.front();
    TruckLibrary::TruckItem* lowLoader = p.truckLibrary.trucks[1];
    const ColorValue color = first->color;
    p.transportList.SetTruck(*first, *lowLoader, p.truckLibrary);
    first->color = color;
    m_user.answer_message_box(IDYES);
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_EQ(message_boxes().back(), question_box("question.replaceTransportList"));
    EXPECT_EQ(stored("again.tlm").sub_files["kutarn/truckLibrary"], defaultLibrary);

    const UnicodeString lowLoaderName = lowLoader->name;
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    ASSERT_TRUE(m_viewer.open_project(project_file("again.tlm")));
    EXPECT_EQ(message_boxes().size(), 2u) << "the pair reads back without an error";
    ASSERT_EQ(p.transportList.transports.size(), 19u);
    EXPECT_EQ(p.transportList.transports[0]->truck->name, lowLoaderName);
    EXPECT_EQ(p.transportList.transports[1]->truck, &p.truckLibrary.emptyTruck);
}

// A library without a list of its own takes the default transports on its first truck, as a new
// model's are; a list without its library rides no truck.
TEST_F(ProjectDataTest, ALibraryWithoutItsListTakesTheDefaultTransportsAndAListWithoutItsLibraryNoTruck)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    // The project's first truck is not the default library's.
    Plugin& p = controller();
    p.truckLibrary.SetTruckName(*p.truckLibrary.trucks.front(), u"Project's own first truck");
    save_and_forget();
    ProjectContents contents = stored();

    rewrite_sub_file("transportList", std::nullopt);
    ASSERT_TRUE(m_viewer.open_project(project_file()));
    EXPECT_TRUE(message_boxes().empty());
    ASSERT_EQ(p.transportList.transports.size(), 20u);
    for (Transport* transport : p.transportList.transports)
        EXPECT_EQ(transport->truck->name, UnicodeString(u"Project's own first truck"));
    EXPECT_EQ(p.truckLibrary.trucks.front()->useCount, 20u);
    EXPECT_EQ(color_value(p.transportList.transports[3]->color), 0xFFFF8000u) << "the default colours";
    EXPECT_TRUE(p.transportList.verify(p.truckLibrary).empty());
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_TRUE(message_boxes().empty()) << "nothing stored is replaced";
    EXPECT_EQ(stored("again.tlm").sub_files.at("kutarn/transportList"), serialised(p)["transportList"]);

    // The list's truck numbers are those of the library it was saved with; the default library
    // uses the same numbers for other trucks.
    contents.sub_files.erase("kutarn/truckLibrary");
    ASSERT_TRUE(talmera::write_project_file(project_file(), contents));
    m_user.answer_message_box(IDOK);
    ASSERT_TRUE(m_viewer.open_project(project_file()));
    ASSERT_EQ(p.transportList.transports.size(), 19u);
    for (Transport* transport : p.transportList.transports)
        EXPECT_EQ(transport->truck, &p.truckLibrary.emptyTruck);
    for (Truck* truck : p.truckLibrary.trucks)
        EXPECT_EQ(truck->useCount, 0u);
}

// A list whose trucks cannot be bound to its own library (the library missing, holding no trucks,
// or short of the one truck the list names) could not be read: the planner is told, no transport rides another truck, and a save
// without a change keeps the list, and its library if there is one, as the project stores them.
// A list that names no truck loses nothing and reads without a word.
TEST_F(ProjectDataTest, AListNamingATruckItsLibraryLacksIsToldAndKeptAsStored)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    const ProjectContents original = stored();
    const std::string list = original.sub_files.at("kutarn/transportList");
    const std::regex pairing(" pairing=\"[0-9]+\"");
    ASSERT_TRUE(std::regex_search(list, pairing));
    const std::string withoutMark = std::regex_replace(list, pairing, "");
    const std::string onNoTruck = std::regex_replace(list, std::regex("<truck>[0-9]+</truck>"), "<truck>0</truck>");
    ASSERT_NE(onNoTruck, list);
    const std::string noTrucks = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TruckLibrary Version=\"1\"/>\n";
    // Every transport on truck 1, and a library of every truck but 1: the first number a library
    // gives is no number the check may take for granted.
    const std::string onlyTruckOne = std::regex_replace(withoutMark, std::regex("<truck>[0-9]+</truck>"), "<truck>1</truck>");
    std::string withoutTruckOne = std::regex_replace(original.sub_files.at("kutarn/truckLibrary"), pairing, "");
    const std::size_t first = withoutTruckOne.find("<Truck id=\"1\">");
    ASSERT_NE(first, std::string::npos);
    withoutTruckOne.erase(first, withoutTruckOne.find("</Truck>", first) + std::string("</Truck>").size() - first);
    ASSERT_NE(withoutTruckOne.find("<Truck id=\"2\">"), std::string::npos);
    // On no truck too, the list is read back: an assembly listed on a second transport (the first,
    // empty one) and an element the reader does not know.
    const std::size_t item = onNoTruck.find("<Item>");
    const std::size_t emptyItems = onNoTruck.find("<Items/>");
    ASSERT_NE(item, std::string::npos);
    ASSERT_LT(emptyItems, item);
    const std::string listedTwice = std::string(onNoTruck).replace(
        emptyItems, 8, "<Items>" + onNoTruck.substr(item, onNoTruck.find("</Item>", item) + 7 - item) + "</Items>");
    const std::string unknownElement = std::regex_replace(onNoTruck, std::regex("<Transport>"), "<Transport><crane>yes</crane>",
                                                          std::regex_constants::format_first_only);

    struct Case {
        const char* what;
        std::optional<std::string> library;
        std::string list;
        bool told;
    };
    const Case cases[] = {
        {"no library, a list with its mark", std::nullopt, list, true},
        {"no library, an older list", std::nullopt, withoutMark, true},
        {"a library without trucks, a list with its mark", noTrucks, list, true},
        {"a library without trucks, an older list", noTrucks, withoutMark, true},
        {"no library, a list on no truck", std::nullopt, onNoTruck, false},
        {"no library, a list on no truck listing an assembly twice", std::nullopt, listedTwice, true},
        {"no library, a list on no truck with an unknown element", std::nullopt, unknownElement, true},
        // A comment, which is no data, makes the list be compared value by value.
        {"its library, a list on no truck", original.sub_files.at("kutarn/truckLibrary"),
         std::regex_replace(onNoTruck, std::regex("<Transport>"), "<!-- by hand --><Transport>",
                            std::regex_constants::format_first_only),
         false},
        {"no library, a list only on truck 1", std::nullopt, onlyTruckOne, true},
        {"a library without truck 1, a list only on truck 1", withoutTruckOne, onlyTruckOne, true},
    };
    Plugin& p = controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectContents contents = original;
        contents.sub_files.erase("kutarn/truckLibrary");
        if (c.library)
            contents.sub_files["kutarn/truckLibrary"] = *c.library;
        contents.sub_files["kutarn/transportList"] = c.list;
        ASSERT_TRUE(talmera::write_project_file(project_file(), contents));
        const std::size_t boxes = message_boxes().size();
        if (c.told)
            m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file()));
        ASSERT_EQ(message_boxes().size(), boxes + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_EQ(message_boxes().back(), error_box("error.load"));
        }
        ASSERT_EQ(p.transportList.transports.size(), 19u);
        for (Transport* transport : p.transportList.transports)
            EXPECT_EQ(transport->truck, &p.truckLibrary.emptyTruck);
        EXPECT_TRUE(p.transportList.verify(p.truckLibrary).empty());

        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(message_boxes().size(), boxes + (c.told ? 1 : 0)) << "nothing changed: nothing to ask";
        const ProjectContents again = stored("again.tlm");
        if (!c.told)
            continue;
        EXPECT_EQ(again.sub_files.at("kutarn/transportList"), c.list) << "byte for byte";
        EXPECT_EQ(again.sub_files.contains("kutarn/truckLibrary"), c.library.has_value());
        if (c.library) {
            EXPECT_EQ(again.sub_files.at("kutarn/truckLibrary"), *c.library);
        }
    }
}

// A list refused because its mark names another library than the one read (another library's
// mark, or a library written before marks) leaves the plug-in's list empty, as a list that raises
// does: none of the default transports passes for the project's. Both are kept as stored.
TEST_F(ProjectDataTest, AListOfAnotherLibraryIsRefusedAndLeavesNoTransport)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    const ProjectContents original = stored();
    const std::regex pairing(" pairing=\"([0-9]+)\"");
    std::smatch mark;
    const std::string list = original.sub_files.at("kutarn/transportList");
    ASSERT_TRUE(std::regex_search(list, mark, pairing));
    const std::string otherMark = " pairing=\"" + std::to_string(std::stoull(mark[1]) + 1) + "\"";

    const struct {
        const char* what;
        std::string library;
        std::string list;
    } cases[] = {
        {"the list names another library", original.sub_files.at("kutarn/truckLibrary"),
         std::regex_replace(list, pairing, otherMark)},
        {"the library has no mark", std::regex_replace(original.sub_files.at("kutarn/truckLibrary"), pairing, ""),
         list},
    };
    Plugin& p = controller();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectContents contents = original;
        contents.sub_files["kutarn/truckLibrary"] = c.library;
        contents.sub_files["kutarn/transportList"] = c.list;
        ASSERT_TRUE(talmera::write_project_file(project_file(), contents));
        m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file()));
        EXPECT_EQ(message_boxes().back(), error_box("error.load"));
        EXPECT_TRUE(p.transportList.transports.empty());

        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        const ProjectContents again = stored("again.tlm");
        EXPECT_EQ(again.sub_files.at("kutarn/transportList"), c.list);
        EXPECT_EQ(again.sub_files.at("kutarn/truckLibrary"), c.library);
    }
}

// Every reference a stored document makes to what another side holds, where that side lacks it.
// A transport's truck missing from its library, or a list paired with another library, could not
// be read: told at open, no transport on another truck, kept byte for byte until the planner
// changes the plan, and then asked about. Every other reference loses nothing when unresolved:
// it opens without a word, a save without a change writes the stored bytes, and a change is
// saved without a question with the reference still in it.
TEST_F(ProjectDataTest, AReferenceTheOtherSideLacksIsKeptUntilThePlannerReplacesIt)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    Plugin& p = controller();
    // References the model and the plug-in folder do not resolve: an assembly, a property set
    // and property, a value group, an icon.
    Transport* third = p.transportList.transports[2];
    p.transportList.AppendItem(*third, 987654321, AssemblyInfo{});
    p.filtersMainElements.addFilter(u"Nowhere", u"Pset_Nowhere", u"NoSuchProperty", PropertyFilter::Assembly,
                                    PropertyFilter::Unique, -1);
    Parameter* phase = p.parameterList.addParameter(u"Erection stage", -1);
    phase->fromProperty = true;
    phase->propertySet = u"Pset_Nowhere";
    phase->propertyName = u"NoSuchPhase";
    phase->secondPropertySet = u"Pset_Elsewhere";
    phase->secondPropertyName = u"NoSuchSecond";
    phase->iconNr = 9876;
    auto shown = std::make_unique<GroupConfig>();
    shown->name = u"Shown";
    shown->values[u"No such phase"].transparent = true;
    phase->groupConfigs.push_back(std::move(shown));
    save_and_forget();
    const ProjectContents original = stored();
    const std::string library = original.sub_files.at("kutarn/truckLibrary");
    const std::string list = original.sub_files.at("kutarn/transportList");
    // The crane truck, last in the library, carries the third transport.
    const std::size_t crane = library.rfind("<Truck id=\"");
    ASSERT_NE(crane, std::string::npos);
    const std::size_t craneEnd = library.find("</Truck>", crane) + std::string("</Truck>").size();
    const std::string craneId = library.substr(crane, library.find('>', crane) + 1 - crane);
    ASSERT_NE(list.find("<truck>" + craneId.substr(11, craneId.size() - 13) + "</truck>"), std::string::npos)
        << craneId;
    const std::regex pairing(" pairing=\"([0-9]+)\"");
    std::smatch mark;
    ASSERT_TRUE(std::regex_search(list, mark, pairing));

    using Edit = std::function<void(ProjectContents&)>;
    auto edit = [](const char* sub, std::function<std::string(const std::string&)> change) -> Edit {
        return [=](ProjectContents& contents) {
            std::string& bytes = contents.sub_files.at(std::string("kutarn/") + sub);
            bytes = change(bytes);
        };
    };
    const Edit none = [](ProjectContents&) {};
    auto add_transport = [](Plugin& p, const std::u16string& name) {
        p.transportList.AddTransport(p.truckLibrary, p.truckLibrary.emptyTruck)->description = UnicodeString(name);
    };
    const std::vector<std::string> plan = {"truckLibrary", "transportList"};
    // The transports as the open project shows them, by their trucks' names ("" for none).
    auto trucks_shown = [](Plugin& p) {
        std::vector<std::u16string> names;
        for (const Transport* transport : p.transportList.transports)
            names.push_back(transport->truck->is_empty_truck() ? std::u16string() : transport->truck->name.str());
        return names;
    };
    std::vector<std::u16string> onFirstTruck(19, u"Flatbed 13.6 m");
    onFirstTruck[2] = u"";

    struct Case {
        const char* what;
        Edit damage;
        bool unread;
        std::vector<std::string> kind;
        std::function<void(Plugin&, const std::u16string&)> change;
        // Shown after the open; a text that a write of the kind still holds after the change.
        std::optional<std::vector<std::u16string>> trucks;
        std::vector<std::string> still;
    };
    const Case cases[] = {
        {"a transport's truck its library lost", edit("truckLibrary", [&](const std::string& bytes) {
             return bytes.substr(0, crane) + bytes.substr(craneEnd);
         }),
         true, plan, add_transport, onFirstTruck, {}},
        {"a transport's truck under another number", edit("truckLibrary", [&](const std::string& bytes) {
             return bytes.substr(0, crane) + "<Truck id=\"77\">" + bytes.substr(crane + craneId.size());
         }),
         true, plan, add_transport, onFirstTruck, {}},
        {"a list and library written before the mark, the truck lost",
         [&](ProjectContents& contents) {
             std::string& trucks = contents.sub_files.at("kutarn/truckLibrary");
             trucks = std::regex_replace(trucks.substr(0, crane) + trucks.substr(craneEnd), pairing, "");
             std::string& transports = contents.sub_files.at("kutarn/transportList");
             transports = std::regex_replace(transports, pairing, "");
         },
         true, plan, add_transport, onFirstTruck, {}},
        {"a list paired with another library", edit("transportList", [&](const std::string& bytes) {
             return std::regex_replace(bytes, pairing, " pairing=\"" + std::to_string(std::stoull(mark[1]) + 1) + "\"");
         }),
         true, plan, add_transport, std::vector<std::u16string>{}, {}},
        {"an item's object not in the model", none, false, plan, add_transport, std::nullopt, {"<id>987654321</id>"}},
        {"a filter's property set and property not in the model", none, false, {"filtersMainElements"},
         [](Plugin& p, const std::u16string& name) {
             p.filtersMainElements.addFilter(name, u"Set", u"Property", PropertyFilter::Assembly,
                                             PropertyFilter::Unique, -1);
         },
         std::nullopt, {"Pset_Nowhere", "NoSuchProperty"}},
        {"a parameter's properties not in the model", none, false, {"parameters"},
         [](Plugin& p, const std::u16string& name) { p.parameterList.addParameter(name, -1); }, std::nullopt,
         {"Pset_Nowhere", "NoSuchPhase"}},
        {"a parameter's second property not in the model", none, false, {"parameters"},
         [](Plugin& p, const std::u16string& name) { p.parameterList.addParameter(name, -1); }, std::nullopt,
         {"Pset_Elsewhere", "NoSuchSecond"}},
        {"a parameter's icon not in the plug-in folder", none, false, {"parameters"},
         [](Plugin& p, const std::u16string& name) { p.parameterList.addParameter(name, -1); }, std::nullopt,
         {"9876"}},
        {"a configuration's values of a group the model lacks", none, false, {"parameters"},
         [](Plugin& p, const std::u16string& name) { p.parameterList.addParameter(name, -1); }, std::nullopt,
         {"No such phase"}},
        {"the status path's file missing", none, false, {"mainCSV"},
         [](Plugin& p, const std::u16string& name) { p.statusColors.pathToMainCSV = UnicodeString(u"/gone/" + name); },
         std::nullopt, {"/gone/Round 1"}},
    };
    ASSERT_FALSE(std::filesystem::exists(p.statusColors.getPathToMainCSV().str())) << "the path names no file";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectContents damaged = original;
        c.damage(damaged);
        ASSERT_TRUE(talmera::write_project_file(project_file("refers.tlm"), damaged));
        auto kept_as_stored = [&](const char* project) {
            const ProjectContents again = stored(project);
            return std::all_of(c.kind.begin(), c.kind.end(), [&](const std::string& name) {
                return again.sub_files.at("kutarn/" + name) == damaged.sub_files.at("kutarn/" + name);
            });
        };
        std::size_t boxes = message_boxes().size();
        if (c.unread)
            m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file("refers.tlm")));
        ASSERT_EQ(message_boxes().size(), boxes += c.unread ? 1 : 0);
        if (c.unread) {
            EXPECT_EQ(message_boxes().back(), error_box("error.load"));
        }
        if (c.trucks) {
            EXPECT_EQ(trucks_shown(p), *c.trucks);
        }
        EXPECT_TRUE(p.transportList.verify(p.truckLibrary).empty());

        // Saved with no change: as stored, and nothing asked.
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(message_boxes().size(), boxes);
        EXPECT_TRUE(kept_as_stored("again.tlm")) << "byte for byte";

        c.change(p, u"Round 1");
        if (!c.unread) {
            // Nothing was lost: the change is saved at once, the reference with it.
            ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
            EXPECT_EQ(message_boxes().size(), boxes);
            EXPECT_FALSE(kept_as_stored("again.tlm"));
            const ProjectContents again = stored("again.tlm");
            for (const std::string& text : c.still)
                EXPECT_TRUE(std::any_of(c.kind.begin(), c.kind.end(), [&](const std::string& name) {
                    return again.sub_files.at("kutarn/" + name).find(text) != std::string::npos;
                })) << text;
            continue;
        }
        m_user.answer_message_box(IDNO);
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        ASSERT_EQ(message_boxes().size(), ++boxes);
        EXPECT_EQ(message_boxes().back(), question_box("question.replaceTransportList"));
        EXPECT_TRUE(kept_as_stored("again.tlm")) << "No keeps the stored bytes";

        c.change(p, u"Round 2");
        m_user.answer_message_box(IDYES);
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        ASSERT_EQ(message_boxes().size(), ++boxes);
        EXPECT_EQ(message_boxes().back(), question_box("question.replaceTransportList"));
        EXPECT_EQ(stored("again.tlm").sub_files.at("kutarn/transportList"), serialised(p)["transportList"]);
        EXPECT_TRUE(p.transportList.verify(p.truckLibrary).empty());
    }
}

// A value that is there but cannot be read exactly (a number or a word that does not convert, a
// key given twice, a truck numbered 0, an element the reader does not know) makes its sub-file one
// the plug-in could not read: told at open, shown as far as it reads, kept byte for byte by a save
// without a change, and replaced only after a change and the planner's Yes.
TEST_F(ProjectDataTest, AValueThatCannotBeReadExactlyIsKeptUntilThePlannerReplacesIt)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    Plugin& p = controller();
    Parameter* stage = p.parameterList.addParameter(u"Erection stage", -1);
    auto config = std::make_unique<GroupConfig>();
    config->name = u"Stages";
    config->values[u"Stage 1"].color = ColorValue(0xFF102030u);
    config->values[u"Stage 2"].allowSelect = false;
    stage->groupConfigs.push_back(std::move(config));
    save_and_forget();
    const ProjectContents original = stored();

    // The first match of `pattern` in the sub-file, replaced by `by` ($1... as in std::regex_replace).
    using Damage = std::function<std::string(const std::string&)>;
    auto replace = [](const char* pattern, const char* by) -> Damage {
        return [=](const std::string& bytes) {
            return std::regex_replace(bytes, std::regex(pattern), by, std::regex_constants::format_first_only);
        };
    };
    auto add_transport = [](Plugin& p, const std::u16string& name) {
        p.transportList.AddTransport(p.truckLibrary, p.truckLibrary.emptyTruck)->description = UnicodeString(name);
    };
    auto add_whole_filter = [](Plugin& p, const std::u16string& name) {
        p.filtersWholeAssamblies.addFilter(name, u"Set", u"Property", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    };
    auto add_main_filter = [](Plugin& p, const std::u16string& name) {
        p.filtersMainElements.addFilter(name, u"Set", u"Property", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    };
    auto add_parameter = [](Plugin& p, const std::u16string& name) { p.parameterList.addParameter(name, -1); };
    const std::vector<std::string> plan = {"truckLibrary", "transportList"};
    // The truck's name spelt through an entity: a DTD declaring it, or none.
    auto entity_in_name = [](const char* declaration) -> Damage {
        return [=](const std::string& bytes) {
            const std::string named = std::regex_replace(bytes, std::regex("<name>Crane truck "), "<name>&crane; ",
                                                         std::regex_constants::format_first_only);
            return std::regex_replace(named, std::regex("(<\\?xml[^>]*>)"), std::string("$1") + declaration,
                                      std::regex_constants::format_first_only);
        };
    };

    struct Case {
        const char* what;
        const char* subFile;
        Damage damage;
        std::vector<std::string> kind;
        const char* question;
        std::function<void(Plugin&, const std::u16string&)> change;
    };
    const Case cases[] = {
        {"a truck key with a sign", "transportList", replace("<truck>[1-9][0-9]*</truck>", "<truck>-1</truck>"), plan,
         "question.replaceTransportList", add_transport},
        {"a truck key that is a name", "transportList", replace("<truck>[1-9][0-9]*</truck>", "<truck>T4</truck>"), plan,
         "question.replaceTransportList", add_transport},
        {"a truck key past 64 bits", "transportList",
         replace("<truck>[1-9][0-9]*</truck>", "<truck>18446744073709551617</truck>"), plan,
         "question.replaceTransportList", add_transport},
        {"an assembly listed twice", "transportList", replace("(<Item>.*?</Item>)", "$1$1"), plan,
         "question.replaceTransportList", add_transport},
        {"a truck's name through an entity its DTD declares", "truckLibrary",
         entity_in_name("<!DOCTYPE TruckLibrary [<!ENTITY crane \"Crane truck\">]>"), plan, "question.replaceTransportList",
         add_transport},
        {"a truck's name through an entity no DTD declares", "truckLibrary", entity_in_name(""), plan,
         "question.replaceTransportList", add_transport},
        {"a transport number with a fraction", "transportList", replace("<number>3</number>", "<number>3.5</number>"), plan,
         "question.replaceTransportList", add_transport},
        {"one truck number twice", "truckLibrary", replace("<Truck id=\"2\">", "<Truck id=\"1\">"), plan,
         "question.replaceTransportList", add_transport},
        {"a truck numbered 0", "truckLibrary", replace("<Truck id=\"2\">", "<Truck id=\"0\">"), plan,
         "question.replaceTransportList", add_transport},
        {"a maximum load with its unit", "truckLibrary", replace("<maxLoad>[0-9]+</maxLoad>", "<maxLoad>24 t</maxLoad>"), plan,
         "question.replaceTransportList", add_transport},
        {"a maximum length that is no number", "truckLibrary", replace("<maxLength>[0-9]+</maxLength>", "<maxLength>x</maxLength>"),
         plan, "question.replaceTransportList", add_transport},
        {"a default colour by name", "truckLibrary",
         replace("<defaultColor>[0-9]+</defaultColor>", "<defaultColor>red</defaultColor>"), plan,
         "question.replaceTransportList", add_transport},
        {"an element the library does not know", "truckLibrary", replace("</Truck>", "<axles>3</axles></Truck>"), plan,
         "question.replaceTransportList", add_transport},
        {"a filter's source outside its list", "filtersMainElements",
         replace("<source>Assembly</source>", "<source>Everywhere</source>"), {"filtersMainElements"},
         "question.replaceFilters", add_main_filter},
        {"a filter's value outside its list", "filtersWholeAssamblies", replace("<value>Sum</value>", "<value>Total</value>"),
         {"filtersWholeAssamblies"}, "question.replaceFilters", add_whole_filter},
        {"a filter's value in other letters", "filtersWholeAssamblies", replace("<value>Sum</value>", "<value>sum</value>"),
         {"filtersWholeAssamblies"}, "question.replaceFilters", add_whole_filter},
        {"an icon number in words", "parameters", replace("<iconNr>[0-9]+</iconNr>", "<iconNr>three</iconNr>"), {"parameters"},
         "question.replaceParameters", add_parameter},
        {"a switch in another word", "parameters", replace("<fromProperty>true</fromProperty>", "<fromProperty>yes</fromProperty>"),
         {"parameters"}, "question.replaceParameters", add_parameter},
        {"a configuration's switch in another word", "parameters",
         replace("<allowSelect>true</allowSelect>", "<allowSelect>no</allowSelect>"), {"parameters"},
         "question.replaceParameters", add_parameter},
        {"a configuration's colour by name", "parameters", replace("<color>-?[1-9][0-9]*</color>", "<color>red</color>"),
         {"parameters"}, "question.replaceParameters", add_parameter},
        {"a configuration's colour in the unsigned form", "parameters",
         replace("<color>-?[1-9][0-9]*</color>", "<color>4279246896</color>"), {"parameters"}, "question.replaceParameters",
         add_parameter},
        {"two values for one group", "parameters", replace("(<Value>(?:.|\\n)*?</Value>)", "$1$1"), {"parameters"},
         "question.replaceParameters", add_parameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectContents damaged = original;
        std::string& bytes = damaged.sub_files.at(std::string("kutarn/") + c.subFile);
        const std::string before = bytes;
        bytes = c.damage(bytes);
        ASSERT_NE(bytes, before) << "the damage applies";
        ASSERT_TRUE(talmera::write_project_file(project_file("inexact.tlm"), damaged));
        auto kept_as_stored = [&](const char* project) {
            const ProjectContents again = stored(project);
            return std::all_of(c.kind.begin(), c.kind.end(), [&](const std::string& name) {
                return again.sub_files.at("kutarn/" + name) == damaged.sub_files.at("kutarn/" + name);
            });
        };
        std::size_t boxes = message_boxes().size();
        m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file("inexact.tlm")));
        ASSERT_EQ(message_boxes().size(), ++boxes);
        EXPECT_EQ(message_boxes().back(), error_box("error.load"));
        EXPECT_TRUE(p.transportList.verify(p.truckLibrary).empty());
        // A filter set read whole is shown as read, not replaced by the exporter's presets: the
        // filters the plan added, on property sets no preset names, are there.
        auto holds_set = [](const PropertyFilterList& list, const char16_t* set) {
            return std::any_of(list.filters.begin(), list.filters.end(),
                               [set](const PropertyFilter& f) { return f.propertySetName == UnicodeString(set); });
        };
        if (std::string_view(c.subFile) == "filtersMainElements") {
            EXPECT_TRUE(holds_set(p.filtersMainElements, u"Pset_BeamCommon"));
        }
        if (std::string_view(c.subFile) == "filtersWholeAssamblies") {
            EXPECT_TRUE(holds_set(p.filtersWholeAssamblies, u"Additional Properties"));
        }

        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(message_boxes().size(), boxes) << "a save without a change asks nothing";
        EXPECT_TRUE(kept_as_stored("again.tlm")) << "byte for byte";

        c.change(p, u"Round 1");
        m_user.answer_message_box(IDNO);
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        ASSERT_EQ(message_boxes().size(), ++boxes);
        EXPECT_EQ(message_boxes().back(), question_box(c.question));
        EXPECT_TRUE(kept_as_stored("again.tlm")) << "No keeps the stored bytes";

        c.change(p, u"Round 2");
        m_user.answer_message_box(IDYES);
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        ASSERT_EQ(message_boxes().size(), ++boxes);
        EXPECT_FALSE(kept_as_stored("again.tlm")) << "Yes writes what the planner sees";
    }
}

// A value spelt otherwise than this build writes it, but read to the same value (a maximum load
// "18000.0", a switch "True", a truck number "+1.0", a document declared in ISO-8859-2 over ASCII
// text), is no damage:
// the project opens without a word, and a save with no change writes the same values in this
// build's form, as the project was saved before the spellings were changed.
TEST_F(ProjectDataTest, AValueSpeltOtherwiseOpensWithoutAWordAndIsSavedInThisBuildsForm)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    const ProjectContents original = stored();

    ProjectContents respelt = original;
    auto respell = [&respelt](const char* subFile, const char* from, const char* to) {
        std::string& bytes = respelt.sub_files.at(std::string("kutarn/") + subFile);
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << subFile << ": " << from;
        bytes.replace(at, std::strlen(from), to);
    };
    respell("truckLibrary", "<maxLoad>18000</maxLoad>", "<maxLoad>18000.0</maxLoad>");
    respell("truckLibrary", "<maxLength>9000</maxLength>", "<maxLength>\n  9e3\n</maxLength>");
    respell("transportList", "<forcePerPart>true</forcePerPart>", "<forcePerPart>True</forcePerPart>");
    respell("transportList", "<date>45123</date>", "<date>+045123</date>");
    // The truck keys the pair is compared through.
    respell("truckLibrary", "<Truck id=\"1\">", "<Truck id=\" 01 \">");
    respell("transportList", "<truck>1</truck>", "<truck>+1.0</truck>");
    const std::string& parameters = respelt.sub_files.at("kutarn/parameters");
    ASSERT_TRUE(std::all_of(parameters.begin(), parameters.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    respell("parameters", "encoding=\"UTF-8\"", "encoding=\"ISO-8859-2\"");
    ASSERT_TRUE(talmera::write_project_file(project_file("respelt.tlm"), respelt));

    const std::size_t boxes = message_boxes().size();
    ASSERT_TRUE(m_viewer.open_project(project_file("respelt.tlm")));
    EXPECT_EQ(message_boxes().size(), boxes) << "nothing to tell";
    Plugin& p = controller();
    EXPECT_TRUE(p.keptSubFiles.empty());
    const TruckLibrary::TruckItem* crane = p.truckLibrary.trucks.back();
    EXPECT_EQ(crane->maxLoad, 18000);
    EXPECT_EQ(crane->maxLength, 9000);
    EXPECT_TRUE(p.transportList.transports[2]->forcePerPart);
    EXPECT_EQ(p.transportList.transports[2]->date, 45123);
    EXPECT_EQ(p.transportList.transports[0]->truck, p.truckLibrary.trucks[0]);

    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_EQ(message_boxes().size(), boxes);
    const ProjectContents again = stored("again.tlm");
    for (const char* subFile : {"truckLibrary", "transportList", "parameters"}) {
        SCOPED_TRACE(subFile);
        EXPECT_EQ(again.sub_files.at(std::string("kutarn/") + subFile), original.sub_files.at(std::string("kutarn/") + subFile));
    }
}

// A look at every window of the plug-in (each control focused and left, each cell of a grid's
// first row opened with Enter and left with Escape, a modal editor cancelled) changes nothing the
// project holds: on a whole project and on one whose sub-files could not be read, the project
// needs no save after the looks, a save asks nothing, and every sub-file comes back as stored.
TEST_F(ProjectDataTest, ALookAtEveryWindowLeavesTheProjectAsItHolds)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    const ProjectContents whole = stored();
    ProjectContents unread = whole;
    for (auto& [name, bytes] : unread.sub_files)
        if (name != "kutarn/mainCSV")
            bytes.resize(bytes.size() / 2);
    Plugin& p = controller();
    auto click = [&](std::uint32_t id) {
        p.on_button_click(static_cast<int>(id));
        process_messages();
    };
    auto close = test_support::close_window;
    // The colour cell of a first row opens the colour dialog, which the planner cancels.
    auto cancel_colour_if = [this](bool rows) {
        if (rows)
            m_user.answer_color(std::nullopt);
    };

    const std::pair<const char*, const ProjectContents*> projects[] = {{"a whole project", &whole},
                                                                       {"a project that could not be read", &unread}};
    for (const auto& [what, contents] : projects) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(talmera::write_project_file(project_file("looked.tlm"), *contents));
        if (contents == &unread)
            m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file("looked.tlm")));
        const std::size_t boxes = message_boxes().size();
        ASSERT_FALSE(m_viewer.project().need_save());

        click(p.btnTransportListId);
        cancel_colour_if(!p.transportList.transports.empty());
        test_support::look_at(*frm_transport_list);
        close(*frm_transport_list);
        click(p.btnTruckLibraryId);
        cancel_colour_if(!p.truckLibrary.trucks.empty());
        test_support::look_at(*frm_truck_library);
        close(*frm_truck_library);
        if (!p.transportList.transports.empty()) {
            p.ShowTransportDetails(p.transportList.transports.front());
            process_messages();
            test_support::look_at(*frm_transport_details);
            close(*frm_transport_details);
        }
        click(p.btnChoosePropertiesId);
        test_support::look_at(*frm_choose_properties);
        close(*frm_choose_properties);
        ASSERT_FALSE(p.parameterList.empty());
        Parameter* parameter = p.parameterList[0];
        m_user.answer_modal(mrCancel, [](TCustomForm& editor) { test_support::look_at(editor); });
        p.configureParameters(parameter);
        process_messages();
        click(p.parameterGuis.at(parameter).valuesButtonId);
        test_support::look_at(*p.parameterGuis.at(parameter).valuesWindow);
        close(*p.parameterGuis.at(parameter).valuesWindow);
        click(p.parameterGuis.at(parameter).filterButtonId);
        Tfrm_filter& configurations = *p.parameterGuis.at(parameter).filterWindow;
        cancel_colour_if(!parameter->groups.empty() && !parameter->groupConfigs.empty());
        test_support::look_at(configurations);
        close(configurations);
        click(p.btnColoringSettingsId);
        test_support::look_at(*frm_coloring_settings);
        close(*frm_coloring_settings);

        EXPECT_FALSE(m_viewer.project().need_save()) << "a look is no change";
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(message_boxes().size(), boxes) << "a save after looks asks nothing";
        const ProjectContents again = stored("again.tlm");
        for (const auto& [name, bytes] : contents->sub_files) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(again.sub_files.contains(name));
            EXPECT_EQ(again.sub_files.at(name), bytes) << "byte for byte";
        }
    }
}

// Before a save replaces a sub-file that could not be read when the project opened, the planner
// is asked, once for each kind of data. No keeps the stored bytes and saves the rest, and the
// next save asks only after a further change; Yes writes what the planner sees, and the data is
// the planner's from then on.
TEST_F(ProjectDataTest, ReplacingDataThatCouldNotBeReadIsAskedFirst)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    const ProjectContents original = stored();
    auto cut = [](const std::string& bytes) -> std::optional<std::string> { return bytes.substr(0, bytes.size() / 2); };
    Plugin& p = controller();
    auto round_name = [](int round) { return u"Round " + std::u16string(1, char16_t(u'0' + round)); };

    struct Case {
        const char* subFile;
        std::optional<std::string> (*damage)(const std::string&);
        std::vector<std::string> kind;
        const char* question;
        std::function<void(Plugin&, std::u16string)> change;
        std::function<bool(Plugin&, std::u16string)> shows;
    };
    auto transport_change = [](Plugin& p, std::u16string name) {
        p.transportList.AddTransport(p.truckLibrary, p.truckLibrary.emptyTruck)->description = UnicodeString(name);
    };
    auto transport_shown = [](Plugin& p, std::u16string name) {
        return std::any_of(p.transportList.transports.begin(), p.transportList.transports.end(),
                           [&](const Transport* t) { return t->description == UnicodeString(name); });
    };
    const Case cases[] = {
        {"transportList",
         [](const std::string& list) -> std::optional<std::string> {
             std::string past = list;
             past.replace(past.find("<date>45123</date>"), 18, "<date>2958466</date>");
             return past;
         },
         {"truckLibrary", "transportList"}, "question.replaceTransportList", transport_change, transport_shown},
        {"truckLibrary", [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
         {"truckLibrary", "transportList"}, "question.replaceTransportList", transport_change, transport_shown},
        {"filtersMainElements", cut, {"filtersMainElements"}, "question.replaceFilters",
         [](Plugin& p, std::u16string name) {
             p.filtersMainElements.addFilter(name, u"Set", u"Property", PropertyFilter::Assembly,
                                             PropertyFilter::Unique, -1);
         },
         [](Plugin& p, std::u16string name) {
             const std::vector<std::u16string> names = names_of(p.filtersMainElements);
             return std::find(names.begin(), names.end(), name) != names.end();
         }},
        {"parameters", cut, {"parameters"}, "question.replaceParameters",
         [](Plugin& p, std::u16string name) { p.parameterList.addParameter(name, -1); },
         [](Plugin& p, std::u16string name) {
             return std::any_of(p.parameterList.begin(), p.parameterList.end(),
                                [&](const Parameter* parameter) { return parameter->name.str() == name; });
         }},
        {"mainCSV", cut, {"mainCSV"}, "question.replaceStatusPath",
         [](Plugin& p, std::u16string name) { p.statusColors.pathToMainCSV = UnicodeString(u"/status/" + name); },
         [](Plugin& p, std::u16string name) {
             return p.statusColors.getPathToMainCSV() == UnicodeString(u"/status/" + name);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subFile);
        EXPECT_TRUE(has_text(c.question)) << "in the shipped language file";
        ProjectContents damaged = original;
        const std::string key = std::string("kutarn/") + c.subFile;
        if (std::optional<std::string> bytes = c.damage(original.sub_files.at(key)))
            damaged.sub_files[key] = *bytes;
        else
            damaged.sub_files.erase(key);
        ASSERT_TRUE(talmera::write_project_file(project_file("damaged.tlm"), damaged));
        // Each sub-file of the kind as the damaged project stores it, or absent as there.
        auto kept_as_stored = [&](const char* project) {
            const ProjectContents again = stored(project);
            for (const std::string& name : c.kind) {
                auto stored = damaged.sub_files.find("kutarn/" + name);
                auto written = again.sub_files.find("kutarn/" + name);
                const bool absent = stored == damaged.sub_files.end();
                if (absent != (written == again.sub_files.end()) || (!absent && written->second != stored->second))
                    return false;
            }
            return true;
        };
        m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file("damaged.tlm")));
        std::size_t boxes = message_boxes().size();

        // The planner changes the data, and another kind too, and says No.
        c.change(p, round_name(1));
        p.filtersDefault.addFilter(u"Other", u"Set", u"Property", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
        m_user.answer_message_box(IDNO);
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        ASSERT_EQ(message_boxes().size(), ++boxes);
        EXPECT_EQ(message_boxes().back(), question_box(c.question));
        EXPECT_TRUE(kept_as_stored("again.tlm")) << "No keeps the stored bytes";
        EXPECT_EQ(stored("again.tlm").sub_files.at("kutarn/filtersDefault"), serialised(p)["filtersDefault"]);

        // Saved again without a further change: nothing to ask, and still as stored.
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(message_boxes().size(), boxes);
        EXPECT_TRUE(kept_as_stored("again.tlm"));

        // A further change asks again; Yes writes what the planner sees, which then reads back.
        c.change(p, round_name(2));
        m_user.answer_message_box(IDYES);
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        ASSERT_EQ(message_boxes().size(), ++boxes);
        EXPECT_EQ(message_boxes().back(), question_box(c.question));
        EXPECT_FALSE(kept_as_stored("again.tlm"));
        c.change(p, round_name(3));
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(message_boxes().size(), boxes) << "the data is the planner's";

        ASSERT_TRUE(m_viewer.open_project(project_file("again.tlm")));
        EXPECT_EQ(message_boxes().size(), boxes);
        EXPECT_TRUE(c.shows(p, round_name(3)));
    }
}

// Data the plug-in could not read is replaced when the planner chooses data wholesale (a preset
// in the property chooser, a parameter file in the parameter editor), even where the choice gives
// exactly what the load fell back to: the project needs a save, and the save asks before it
// replaces the stored bytes.
TEST_F(ProjectDataTest, ChoosingTheDataOfADamagedSubFileAgainReplacesIt)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    save_and_forget();
    const ProjectContents original = stored();
    Plugin& p = controller();
    struct Case {
        const char* subFile;
        const char* question;
        std::function<void()> choose;
    };
    const Case cases[] = {
        {"filtersWholeAssamblies", "question.replaceFilters",
         [&] {
             p.on_button_click(static_cast<int>(p.btnChoosePropertiesId));
             process_messages();
             ASSERT_EQ(frm_choose_properties->currentList, &p.filtersWholeAssamblies);
             frm_choose_properties->menu_def_teklaClick(nullptr);
             test_support::close_window(*frm_choose_properties);
         }},
        {"parameters", "question.replaceParameters",
         [&] {
             m_user.answer_modal(mrOk, [this](TCustomForm& form) {
                 m_user.answer_file_dialog(UnicodeString((plugin_folder() / "parameters.xml").u16string()));
                 static_cast<Tfrm_params&>(form).btn_loadClick(nullptr);
             });
             p.configureParameters(p.parameterList[0]);
             process_messages();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subFile);
        ProjectContents damaged = original;
        std::string& bytes = damaged.sub_files.at(std::string("kutarn/") + c.subFile);
        bytes.resize(bytes.size() / 2);
        ASSERT_TRUE(talmera::write_project_file(project_file("damaged.tlm"), damaged));
        m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file("damaged.tlm")));
        const std::size_t boxes = message_boxes().size();
        const std::string shown = serialised(p)[c.subFile];

        c.choose();
        EXPECT_EQ(serialised(p)[c.subFile], shown) << "the choice gives what the load fell back to";
        EXPECT_TRUE(m_viewer.project().need_save());
        m_user.answer_message_box(IDYES);
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        ASSERT_EQ(message_boxes().size(), boxes + 1);
        EXPECT_EQ(message_boxes().back(), question_box(c.question));
        EXPECT_NE(stored("again.tlm").sub_files.at(std::string("kutarn/") + c.subFile), bytes);
        EXPECT_FALSE(m_viewer.project().need_save());
    }
}

// The status list's path is a change when it differs from what the project holds as last saved,
// not as opened: a path chosen back after a save of another marks the project, the same path
// confirmed again changes nothing, and the path the project holds chosen back clears the mark.
TEST_F(ProjectDataTest, AStatusListChosenBackAfterASaveIsAChange)
{
    const UnicodeString first(m_folder.write("status.csv", "Produced;W-1\n").u16string());
    const UnicodeString second(m_folder.write("status2.csv", "Mounted;W-2\n").u16string());
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    Plugin& p = controller();
    auto choose = [&](const UnicodeString& path) {
        p.on_button_click(static_cast<int>(p.btnColoringSettingsId));
        process_messages();
        frm_coloring_settings->edit_path->SetText(path);
        frm_coloring_settings->btn_okClick(nullptr);
        process_messages();
        return m_viewer.project().need_save();
    };
    EXPECT_TRUE(choose(first));
    ASSERT_TRUE(m_viewer.save_project_as(project_file("a.tlm")));
    ASSERT_TRUE(m_viewer.open_project(project_file("a.tlm")));
    ASSERT_EQ(p.statusColors.getPathToMainCSV(), first);

    EXPECT_TRUE(choose(second));
    ASSERT_TRUE(m_viewer.save_project_as(project_file("b.tlm")));
    EXPECT_FALSE(m_viewer.project().need_save());
    EXPECT_TRUE(choose(first)) << "the path opened with, chosen back after a save of another";
    EXPECT_TRUE(choose(first)) << "confirmed again";
    EXPECT_FALSE(choose(second)) << "the path the project holds";
    ASSERT_TRUE(m_viewer.save_project_as(project_file("b.tlm")));
    EXPECT_NE(stored("b.tlm").sub_files.at("kutarn/mainCSV").find("status2.csv"), std::string::npos);
}

// The mark is a promise about the project's file. A save the host could not write (its path lies
// under a file, not a folder) changes nothing the mark compares with: a change taken back after it
// leaves the change made before it marked, and the save that then writes the file clears the mark.
TEST_F(ProjectDataTest, ASaveThatNeverReachedTheFileLeavesItsChangeMarked)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    ASSERT_TRUE(m_viewer.save_project_as(project_file()));
    ASSERT_TRUE(m_viewer.open_project(project_file()));
    Plugin& p = controller();
    const std::string blocked = (m_folder.path() / "plan.tlm" / "under.tlm").string();
    const std::uint64_t unit = m_viewer.model()->all_ids().back();

    p.transportList.AppendItem(*p.transportList.transports[0], unit, AssemblyInfo{});
    p.dataChanged(nullptr);
    ASSERT_TRUE(m_viewer.project().need_save());
    EXPECT_FALSE(m_viewer.save_project_as(blocked));
    EXPECT_TRUE(m_viewer.project().need_save()) << "the host keeps its mark";
    Transport& fifth = *p.transportList.transports[4];
    fifth.description = u"Moved";
    p.dataChanged(nullptr);
    fifth.description = UnicodeString();
    p.dataChanged(nullptr);
    EXPECT_TRUE(m_viewer.project().need_save()) << "a change taken back after a save that wrote nothing";

    // A second failed save, then one that writes: the mark the plug-in cleared twice is cleared.
    EXPECT_FALSE(m_viewer.save_project_as(blocked));
    ASSERT_TRUE(m_viewer.save_project_as(project_file()));
    EXPECT_FALSE(m_viewer.project().need_save()) << "the file holds the change";
    EXPECT_NE(stored().sub_files.at("kutarn/transportList").find(std::to_string(unit)), std::string::npos);
    fifth.description = u"Moved";
    p.dataChanged(nullptr);
    EXPECT_TRUE(m_viewer.project().need_save());
    fifth.description = UnicodeString();
    p.dataChanged(nullptr);
    EXPECT_FALSE(m_viewer.project().need_save()) << "taken back to what the file holds";

    // Taking back the change itself after a failed save clears the mark: the file never held it.
    static_cast<void>(p.transportList.UnassignIds({Assembly{unit, {}, {}}}, &p));
    p.dataChanged(nullptr);
    ASSERT_TRUE(m_viewer.project().need_save());
    EXPECT_FALSE(m_viewer.save_project_as(blocked));
    p.transportList.AppendItem(*p.transportList.transports[0], unit, AssemblyInfo{});
    p.dataChanged(nullptr);
    EXPECT_FALSE(m_viewer.project().need_save()) << "the data is what the file holds";
}

// A host whose project cannot be read back after a save leaves the plug-in unsure of the host's
// mark: the next change is marked whatever the plug-in took the mark to be, never lost unmarked.
TEST_F(ProjectDataTest, AChangeAfterASaveThatCannotBeReadBackIsMarked)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    Plugin& p = controller();
    p.transportList.transports[0]->description = u"Before the save";
    p.dataChanged(nullptr);
    ASSERT_TRUE(m_viewer.project().need_save());
    m_viewer.project().shorten_reads_of("kutarn/transportList");
    ASSERT_TRUE(m_viewer.save_project_as(project_file()));
    ASSERT_FALSE(m_viewer.project().need_save()) << "the host wrote its file";
    p.transportList.transports[1]->description = u"After the save";
    p.dataChanged(nullptr);
    EXPECT_TRUE(m_viewer.project().need_save()) << "a change no file holds";
}

// The project is changed exactly when what a save would write differs from what it holds: a report
// that changes nothing (a look, a transport added and removed again) neither marks the project nor
// makes a save ask to replace data that could not be read; a real change does both, and taking it
// back clears the mark again.
TEST_F(ProjectDataTest, AReportThatChangesNothingNeitherMarksNorAsks)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    std::string list = stored().sub_files.at("kutarn/transportList");
    list.replace(list.find("<date>45123</date>"), 18, "<date>2958466</date>");
    rewrite_sub_file("transportList", list);
    m_user.answer_message_box(IDOK);
    ASSERT_TRUE(m_viewer.open_project(project_file()));
    Plugin& p = controller();
    ASSERT_FALSE(m_viewer.project().need_save());

    p.dataChanged(nullptr);
    EXPECT_FALSE(m_viewer.project().need_save()) << "a report of nothing";
    Transport* added = p.transportList.AddTransport(p.truckLibrary, p.truckLibrary.emptyTruck);
    p.dataChanged(nullptr);
    EXPECT_TRUE(m_viewer.project().need_save()) << "a transport added";
    static_cast<void>(p.transportList.RemoveTransports([added](const Transport& t) { return &t == added; }));
    p.dataChanged(nullptr);
    EXPECT_FALSE(m_viewer.project().need_save()) << "and removed again";
    const std::size_t boxes = message_boxes().size();
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_EQ(message_boxes().size(), boxes) << "nothing to replace";
    EXPECT_EQ(stored("again.tlm").sub_files.at("kutarn/transportList"), list);

    p.transportList.AddTransport(p.truckLibrary, p.truckLibrary.emptyTruck)->description = u"Changed";
    p.dataChanged(nullptr);
    EXPECT_TRUE(m_viewer.project().need_save());
    m_user.answer_message_box(IDNO);
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_EQ(message_boxes().back(), question_box("question.replaceTransportList"));
    EXPECT_EQ(stored("again.tlm").sub_files.at("kutarn/transportList"), list);
    EXPECT_FALSE(m_viewer.project().need_save()) << "No keeps the project as it holds";
}

// Looking at a configuration (its ribbon entry clicked, its editor opened and closed) gives every
// group an entry, which shows what no entry shows: parameters that could not be read stay in the
// project as stored, without a question, until the planner changes them.
TEST_F(ProjectDataTest, LookingAtAConfigurationOfParametersThatCouldNotBeReadIsNoChange)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    save_and_forget();
    const std::string broken = stored().sub_files.at("kutarn/parameters").substr(0, 60);
    rewrite_sub_file("parameters", broken);
    Plugin& p = controller();

    // What the failed read leaves: the plug-in folder's parameters, among them the phases of the
    // model's units with a configuration.
    auto open_broken = [this, &p]() -> Parameter* {
        m_user.answer_message_box(IDOK);
        EXPECT_TRUE(m_viewer.open_project(project_file()));
        auto found = std::find_if(p.parameterList.begin(), p.parameterList.end(),
                                  [](const Parameter* parameter) { return parameter->name == u"Phase"; });
        EXPECT_NE(found, p.parameterList.end());
        return found != p.parameterList.end() && !(*found)->groupConfigs.empty() ? *found : nullptr;
    };
    auto open_editor = [this, &p](Parameter* phase) -> Tfrm_filter& {
        p.on_button_click(static_cast<int>(p.parameterGuis.at(phase).filterButtonId));
        process_messages();
        Tfrm_filter& editor = *p.parameterGuis.at(phase).filterWindow;
        // Shown on the screen: every row is painted.
        TBitmap picture;
        picture.SetSize(editor.grid->Width(), editor.grid->Height());
        editor.grid->PaintTo(picture.Canvas(), 0, 0);
        return editor;
    };
    struct Look {
        const char* what;
        std::function<void(Parameter*)> look;
    };
    const Look looks[] = {
        {"its ribbon entry clicked",
         [&p](Parameter* phase) { p.on_button_click(p.parameterGuis.at(phase).valueButtons.begin()->first); }},
        {"its editor opened and closed", [&](Parameter* phase) { open_editor(phase).Close(); }},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.what);
        Parameter* phase = open_broken();
        ASSERT_NE(phase, nullptr);
        const std::size_t boxes = message_boxes().size();
        l.look(phase);
        ASSERT_GT(phase->groupConfigs[0]->values.size(), 2u) << "every group has an entry";
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        EXPECT_EQ(message_boxes().size(), boxes) << "nothing to ask";
        EXPECT_EQ(stored("again.tlm").sub_files.at("kutarn/parameters"), broken);
    }

    // A change the planner makes after looking asks.
    Parameter* phase = open_broken();
    ASSERT_NE(phase, nullptr);
    Tfrm_filter& editor = open_editor(phase);
    editor.btn_add_copyClick(nullptr);
    editor.Close();
    m_user.answer_message_box(IDNO);
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_EQ(message_boxes().back(), question_box("question.replaceParameters"));
    EXPECT_EQ(stored("again.tlm").sub_files.at("kutarn/parameters"), broken);
}

// The mark of unsaved changes is cleared by the save itself, before the project is opened again,
// and a save without changes leaves the host's mark alone.
TEST_F(ProjectDataTest, ASaveClearsTheChangeMarkOnlyWhenItWasSet)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    controller().transportList.transports.front()->description = u"Changed";
    controller().dataChanged(nullptr);
    ASSERT_TRUE(m_viewer.project().need_save());
    m_viewer.calls().clear();
    ASSERT_TRUE(m_viewer.save_project_as(project_file()));
    auto calls = m_viewer.calls().calls_named("need_save_tlm");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].to_string(), "need_save_tlm(false)");
    EXPECT_FALSE(m_viewer.project().need_save());
    EXPECT_FALSE(controller().needSave);

    m_viewer.calls().clear();
    ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
    EXPECT_TRUE(m_viewer.calls().calls_named("need_save_tlm").empty());
    EXPECT_FALSE(m_viewer.project().need_save());
}

// A save writes every sub-file it can. One the host does not take stays in the project as it was,
// and so does its partner of the pair (the one written first is written back as stored); the
// message names what was not saved, and the project still needs a save.
TEST_F(ProjectDataTest, AFailingWriteSavesTheRestAndKeepsThePairTogether)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    change_plan();
    ASSERT_TRUE(m_viewer.save_project_as(project_file()));
    ProjectContents withoutLibrary = stored();
    withoutLibrary.sub_files.erase("kutarn/truckLibrary");
    ASSERT_TRUE(talmera::write_project_file(project_file("nolib.tlm"), withoutLibrary));

    struct Case {
        const char* project;
        const char* refused;
        const char* named;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"plan.tlm", "parameters", "notSaved.parameters", {"parameters"}},
        {"plan.tlm", "filtersMainElements", "notSaved.filters", {"filtersMainElements"}},
        {"plan.tlm", "mainCSV", "notSaved.statusPath", {"mainCSV"}},
        {"plan.tlm", "transportList", "notSaved.transportList", {"truckLibrary", "transportList"}},
        {"plan.tlm", "truckLibrary", "notSaved.transportList", {"truckLibrary", "transportList"}},
        // Without a library to give back, the list goes first.
        {"nolib.tlm", "transportList", "notSaved.transportList", {"truckLibrary", "transportList"}},
    };
    Plugin& p = controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.project) + ", " + c.refused + " refused");
        const ProjectContents before = stored(c.project);
        const bool unread = !before.sub_files.contains("kutarn/truckLibrary");
        if (unread)
            m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.open_project(project_file(c.project)));
        p.truckLibrary.SetTruckName(*p.truckLibrary.trucks.front(), u"Renamed flatbed");
        p.transportList.transports[0]->description = u"Changed";
        for (PropertyFilterList* set : {&p.filtersMainElements, &p.filtersDefault})
            set->addFilter(u"Changed", u"Set", u"Property", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
        p.parameterList.addParameter(u"Changed", -1);
        p.statusColors.pathToMainCSV = u"/status/changed.csv";
        p.dataChanged(nullptr);
        std::map<std::string, std::string> now = serialised(p);

        m_viewer.project().refuse_writes_of("kutarn/" + std::string(c.refused));
        m_viewer.calls().clear();
        if (unread)
            m_user.answer_message_box(IDYES);
        m_user.answer_message_box(IDOK);
        ASSERT_TRUE(m_viewer.save_project_as(project_file("again.tlm")));
        m_viewer.project().refuse_writes_of("");

        EXPECT_TRUE(has_text("error.notSaved") && has_text(c.named)) << "in the shipped language file";
        EXPECT_EQ(message_boxes().back(), text("error.notSaved") + u"\n" + text(c.named) + u" (error)");
        EXPECT_TRUE(m_viewer.calls().calls_named("need_save_tlm").empty());
        EXPECT_TRUE(m_viewer.project().need_save());
        EXPECT_TRUE(p.needSave);
        ProjectContents again = stored("again.tlm");
        for (const char* name : {"truckLibrary", "transportList", "filtersWholeAssamblies", "filtersMainElements",
                                 "filtersDefault", "parameters", "mainCSV"}) {
            const std::string key = std::string("kutarn/") + name;
            const bool kept = std::find(c.kept.begin(), c.kept.end(), name) != c.kept.end();
            if (kept && !before.sub_files.contains(key))
                EXPECT_FALSE(again.sub_files.contains(key)) << name;
            else if (kept)
                EXPECT_EQ(again.sub_files[key], before.sub_files.at(key)) << name;
            else if (std::string(name) == "mainCSV")
                EXPECT_NE(again.sub_files[key].find("/status/changed.csv"), std::string::npos);
            else
                EXPECT_EQ(again.sub_files[key], now[name]) << name;
        }
    }
}

// A list whose rewrite passes the bound of a sub-file is not offered to the host, nor is its
// library, even where no copy of them could be written back; everything else is saved.
TEST_F(ProjectDataTest, AListPastTheBoundIsNotWrittenNorItsLibraryAndTheRestIs)
{
    load_plugin();
    ASSERT_TRUE(m_viewer.open_model(model_file().string()));
    Plugin& p = controller();
    // Each '>' is written as four bytes.
    p.transportList.transports[0]->description = UnicodeString(std::u16string(kMaxSubFileSize / 4 + 1, u'>'));
    p.statusColors.pathToMainCSV = u"/status/main list.csv";
    p.dataChanged(nullptr);

    m_viewer.calls().clear();
    m_user.answer_message_box(IDOK);
    ASSERT_TRUE(m_viewer.save_project_as(project_file()));
    const std::u16string told = text("error.notSaved") + u"\n" + text("notSaved.transportList") + u" (error)";
    EXPECT_EQ(message_boxes(), std::vector<std::u16string>{told});
    EXPECT_EQ(written_sub_files(m_viewer),
              (std::vector<std::string>{"\"kutarn/filtersWholeAssamblies\"", "\"kutarn/filtersMainElements\"",
                                        "\"kutarn/filtersDefault\"", "\"kutarn/parameters\"", "\"kutarn/mainCSV\""}));
    EXPECT_NE(stored().sub_files.at("kutarn/mainCSV").find("/status/main list.csv"), std::string::npos);
    EXPECT_TRUE(m_viewer.project().need_save());
}

// The host may hand out the next model's names at the addresses of the last one's. What the
// plug-in learnt of those addresses goes with the model: each assembly weighs its own weight.
TEST_F(ProjectDataTest, ANewModelsNamesAreReadAnewWhereTheHostReusesTheirMemory)
{
    load_plugin();
    auto open = [this](std::vector<std::pair<std::u16string, double>> properties) {
        auto model = std::make_unique<talmera::Model>();
        model->reuse_name_memory();
        model->add_root(1);
        talmera::PropertySet& set = model->add_object(10, 1, "IfcElementAssembly").add_property_set(u"Data");
        for (const auto& [name, value] : properties)
            set.add_real(name, value, "kg");
        m_viewer.open_model(std::move(model), u"/models/unit.ifc");
    };
    Plugin& p = controller();
    open({{u"Weight", 1200}, {u"Other", 5}});
    // No exporter is recognised: the filters stay from one model to the next.
    p.filtersWholeAssamblies.Clear();
    p.filtersWholeAssamblies.addFilter(u"Gewicht_netto", u"Data", u"Weight", PropertyFilter::Assembly,
                                       PropertyFilter::Unique, -1);
    EXPECT_EQ(p.getAssemblyInfo(10).weight, 1200);

    open({{u"Other", 7}, {u"Weight", 3400}});
    ASSERT_EQ(p.exporterKind, kNoExporter);
    EXPECT_EQ(p.getAssemblyInfo(10).weight, 3400);
}

TEST_F(ProjectDataTest, AnAddedFileKeepsThePlanAndHidesTheParameterWindows)
{
    load_plugin();
    open_code_model({u"Set"});
    Plugin& p = controller();
    p.transportList.transports[0]->description = u"Kept";
    ASSERT_FALSE(p.parameterList.empty());
    Parameter* parameter = p.parameterList.front();
    parameter->groups.addGroup(u"Group", -1);
    auto* values = make_object<Tfrm_values>(&p, parameter);
    p.parameterGuis[parameter].valuesWindow = values;
    p.holdWindow(p.parameterGuis[parameter].valuesWindow);
    values->Show();

    m_viewer.project().set_file_was_added(true);
    m_viewer.fire(talmera::HostEvent::model_load);
    EXPECT_EQ(p.transportList.transports.size(), 20u);
    EXPECT_EQ(p.transportList.transports[0]->description, UnicodeString(u"Kept"));
    EXPECT_FALSE(values->Visible());
    EXPECT_EQ(parameter->groups.size(), 1u);

    m_viewer.project().set_file_was_added(false);
    values->Show();
    m_viewer.fire(talmera::HostEvent::model_load);
    EXPECT_TRUE(p.transportList.transports[0]->description.IsEmpty());
    EXPECT_FALSE(values->Visible());
    EXPECT_TRUE(parameter->groups.empty());
}

}

namespace {

// The transports of the old plan are freed: the details window must not keep one of them.
TEST_F(ProjectDataTest, ANewModelTakesTheTransportAwayFromTheDetailsWindow)
{
    load_plugin();
    open_code_model({u"Set"});
    controller().ShowTransportDetails(controller().transportList.transports[0]);
    ASSERT_TRUE(frm_transport_details->Visible());

    m_viewer.fire(talmera::HostEvent::model_load);
    EXPECT_EQ(frm_transport_details->transport, nullptr);
    EXPECT_FALSE(frm_transport_details->Visible());
    controller().dataChanged(nullptr);
}

TEST_F(ProjectDataTest, SavedFiltersBecomeTheUsersPresetsOfTheExporter)
{
    load_plugin();
    Plugin& p = controller();
    p.exporterKind = 1;
    p.filtersDefault.addFilter(u"Mine", u"Set", u"Property", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    p.SaveFilters();
    for (const char* file : {"filtersWholeAssamblies.xml", "filtersMainElements.xml", "filtersDefault.xml"})
        EXPECT_TRUE(std::filesystem::exists(user_folder() / "tekla" / file)) << file;

    p.filtersDefault.Clear();
    p.LoadFilters();
    EXPECT_EQ(names_of(p.filtersDefault), std::vector<std::u16string>{u"Mine"});
}

}
