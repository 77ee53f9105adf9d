// Putting the selected assemblies on a transport and taking them off, against the host stand-in:
// the three questions with scripted answers, whole-number limits, the load and overload marks,
// the colours in the view, and the change report that marks the project and refreshes windows.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "host/ColorValue.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::uint64_t>;

// The alpha is the top byte of the colour value. Being non-zero, it makes the assigned objects
// take this colour.
constexpr viewer::Color kRed{200, 0, 0, 255};
// With an alpha of 0 the other three parts do not count: objects assigned to such a transport get
// their own colour back.
constexpr viewer::Color kNoColor{10, 20, 30, 0};

// The assemblies of the plan: 50 fills a semi trailer almost to its limit; 52 and 54 weigh 600.7
// each; 56 and 58 sit on either side of the trailer's length; 60 and 62 are light and short; 64
// exactly fills the trailer after 50 once its weight is truncated.
const std::vector<test_support::PlanningModelFixture::Piece> kPieces = {
    {50, 23000.0, 5000.0}, {52, 600.7, 6000.0}, {54, 600.7, 6000.0}, {56, 100.0, 12000.9},
    {58, 100.0, 12001.0},  {60, 700.0, 3000.0}, {62, 800.0, 3000.0}, {64, 1000.9, 3000.0},
};

// Opens a model with the pieces above and builds a plan of two transports. transport7 rides on the
// semi trailer, whose limits of 24000 and 12000 the pieces can pass. transport5 rides on the
// flatbed, whose limits they cannot reach, so a question about weight or length comes from
// transport7 alone.
class AssignmentTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model(kPieces);
        // Starts from an empty plan, so transport5 becomes the first entry and transport7 the
        // second.
        controller().transportList.Clear();
        test_support::PlanBuilder plan(controller().truckLibrary, controller().transportList);
        // The two numbers are the greatest load and the greatest length.
        m_semi = plan.truck(u"Semi trailer", 24000, 12000);
        m_flatbed = plan.truck(u"Flatbed", 100000, 20000);
        transport5 = &add_transport(5, m_flatbed, kNoColor);
        transport7 = &add_transport(7, m_semi, kRed);
    }

    Transport& add_transport(int number, Truck* truck, viewer::Color color)
    {
        Transport* transport =
            test_support::PlanBuilder(controller().truckLibrary, controller().transportList).transport(number, truck);
        transport->color = ColorValue(color);
        return *transport;
    }

    // The assemblies as the plan already carries them.
    void preload(Transport& transport, const Ids& ids)
    {
        // This goes straight to the list, past the host selection and the questions. The
        // controller is passed along to supply the weights and lengths, so the load is already
        // right afterwards.
        std::set<Assembly> assemblies;
        for (std::uint64_t id : ids)
            assemblies.insert(Assembly{id, {}, {}});
        static_cast<void>(controller().transportList.AssignIds(transport, assemblies, &controller()));
    }

    // A null target means taking the selected assemblies off whatever transport carries them.
    bool assign(Transport* target) { return controller().AssignSelectedAssembliesToTransport(target); }

    static Ids items(const Transport& transport)
    {
        Ids ids;
        transport.details.GetAppendObjects(ids);
        return ids;
    }

    static std::vector<bool> overloaded(const Transport& transport)
    {
        std::vector<bool> marks;
        // One mark for each item in the order the transport holds them, so the result can be read
        // side by side with items().
        for (const auto& item : transport.details.items)
            marks.push_back(item.overloaded);
        return marks;
    }

    Transport* carrier(std::uint64_t id)
    {
        auto& index = controller().transportList.assemblyIndex;
        // Looking up with find leaves the index as it is; operator[] would add an entry for an id
        // that is on no transport.
        auto found = index.find(id);
        return found != index.end() ? found->second : nullptr;
    }

    // The colour the host shows in place of the object's own, as 32 bits; none for its own.
    std::optional<std::uint32_t> shown_color(std::uint64_t id)
    {
        // The id has to exist in the model, because the result of find is used without a check.
        // The tests ask for an assembly's element: 61 belongs to assembly 60.
        std::optional<talmera::Color> color = m_viewer.model()->find(id)->color;
        if (!color)
            return std::nullopt;
        return color_value(viewer::Color{color->red, color->green, color->blue, color->alpha});
    }

    // The keys of the questions asked, in order.
    std::vector<std::u16string> questions_asked()
    {
        std::vector<std::u16string> asked;
        // Reading the list also checks the caption and buttons of every question, so a test that
        // calls this covers those as well.
        for (const auto& question : m_user.questions()) {
            EXPECT_EQ(question.caption.str(), text("assignWarning"));
            EXPECT_EQ(question.flags, MB_ICONWARNING | MB_YESNOCANCEL);
            asked.push_back(question.text.str());
        }
        return asked;
    }

    Truck* m_semi{nullptr};
    Truck* m_flatbed{nullptr};
    // Both transports belong to the plan. Once a test removes one, its pointer may be compared but
    // not followed.
    Transport* transport5{nullptr};
    Transport* transport7{nullptr};
};

TEST_F(AssignmentTest, NothingSelectedAsksNothing)
{
    // The id 40 is not among kPieces, so the click leaves no assembly selected.
    click({40});

    EXPECT_FALSE(assign(transport7));
    EXPECT_FALSE(assign(nullptr)) << "no confirmation either";
    EXPECT_TRUE(m_user.questions().empty());
    EXPECT_TRUE(items(*transport7).empty());
}

// One answer to the question about changing transports, with the content expected afterwards on
// transport7 (onTarget) and on transport5 (onOther).
struct RegroupCase {
    const char* name;
    int answer;
    bool result;
    Ids onTarget;
    Ids onOther;
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const RegroupCase& c, std::ostream* os) { *os << c.name; }

// Assemblies 60 and 62 start on transport5 and 52 is free. No therefore still returns true,
// because 52 is assigned; just Cancel leaves the plan as it was.
const RegroupCase kRegroupCases[] = {
    {"YesMovesAll", IDYES, true, {52, 60, 62}, {}},
    {"NoMovesOnlyTheFreeOne", IDNO, true, {52}, {60, 62}},
    {"CancelChangesNothing", IDCANCEL, false, {}, {60, 62}},
};

class RegroupTest : public AssignmentTest, public testing::WithParamInterface<RegroupCase> {};

TEST_P(RegroupTest, AssembliesOnAnotherTransportAskOnce)
{
    const RegroupCase& c = GetParam();
    preload(*transport5, {60, 62});
    click({60, 62, 52});
    // Loading the plan and clicking may reach the host too, so the log is emptied to count the
    // calls of the assignment alone.
    m_viewer.calls().clear();
    // The answer is queued beforehand, because the question comes up inside assign and is answered
    // there.
    m_user.answer_message_box(c.answer);

    EXPECT_EQ(assign(transport7), c.result);

    // Two assemblies are on the other transport, yet the list holds one question: the answer
    // covers both.
    EXPECT_EQ(questions_asked(), std::vector<std::u16string>{text("changeGroupQuestion")});
    EXPECT_EQ(items(*transport7), c.onTarget);
    EXPECT_EQ(items(*transport5), c.onOther);
    for (std::uint64_t id : c.onTarget)
        EXPECT_EQ(carrier(id), transport7) << id;
    for (std::uint64_t id : c.onOther)
        EXPECT_EQ(carrier(id), transport5) << id;
    // The weights 700 and 800 make 1500. Yes moves both away and leaves 0; the other answers leave
    // both in place.
    EXPECT_EQ(transport5->load, c.answer == IDYES ? 0 : 1500);
    // One call for each assembly that arrived: three after Yes, one after No and none after
    // Cancel.
    EXPECT_EQ(calls_named("set_object_color"), c.onTarget.size());
    EXPECT_EQ(calls_named("invalidate"), 0u) << "the colour calls are the only change to the view";
}

// The name of a case becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, RegroupTest, testing::ValuesIn(kRegroupCases),
                         [](const testing::TestParamInfo<RegroupCase>& info) { return std::string(info.param.name); });

TEST_F(AssignmentTest, AssemblyOnTheTargetIsNeitherAskedAboutNorAddedAgain)
{
    preload(*transport7, {60});
    click({60, 62});

    // Assembly 60 is already on the target and raises no question; the call succeeds because 62 is
    // new.
    EXPECT_TRUE(assign(transport7));
    EXPECT_EQ(items(*transport7), (Ids{60, 62}));

    click({60});
    m_viewer.calls().clear();
    // With nothing new to add the answer is false, and the object is not coloured a second time.
    EXPECT_FALSE(assign(transport7));
    EXPECT_EQ(items(*transport7), (Ids{60, 62}));
    EXPECT_EQ(calls_named("set_object_color"), 0u);
    EXPECT_TRUE(m_user.questions().empty());
}

TEST_F(AssignmentTest, LengthIsComparedAsAWholeNumber)
{
    click({56, 58});
    m_user.answer_message_box(IDNO);

    // 12000.9 is cut to 12000, which is not above the limit, so 56 goes on without a question. 58
    // stays at 12001 and is asked about; No leaves it out, and the result is still true because 56
    // was taken.
    EXPECT_TRUE(assign(transport7));

    EXPECT_EQ(questions_asked(), std::vector<std::u16string>{text("assignLengthQuestion")});
    EXPECT_EQ(items(*transport7), (Ids{56})) << "12000.9 passes a 12000 limit, 12001.0 does not";
    EXPECT_EQ(transport7->length, 12000);
}

struct WeightCase {
    const char* name;
    Ids clicked;
    int answer;  // 0: no question is asked
    Ids onTarget;
    int load;
    // One entry for each id in onTarget, in the same order.
    std::vector<bool> overloaded;
};

void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }

const WeightCase kWeightCases[] = {
    {"YesTakesTheHeavyOneWithItsMark", {52, 54}, IDYES, {50, 52, 54}, 24200, {false, false, true}},
    {"NoLeavesItOut", {52, 54}, IDNO, {50, 52}, 23600, {false, false}},
    {"ExactlyAtTheLimitOnceTruncated", {64}, 0, {50, 64}, 24000, {false, false}},
};

class WeightTest : public AssignmentTest, public testing::WithParamInterface<WeightCase> {};

TEST_P(WeightTest, WeightsAreTruncatedBeforeSumming)
{
    const WeightCase& c = GetParam();
    preload(*transport7, {50});
    click(c.clicked);
    // No answer is queued when no question is expected; questions_asked() then has to come back
    // empty.
    if (c.answer != 0)
        m_user.answer_message_box(c.answer);

    EXPECT_TRUE(assign(transport7));

    std::vector<std::u16string> expected;
    if (c.answer != 0)
        expected.push_back(text("assignWeightQuestion"));
    EXPECT_EQ(questions_asked(), expected);
    EXPECT_EQ(items(*transport7), c.onTarget);
    EXPECT_EQ(transport7->load, c.load);
    EXPECT_EQ(overloaded(*transport7), c.overloaded);
}

INSTANTIATE_TEST_SUITE_P(Answers, WeightTest, testing::ValuesIn(kWeightCases),
                         [](const testing::TestParamInfo<WeightCase>& info) { return std::string(info.param.name); });

TEST_F(AssignmentTest, YesToTheWeightQuestionTakesEveryLaterHeavyOne)
{
    preload(*transport7, {50});
    click({52, 54, 60, 62});
    m_user.answer_message_box(IDYES);

    EXPECT_TRUE(assign(transport7));

    EXPECT_EQ(questions_asked().size(), 1u);
    EXPECT_EQ(items(*transport7), (Ids{50, 52, 54, 60, 62}));
    EXPECT_EQ(transport7->load, 23000 + 600 + 600 + 700 + 800);
    // The load runs 23000, 23600, 24200, 24900, 25700. The mark depends on this running sum and
    // not on the answer, so it starts at 54 and stays for the items after it.
    EXPECT_EQ(overloaded(*transport7), (std::vector<bool>{false, false, true, true, true}));
}

TEST_F(AssignmentTest, CancelInALaterQuestionChangesNothingAtAll)
{
    preload(*transport5, {60});
    preload(*transport7, {50});
    click({60, 52, 54});
    m_viewer.calls().clear();
    // The answers are used in the order they are queued: Yes for changing the transport of 60,
    // then Cancel for the weight. Together the load would be 23000 + 600 + 600 + 700 = 24900,
    // above 24000, so the second question is certain to come.
    m_user.answer_message_box(IDYES);
    m_user.answer_message_box(IDCANCEL);

    EXPECT_FALSE(assign(transport7));

    EXPECT_EQ(questions_asked(), (std::vector<std::u16string>{text("changeGroupQuestion"), text("assignWeightQuestion")}));
    // The earlier Yes has no effect either. The plan may change only after the last question is
    // answered, or 60 would already have left transport5 here.
    EXPECT_EQ(items(*transport5), (Ids{60}));
    EXPECT_EQ(items(*transport7), (Ids{50}));
    EXPECT_EQ(carrier(60), transport5);
    EXPECT_EQ(carrier(52), nullptr);
    EXPECT_EQ(transport7->load, 23000);
    EXPECT_EQ(calls_named("set_object_color") + calls_named("set_object_default_color"), 0u);
}

TEST_F(AssignmentTest, TransportColourFollowsTheAlphaRule)
{
    click({60});
    ASSERT_TRUE(assign(transport7));
    EXPECT_EQ(m_viewer.calls().calls_named("set_object_color").at(0).to_string(), "set_object_color(60, rgba(200,0,0,255), true)");
    // The host call names assembly 60, but the colour is read from 61, which shows that it reaches
    // the object below.
    EXPECT_EQ(shown_color(61), color_value(kRed)) << "the assembly's element shows it";

    // A transport colour with a zero top byte gives the object its own colour back.
    m_user.answer_message_box(IDYES);
    // 60 is on transport7 by now, so this assignment asks about changing transports and uses the
    // queued Yes.
    ASSERT_TRUE(assign(transport5));
    EXPECT_EQ(m_viewer.calls().calls_named("set_object_default_color").at(0).to_string(), "set_object_default_color(60, true)");
    EXPECT_EQ(shown_color(61), std::nullopt);
}

TEST_F(AssignmentTest, UnassignAsksForConfirmationAndColoursWithTheUnassignedColour)
{
    preload(*transport5, {60});
    preload(*transport7, {62});
    click({60, 62, 52});
    m_viewer.calls().clear();

    m_user.answer_message_box(IDNO);
    // One confirmation covers the whole selection. After No the call returns false, and neither
    // the plan nor a colour changes.
    EXPECT_FALSE(assign(nullptr));
    EXPECT_EQ(items(*transport5), (Ids{60}));
    EXPECT_EQ(calls_named("set_object_color"), 0u);

    m_user.answer_message_box(IDYES);
    EXPECT_TRUE(assign(nullptr));
    // The refused confirmation stays in the record, which makes the second one index 1.
    ASSERT_EQ(m_user.questions().size(), 2u);
    EXPECT_EQ(m_user.questions()[1].text.str(), text("confirm.unassign"));
    EXPECT_TRUE(items(*transport5).empty());
    EXPECT_TRUE(items(*transport7).empty());
    EXPECT_EQ(transport5->load, 0);
    // The index from assembly to transport has to be emptied together with the items, or carrier()
    // would still name a transport.
    EXPECT_TRUE(controller().transportList.assemblyIndex.empty());
    std::vector<std::string> colours;
    for (const auto& call : m_viewer.calls().calls_named("set_object_color"))
        colours.push_back(call.to_string());
    EXPECT_EQ(colours, (std::vector<std::string>{"set_object_color(52, rgba(222,222,222,255), true)",
                                                 "set_object_color(60, rgba(222,222,222,255), true)",
                                                 "set_object_color(62, rgba(222,222,222,255), true)"}))
        << "also the one that was on no transport";
}

TEST_F(AssignmentTest, UnassignedColourWithZeroTopByteRestoresOwnColours)
{
    // The top byte is 0 while the red part is not, which shows that the top byte alone decides
    // whether the object gets its own colour back.
    controller().transportList.SetUnassignedColor(ColorValue(0x00FF0000u));
    click({60});
    m_user.answer_message_box(IDYES);

    EXPECT_TRUE(assign(nullptr));
    EXPECT_EQ(calls_named("set_object_color"), 0u);
    EXPECT_EQ(calls_named("set_object_default_color"), 1u);
}

TEST_F(AssignmentTest, TruckInUse)
{
    TruckLibrary other;
    // This truck comes from a separate library, so no transport of the plan can be using it.
    Truck* unused = other.AddTruck(0);
    EXPECT_TRUE(controller().IsTruckUsed(m_semi));
    EXPECT_FALSE(controller().IsTruckUsed(unused));
    // Clearing the plan gives up the uses of its trucks but leaves the trucks in the library, so
    // m_semi can still be asked about.
    controller().transportList.Clear();
    EXPECT_FALSE(controller().IsTruckUsed(m_semi));
}

TEST_F(AssignmentTest, TruckInUseFollowsEveryChangeOfThePlan)
{
    Plugin& p = controller();
    EXPECT_TRUE(p.IsTruckUsed(m_flatbed));
    // Changing the truck moves one use: the flatbed drops from 1 to 0 and the semi trailer rises
    // from 1 to 2.
    p.transportList.SetTruck(*transport5, *m_semi, p.truckLibrary);
    EXPECT_FALSE(p.IsTruckUsed(m_flatbed));
    EXPECT_EQ(m_semi->useCount, 2u);

    // The predicate compares addresses, so exactly this transport leaves. The semi trailer then
    // has one use left, from transport5, and loses it when the rest is removed.
    const Transport* leaving = transport7;
    static_cast<void>(p.transportList.RemoveTransports([leaving](const Transport& t) { return &t == leaving; }));
    EXPECT_TRUE(p.IsTruckUsed(m_semi));
    static_cast<void>(p.transportList.RemoveTransports([](const Transport&) { return true; }));
    EXPECT_FALSE(p.IsTruckUsed(m_semi));
    test_support::ExpectPlanInStep(p.transportList, p.truckLibrary);
}

// Removing transports is one operation: a details window lets go of a leaving transport, the
// transports leave the plan with their uses and index entries, and their objects take the
// unassigned colour.
TEST_F(AssignmentTest, RemovingTransportsReleasesTheirDetailsAndUnassignsTheirObjects)
{
    Plugin& p = controller();
    preload(*transport5, {60, 62});
    preload(*transport7, {50});
    p.ShowTransportDetails(transport7);
    // Reads the colour calls since the last time and empties the log, so each step is judged by
    // itself. Calls that set a colour come first in the result and calls that restore one follow,
    // whatever order they were made in.
    const auto recoloured = [this] {
        std::vector<std::string> calls;
        for (const char* name : {"set_object_color", "set_object_default_color"})
            for (const auto& call : m_viewer.calls().calls_named(name))
                calls.push_back(call.to_string());
        m_viewer.calls().clear();
        return calls;
    };
    // Throws away the calls made while the plan and the details window were being prepared.
    recoloured();

    const Transport* leaving = transport5;
    // removeTransports on the controller also sees to the details window and the colours;
    // RemoveTransports on the list changes the plan alone.
    p.removeTransports([leaving](const Transport& t) { return &t == leaving; });
    EXPECT_EQ(p.transportList.transports.size(), 1u);
    EXPECT_FALSE(p.IsTruckUsed(m_flatbed));
    // The index entries of the leaving transport go with it, while those of transport7 are
    // untouched.
    EXPECT_EQ(carrier(60), nullptr);
    EXPECT_EQ(carrier(50), transport7);
    EXPECT_EQ(recoloured(), (std::vector<std::string>{"set_object_color(60, rgba(222,222,222,255), true)",
                                                      "set_object_color(62, rgba(222,222,222,255), true)"}));
    EXPECT_EQ(frm_transport_details->transport, transport7) << "the details of a transport that stays";
    EXPECT_TRUE(frm_transport_details->Visible());

    p.removeTransports([](const Transport&) { return true; });
    EXPECT_TRUE(p.transportList.transports.empty());
    EXPECT_EQ(recoloured(), (std::vector<std::string>{"set_object_color(50, rgba(222,222,222,255), true)"}));
    EXPECT_EQ(frm_transport_details->transport, nullptr) << "let go before its transport is freed";
    EXPECT_FALSE(frm_transport_details->Visible());
    test_support::ExpectPlanInStep(p.transportList, p.truckLibrary);
}

// Hiding empties the host selection and hides each object; it selects nothing and shows nothing.
TEST_F(AssignmentTest, HidingObjectsEmptiesTheSelectionAndHidesEachOne)
{
    m_viewer.calls().clear();
    controller().hideObjects({60, 62});
    std::vector<std::string> calls;
    for (const talmera::HostCall& call : m_viewer.calls().calls())
        calls.push_back(call.to_string());
    // The whole log is compared, so one extra call would fail the test. The selection is emptied
    // first, then the objects are hidden in the order given, and a single redraw closes the
    // operation.
    EXPECT_EQ(calls, (std::vector<std::string>{"select(" + std::to_string(controller().selectedObjectsId) + ", false)",
                                               "set_object_visible(60, 0, true)", "set_object_visible(62, 0, true)",
                                               "invalidate()"}));
}

// Opens the real windows against the controller and checks what a change report from each of them
// refreshes, rereads or hides.
class DataChangedTest : public AssignmentTest {
protected:
    template <typename Form>
    Form* open_window(Form*& global)
    {
        // The global pointer is set before the controller takes hold of the window and shows it.
        // It is passed by reference, so the test and the controller's code work with the same
        // window.
        global = make_object<Form>(&controller());
        controller().holdWindow(global);
        global->Show();
        return global;
    }

    // The chooser now maps the weight to another property, and says so.
    void weigh_by_length()
    {
        // The filter is changed in place, so the controller learns of it only through the report
        // below. The weight of 60 then reads 3000, its length, instead of 700.
        for (PropertyFilter& filter : controller().filtersWholeAssamblies.filters) {
            if (filter.name.str() == u"Gewicht_netto")
                filter.propertyName = u"Length";
        }
        controller().dataChanged(frm_choose_properties);
    }
};

TEST_F(DataChangedTest, ProjectIsMarkedOnceForTwoChangesAndUnmarkedWithoutModelFile)
{
    controller().modelPath = u"/models/plan.ifc";
    controller().dataChanged(nullptr);
    controller().dataChanged(nullptr);
    auto calls = m_viewer.calls().calls_named("need_save_tlm");
    // The second report adds no call: the host is told when the need to save changes, not at each
    // report.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].to_string(), "need_save_tlm(true)");
    EXPECT_TRUE(m_viewer.project().need_save());

    // Without a model file there is nothing to save the plan with, so the mark is taken back,
    // again with one call for two reports.
    controller().modelPath = UnicodeString();
    controller().dataChanged(nullptr);
    controller().dataChanged(nullptr);
    calls = m_viewer.calls().calls_named("need_save_tlm");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].to_string(), "need_save_tlm(false)");
    EXPECT_EQ(calls_named("invalidate"), 0u) << "a change report never redraws the view";
}

// Each change is made behind the windows' backs: a new transport, a new truck and a new number of
// the transport shown in the details, which a window shows only once it is refreshed.
TEST_F(DataChangedTest, EachReporterRefreshesTheWindowsThatShowWhatItChanged)
{
    // The windows are opened before the table of cases because the table copies their pointers.
    open_window(frm_transport_list);
    open_window(frm_truck_library);
    open_window(frm_choose_properties);
    controller().ShowTransportDetails(transport5);
    struct Case {
        const char* what;
        TForm* reporter;
        bool list;
        bool details;
        bool library;
    };
    // A window that reports is not refreshed itself: the list, the library and the details each
    // have false in their own column. The library is refreshed by a report from the list, whose
    // changes can alter which trucks are in use.
    const Case cases[] = {
        {"the controller", nullptr, true, true, false},
        {"the truck library", frm_truck_library, true, true, false},
        {"the transport list", frm_transport_list, false, true, true},
        {"the transport details", frm_transport_details, true, false, false},
        {"the property chooser", frm_choose_properties, true, true, false},
        {"another window", frm_coloring_settings, false, false, false},
    };
    test_support::PlanBuilder plan(controller().truckLibrary, controller().transportList);
    int number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is taken anew in each round. A window that was not refreshed in an earlier
        // round is behind the plan, so only a comparison within the round tells whether this
        // report refreshed it.
        const int listRows = frm_transport_list->gridFrame->grid->RowCount();
        const int libraryRows = frm_truck_library->gridFrame->grid->RowCount();
        const UnicodeString caption = frm_transport_details->Caption();
        plan.transport(++number, m_semi);
        plan.truck(u"Low loader");
        // The counter moves on twice in a round, 101 for the new transport and 102 for transport5
        // in the first, so the caption has a new number to show every time.
        transport5->number = ++number;
        controller().dataChanged(c.reporter);
        EXPECT_EQ(frm_transport_list->gridFrame->grid->RowCount() != listRows, c.list);
        EXPECT_EQ(frm_truck_library->gridFrame->grid->RowCount() != libraryRows, c.library);
        EXPECT_EQ(frm_transport_details->Caption() != caption, c.details);
        EXPECT_TRUE(frm_transport_details->Visible());
    }
}

TEST_F(DataChangedTest, TransportListChangeHidesTheDetailsOfARemovedTransport)
{
    open_window(frm_transport_list);
    controller().ShowTransportDetails(transport5);
    ASSERT_TRUE(frm_transport_details->Visible());
    EXPECT_EQ(frm_transport_details->transport, transport5);
    EXPECT_TRUE(controller().windows.contains(frm_transport_details));

    // A report by itself hides nothing; the details stay as long as their transport is still in
    // the list.
    controller().dataChanged(frm_transport_list);
    EXPECT_TRUE(frm_transport_details->Visible()) << "its transport is still in the list";

    // This is transport5, the first one SetUp added and the one the details show.
    const Transport* first = controller().transportList.transports[0];
    // The plan is changed directly and not through the controller's removeTransports, so it is the
    // report that has to hide the details.
    static_cast<void>(controller().transportList.RemoveTransports([first](const Transport& t) { return &t == first; }));
    controller().dataChanged(frm_transport_list);
    EXPECT_FALSE(frm_transport_details->Visible());
}

TEST_F(DataChangedTest, TruckLibraryChangeRechecksTheLimits)
{
    open_window(frm_truck_library);
    preload(*transport7, {50, 52});
    ASSERT_EQ(overloaded(*transport7), (std::vector<bool>{false, false}));

    // The load runs 23000 and then 23600. Against the new limit of 23000 the first is exactly at
    // it and stays unmarked, while the second is above it. The length limit is passed back
    // unchanged.
    controller().transportList.SetTruckLimits(*m_semi, 23000, m_semi->maxLength);
    controller().dataChanged(frm_truck_library);

    EXPECT_EQ(overloaded(*transport7), (std::vector<bool>{false, true}));
}

TEST_F(DataChangedTest, PropertyChooserChangeReadsTheAssemblyValuesAgain)
{
    open_window(frm_choose_properties);
    preload(*transport7, {60});
    ASSERT_EQ(transport7->load, 700);

    // The assembly itself has not changed, only the property its weight is read from. Both the
    // transport's load and the controller's stored values have to follow.
    weigh_by_length();
    EXPECT_EQ(transport7->load, 3000);
    EXPECT_EQ(controller().getAssemblyInfo(60).weight, 3000.0);
}

// A project's list is read as one list of assemblies, during which the filters are compared once;
// a change of the filters after the read is seen all the same.
TEST_F(DataChangedTest, PropertyChooserChangeAfterAListReadReadsTheAssemblyValuesAgain)
{
    open_window(frm_choose_properties);
    preload(*transport7, {60});
    std::vector<double> weights;
    controller().readAssemblyInfos({62, 64}, [&weights](std::size_t, const AssemblyInfo& info) { weights.push_back(info.weight); });
    // The infos arrive in the order of the ids and carry the weights as read, 1000.9 included;
    // cutting to whole numbers belongs to the load.
    ASSERT_EQ(weights, (std::vector<double>{800.0, 1000.9}));

    weigh_by_length();
    EXPECT_EQ(transport7->load, 3000);
    // 62 was read as 800 before the change, so a value kept from the list read would show up here.
    EXPECT_EQ(controller().getAssemblyInfo(62).weight, 3000.0);
}

TEST_F(DataChangedTest, AnimationHidesTheTransportWindows)
{
    open_window(frm_truck_library);
    open_window(frm_transport_list);
    controller().ShowTransportDetails(transport7);

    controller().HideWindowsForAnimation();

    EXPECT_FALSE(frm_truck_library->Visible());
    EXPECT_FALSE(frm_transport_list->Visible());
    EXPECT_FALSE(frm_transport_details->Visible());

    // Every window hidden comes back, and only those: a window closed before stays closed.
    controller().ShowWindowsAfterAnimation();
    EXPECT_TRUE(frm_truck_library->Visible());
    EXPECT_TRUE(frm_transport_list->Visible());
    EXPECT_TRUE(frm_transport_details->Visible());
    // Hidden before the animation starts, as if the user had closed it, so the controller must not
    // count it among the windows to bring back.
    frm_transport_list->Hide();
    controller().HideWindowsForAnimation();
    controller().ShowWindowsAfterAnimation();
    EXPECT_TRUE(frm_truck_library->Visible());
    EXPECT_FALSE(frm_transport_list->Visible());
    EXPECT_TRUE(frm_transport_details->Visible());
    // Shown once, the windows are no longer the player's to show.
    frm_truck_library->Hide();
    controller().ShowWindowsAfterAnimation();
    EXPECT_FALSE(frm_truck_library->Visible());
}

// The whole road on the sample model: the user clicks a part of each of some cast units, and the
// units go on a transport of the default truck library with their load, marks and colour.
class SampleModelTest : public test_support::ControllerFixture {};

TEST_F(SampleModelTest, ClickedCastUnitsGoOnATransportWithLoadMarksAndColour)
{
    load_plugin();
    talmera::IfcReadResult read = m_viewer.open_model(BRENSO_SAMPLE_MODEL);
    ASSERT_TRUE(read) << read.message();
    m_viewer.process_events();
    Plugin& plugin = controller();
    // With this selection type a click on a part selects the whole cast unit around it, which the
    // test relies on when it clicks parts and expects units.
    plugin.settings.selectionType = Config::WholeAssamblies;
    plugin.exporterKind = 1;
    plugin.LoadFilters();
    plugin.transportList.Clear();
    ASSERT_FALSE(plugin.truckLibrary.trucks.empty());
    Truck* truck = plugin.truckLibrary.trucks[0];
    Transport* transport = plugin.transportList.AddTransport(plugin.truckLibrary, *truck);
    transport->number = 1;
    transport->color = ColorValue(viewer::Color{0, 128, 255, 255});

    // Cast units (assemblies inside no other) whose concrete part fits the truck's length, until
    // two of them are past its load; the host's own weights.
    talmera::Model& model = *m_viewer.model();
    // The clicks go to the parts, while the weights are kept under the ids of the units. The map
    // sorts by id, the order in which the transport is expected to hold its items.
    std::vector<std::uint64_t> clicked;
    std::map<std::uint64_t, std::int32_t> weights;
    std::int64_t total = 0;
    int past = 0;
    for (std::uint64_t id : model.all_ids()) {
        const talmera::ModelObject& unit = *model.find(id);
        // An assembly whose parent is an assembly as well is skipped, so the weight of a nested
        // unit is not counted twice.
        if (unit.type_name != "IfcElementAssembly" || model.find(unit.parent)->type_name == "IfcElementAssembly")
            continue;
        const talmera::ModelObject& part = *model.find(unit.children.front());
        const talmera::Property* length = part.find_property(u"Tekla Quantity", u"Length");
        // Leaving out parts that are too long keeps the length question away, so the one question
        // expected below is about weight.
        if (length == nullptr || length->number > truck->maxLength)
            continue;
        // The cast cuts the weight to a whole number, the way the load is summed, so the total can
        // be compared exactly.
        auto weight = static_cast<std::int32_t>(unit.find_property(u"Tekla Assembly", u"Assembly/Cast unit weight")->number);
        clicked.push_back(part.id);
        weights[id] = weight;
        total += weight;
        // The counter moves only once the total is past the limit, and the loop stops at the
        // second such unit. Two of them are needed to show that a single Yes covers the later one
        // as well.
        if (total > truck->maxLoad && ++past == 2)
            break;
    }
    ASSERT_EQ(past, 2) << "the sample has enough cast units";

    m_viewer.user_select(clicked);
    // The selection reaches the plug-in through the event queue, so the events have to run before
    // the selected assemblies are counted.
    m_viewer.process_events();
    ASSERT_EQ(plugin.selectedAssemblies.size(), weights.size());
    m_user.answer_message_box(IDYES);

    EXPECT_TRUE(plugin.AssignSelectedAssembliesToTransport(transport));

    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(m_user.questions()[0].text.str(), text("assignWeightQuestion"));
    EXPECT_EQ(transport->load, total);
    ASSERT_EQ(transport->details.items.size(), weights.size());
    std::int64_t running = 0;
    auto item = transport->details.items.begin();
    // Adds up the weights again in id order. A unit is marked when the sum including its own
    // weight is above the limit; a sum exactly at the limit is not.
    for (const auto& [id, weight] : weights) {
        running += weight;
        EXPECT_EQ(item->id, id);
        EXPECT_EQ(item->overloaded, running > truck->maxLoad) << id;
        EXPECT_EQ(plugin.transportList.assemblyIndex.at(id), transport);
        // The colour has to show on the unit and on everything below it. The value 255 is the blue
        // part of the transport's colour, and the ASSERT keeps an object without a colour from
        // being read.
        for (std::uint64_t shown : model.subtree(id)) {
            ASSERT_TRUE(model.find(shown)->color.has_value()) << shown;
            EXPECT_EQ(model.find(shown)->color->blue, 255) << shown;
        }
        ++item;
    }
}

}
