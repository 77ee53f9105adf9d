// The truck library window in the loaded controller against the host stand-in: item operations
// and sorting, removing with its checks, loading (replace and add, all or nothing) and saving
// through the file dialogs, and new limits reaching the transports. The window's picture lands in
// truck_library.png.

#include "tests/controller/CellEditEndings.h"
#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowPictures.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_custom_button.h"
#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "core/Transport.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowPicture.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TMouse.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::u16string>;

constexpr const char* kTwoTrucks =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TruckLibrary Version=\"1\">\n"
    "  <Truck id=\"1\"><name>Crane</name><maxLoad>9000</maxLoad><maxLength>8000</maxLength></Truck>\n"
    "  <Truck id=\"2\"><name>Van</name><maxLoad>3000</maxLoad><maxLength>4000</maxLength></Truck>\n"
    "</TruckLibrary>\n";

class TruckLibraryWindowTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model({{50, 9000.0, 5000.0}, {52, 8000.0, 6000.0}});
        Plugin& plugin = controller();
        plugin.transportList.Clear();
        plugin.truckLibrary.Clear();
        truck(u"T10", 24000, 13600, 3);
        truck(u"t2", 22000, 12000, 0);
        truck(u"T1", 28000, 20000, 1);
    }

    // A truck that `used` transports of the plan are on.
    TruckLibrary::TruckItem* truck(const char16_t* name, int maxLoad, int maxLength, std::uint64_t used)
    {
        TruckLibrary::TruckItem* added = plan().truck(name, maxLoad, maxLength);
        for (std::uint64_t i = 0; i < used; ++i)
            plan().transport(static_cast<int>(controller().transportList.transports.size()) + 1, added);
        return added;
    }

    // Takes every transport off the plan: no truck is used after it.
    void free_trucks() { controller().transportList.Clear(); }

    // A transport of the plan on the truck at that place of the library.
    Transport* transport_on(std::size_t index)
    {
        const auto number = static_cast<int>(controller().transportList.transports.size()) + 1;
        return plan().transport(number, controller().truckLibrary.trucks[index]);
    }

    test_support::PlanBuilder plan() { return {controller().truckLibrary, controller().transportList}; }

    Tfrm_truck_library& open()
    {
        controller().on_button_click(static_cast<int>(controller().btnTruckLibraryId));
        process_messages();
        m_viewer.calls().clear();
        return *frm_truck_library;
    }

    Tfrm_truck_library& window() { return *frm_truck_library; }
    TruckLibrary& library() { return controller().truckLibrary; }

    Names names()
    {
        Names order;
        for (const auto* truck : library().trucks)
            order.push_back(truck->name.str());
        return order;
    }

    void select(std::initializer_list<std::size_t> rows)
    {
        for (auto* truck : library().trucks)
            truck->selected = false;
        for (std::size_t row : rows)
            library().trucks[row]->selected = true;
        window().UpdateData();
    }

    // Whether the window reported a change since the last call; the project's need-save mark is
    // set only by a report, and is taken back here.
    bool reported()
    {
        const bool marked = controller().needSave;
        controller().dataWasChanged(false);
        return marked;
    }

    // Opens the import menu from the load button and picks the entry; `then` queues the answers
    // that the entry's questions get.
    void import(const char* entry, const std::function<void()>& then = {})
    {
        m_user.answer_popup(UnicodeString(text(entry)));
        if (then)
            then();
        window().btn_loadClick(nullptr);
        process_messages();
    }

    std::u16string question(std::size_t index) { return m_user.questions().at(index).text.str(); }

    // Whether the last question was the error box that names the file and, on a line of its own,
    // what could not be read.
    bool tells_about(const std::filesystem::path& path)
    {
        std::u16string expected = text("error.loadFile");
        expected.replace(expected.find(u"%s"), 2, path.u16string());
        expected += u'\n';
        const auto& last = m_user.questions().back();
        const std::u16string shown = last.text.str();
        return last.flags == MB_ICONERROR && shown.size() > expected.size() && shown.substr(0, expected.size()) == expected;
    }

    test_support::TemporaryFolder m_files;
};

TEST_F(TruckLibraryWindowTest, SortingPerFieldAndBothWays)
{
    open();
    struct Case {
        int field;
        bool ascending;
        Names order;
    };
    const std::vector<Case> cases = {
        {0, true, {u"T1", u"t2", u"T10"}},   // logical order, case ignored
        {0, false, {u"T10", u"t2", u"T1"}},  //
        {2, true, {u"t2", u"T10", u"T1"}},   // maxLoad
        {3, false, {u"T1", u"T10", u"t2"}},  // maxLength
        {5, true, {u"t2", u"T1", u"T10"}},   // used
        {4, true, {u"t2", u"T1", u"T10"}},   // the colour does not sort
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The project saves the trucks in their order: a new one is a change, the same one none.
        const Names before = names();
        library().modified = false;
        window().Sort(static_cast<std::uint64_t>(c.field), c.ascending);
        EXPECT_EQ(names(), c.order);
        EXPECT_EQ(library().modified, names() != before);
        EXPECT_EQ(reported(), names() != before);
    }
    // A click on a header sorts by its field, a second one the other way; the colour's header
    // does not sort.
    KV_tree_grid& grid = *window().gridFrame->grid;
    auto click_header = [&](int col) {
        const TRect r = grid.CellRect(col, 0);
        user_input::click(grid, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        process_messages();
    };
    click_header(1);
    EXPECT_EQ(names(), (Names{u"T1", u"t2", u"T10"}));
    click_header(1);
    EXPECT_EQ(names(), (Names{u"T10", u"t2", u"T1"}));
    EXPECT_TRUE(reported());
    library().modified = false;
    click_header(5);
    EXPECT_EQ(names(), (Names{u"T10", u"t2", u"T1"}));
    EXPECT_FALSE(reported());
    EXPECT_FALSE(library().modified);
    // Every column sorts by its header but the colour's.
    for (std::uint64_t field = 0; field < window().GetFieldCount(); ++field)
        EXPECT_EQ(window().CanSort(field), field != 4) << "field " << field;
}

TEST_F(TruckLibraryWindowTest, InsertingMovingAndEditingTrucks)
{
    open();
    window().InsertItem(0);
    EXPECT_EQ(names(), (Names{u"T10", text("new_truck"), u"t2", u"T1"}));
    EXPECT_TRUE(library().modified);
    EXPECT_TRUE(reported());
    window().InsertItem(3);
    window().InsertItem(99);
    EXPECT_EQ(names().size(), 6u);
    EXPECT_EQ(names()[4], text("new_truck")) << "after the last: appended";
    EXPECT_EQ(library().trucks[5]->maxLoad, 0);
    reported();

    EXPECT_FALSE(window().MoveItemUp(0));
    EXPECT_FALSE(window().MoveItemDown(5));
    EXPECT_TRUE(window().MoveItemDown(0));
    EXPECT_EQ(names()[1], u"T10");
    Names before = names();
    EXPECT_TRUE(window().MoveItemUp(4));
    std::swap(before[3], before[4]);
    EXPECT_EQ(names(), before) << "up: changes places with the truck above";
    EXPECT_FALSE(window().MoveItemUp(6)) << "past the last truck";
    EXPECT_TRUE(window().CanMoveItemDown(4));
    EXPECT_FALSE(reported()) << "moves report nothing";

    EXPECT_TRUE(window().CanEditValue(0, 5));
    window().SetValueUInt(1, 5, 7);
    EXPECT_EQ(library().trucks[1]->useCount, 3u) << "the used column takes no edit";
    EXPECT_FALSE(reported());
    window().SetValueUInt(1, 2, 3000000000u);
    EXPECT_EQ(library().trucks[1]->maxLoad, 24000) << "never stored negative";
    window().SetValueUInt(1, 2, 24000);
    EXPECT_FALSE(reported()) << "the same value";
    window().SetValueString(1, 1, u"Three axles");
    window().SetValueUInt(1, 4, 0xFF0000FFu);
    EXPECT_EQ(library().trucks[1]->description, u"Three axles");
    EXPECT_EQ(window().GetValueUInt(1, 4), 0xFF0000FFu);
    EXPECT_TRUE(reported());
}

TEST_F(TruckLibraryWindowTest, AddButtonAppendsAndMakesTheNewTruckCurrent)
{
    open();
    window().buttonAddClick(nullptr);
    EXPECT_EQ(names().back(), text("new_truck"));
    EXPECT_EQ(window().gridFrame->CurrentItem(), 3);
}

TEST_F(TruckLibraryWindowTest, RemovingAUsedTruckRemovesNoneAndAsksNothing)
{
    free_trucks();
    transport_on(2);
    open();
    select({1, 2});
    m_user.answer_message_box(IDOK);
    window().buttonRemoveClick(nullptr);
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(question(0), text("error.trucks"));
    EXPECT_EQ(m_user.questions()[0].flags, 0x30u);
    EXPECT_EQ(names().size(), 3u);

    select({0, 1});
    m_user.answer_message_box(IDNO);
    window().buttonRemoveClick(nullptr);
    EXPECT_EQ(names().size(), 3u);
    m_user.answer_message_box(IDYES);
    window().buttonRemoveClick(nullptr);
    EXPECT_EQ(question(2), text("confirm.remove"));
    EXPECT_EQ(names(), (Names{u"T1"}));
    EXPECT_TRUE(reported());
    EXPECT_FALSE(window().buttonRemove->Enabled());

    // Confirmed with nothing selected, the remove takes nothing.
    m_user.answer_message_box(IDYES);
    window().buttonRemoveClick(nullptr);
    EXPECT_EQ(names(), (Names{u"T1"}));
    EXPECT_FALSE(reported());
}

TEST_F(TruckLibraryWindowTest, DeletingAUsedTruckIsRefused)
{
    transport_on(0);
    open();
    EXPECT_THROW(window().DeleteItem(0), std::logic_error);
    EXPECT_EQ(names().size(), 3u);
    EXPECT_FALSE(reported());
    window().DeleteItem(1);
    EXPECT_EQ(names(), (Names{u"T10", u"T1"}));
    EXPECT_TRUE(reported());
}

TEST_F(TruckLibraryWindowTest, ReplaceWithAUsedTruckWarnsBeforeAnyDialog)
{
    transport_on(1);
    open();
    import("item_replace", [this] { m_user.answer_message_box(IDOK); });
    ASSERT_EQ(m_user.questions().size(), 2u);
    EXPECT_EQ(m_user.questions()[0].kind, test_support::ScriptedUser::Kind::PopupMenu);
    EXPECT_EQ(question(1), text("error.trucks"));
    EXPECT_EQ(names().size(), 3u);
}

// Adding leaves the trucks in use where they are, so it needs no warning.
TEST_F(TruckLibraryWindowTest, AddingWhileTrucksAreUsedTakesTheFilesTrucks)
{
    const auto file = m_files.write("two.tlf", kTwoTrucks);
    transport_on(1);
    open();
    import("item_add", [&] { m_user.answer_dialog(UnicodeString::FromUtf8(file.string())); });
    ASSERT_EQ(m_user.questions().size(), 2u);
    EXPECT_EQ(m_user.questions()[1].kind, test_support::ScriptedUser::Kind::Dialog);
    EXPECT_EQ(names(), (Names{u"T10", u"t2", u"T1", u"Crane", u"Van"}));
    EXPECT_TRUE(reported());
}

TEST_F(TruckLibraryWindowTest, ReplacingAndAddingTakeTheFilesTrucks)
{
    const auto file = m_files.write("two.tlf", kTwoTrucks);
    free_trucks();
    open();
    Mouse->SetCursorPos({300, 200});
    const UnicodeString chosen = UnicodeString::FromUtf8(file.string());
    import("item_replace", [&] { m_user.answer_dialog(chosen); });
    EXPECT_EQ(m_user.questions()[0].at.X, 300) << "the menu opens at the mouse";
    EXPECT_EQ(names(), (Names{u"Crane", u"Van"}));
    EXPECT_EQ(library().idMap.size(), 2u);
    EXPECT_TRUE(reported());

    for (int round = 0; round < 2; ++round)
        import("item_add", [&] { m_user.answer_dialog(chosen); });
    EXPECT_EQ(names(), (Names{u"Crane", u"Van", u"Crane", u"Van", u"Crane", u"Van"}));
    EXPECT_EQ(library().idMap.size(), 2u) << "adding maps no ids";
    EXPECT_EQ(library().idMap.at(1), library().trucks[0]) << "the file's ids still name the replacing load's trucks";
    EXPECT_TRUE(reported());

    import("item_add", [this] { m_user.answer_dialog(std::nullopt); });
    EXPECT_EQ(names().size(), 6u);
    EXPECT_FALSE(reported()) << "a cancelled dialog only refreshes";
}

TEST_F(TruckLibraryWindowTest, UnreadableFilesKeepTheLibrary)
{
    std::string truncated = kTwoTrucks;
    truncated.resize(truncated.size() / 2);
    const struct {
        const char* name;
        std::string content;
        const char* entry;
    } cases[] = {
        {"truncated.tlf", truncated, "item_replace"},
        {"truncated.tlf", truncated, "item_add"},
        {"list.tlf", "<?xml version=\"1.0\"?><TransportList/>", "item_replace"},
        {"missing.tlf", "", "item_replace"},
    };
    free_trucks();
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.entry);
        std::filesystem::path path = m_files.path() / c.name;
        if (!c.content.empty())
            m_files.write(c.name, c.content);
        import(c.entry, [&] {
            m_user.answer_dialog(UnicodeString::FromUtf8(path.string()));
            m_user.answer_message_box(IDOK);
        });
        EXPECT_TRUE(tells_about(path));
        EXPECT_EQ(names(), (Names{u"T10", u"t2", u"T1"}));
        EXPECT_FALSE(reported());
    }
}

// Both doors read a library file through the gate: a value read as a default, a truck number given
// twice and an element the reader passes over are told, naming the file, and leave the library and
// the plan as they were; an exact file is taken.
TEST_F(TruckLibraryWindowTest, OnlyALibraryFileWhoseEveryValueComesBackIsTaken)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TruckLibrary Version=\"1\">\n";
    const struct {
        const char* what;
        std::string content;
    } refused[] = {
        {"a value it cannot read", head + "<Truck id=\"1\"><name>Crane</name><maxLoad>24 t</maxLoad></Truck></TruckLibrary>\n"},
        {"a number given twice",
         head + "<Truck id=\"1\"><name>Crane</name></Truck><Truck id=\"1\"><name>Van</name></Truck></TruckLibrary>\n"},
        {"an element it does not know", head + "<Truck id=\"1\"><name>Crane</name><wheels>6</wheels></Truck></TruckLibrary>\n"},
        {"an entity a DTD declares",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE TruckLibrary [<!ENTITY crane \"Crane truck\">]>\n"
         "<TruckLibrary Version=\"1\"><Truck id=\"1\"><name>&crane; 7.5 m</name></Truck></TruckLibrary>\n"},
        {"an entity no one declares", head + "<Truck id=\"1\"><name>Crane&nbsp;7.5 m</name></Truck></TruckLibrary>\n"},
        {"a load with a fraction", head + "<Truck id=\"1\"><name>Crane</name><maxLoad>24000.7</maxLoad></Truck></TruckLibrary>\n"},
    };
    free_trucks();
    open();
    using Ids = std::map<std::uint64_t, const Truck*>;
    const Ids ids(library().idMap.begin(), library().idMap.end());
    for (const char* entry : {"item_replace", "item_add"}) {
        SCOPED_TRACE(entry);
        // Adding is open to a library whose trucks transports use.
        Transport* riding = std::string(entry) == "item_add" ? transport_on(1) : nullptr;
        reported();
        for (const auto& c : refused) {
            SCOPED_TRACE(c.what);
            const std::filesystem::path path = m_files.write("read.tlf", c.content);
            import(entry, [&] {
                m_user.answer_dialog(UnicodeString::FromUtf8(path.string()));
                m_user.answer_message_box(IDOK);
            });
            EXPECT_TRUE(tells_about(path));
            EXPECT_EQ(names(), (Names{u"T10", u"t2", u"T1"}));
            EXPECT_EQ(Ids(library().idMap.begin(), library().idMap.end()), ids);
            EXPECT_EQ(library().trucks[0]->maxLoad, 24000);
            EXPECT_FALSE(reported());
        }
        if (riding != nullptr) {
            EXPECT_EQ(riding->truck, library().trucks[1]) << "the plan keeps its transport on its truck";
        }
    }

    // Without a declaration, as another writer may leave it.
    const std::string twoTrucks = kTwoTrucks;
    const std::filesystem::path exact = m_files.write("two.tlf", twoTrucks.substr(twoTrucks.find("<TruckLibrary")));
    import("item_add", [&] { m_user.answer_dialog(UnicodeString::FromUtf8(exact.string())); });
    EXPECT_EQ(names(), (Names{u"T10", u"t2", u"T1", u"Crane", u"Van"}));
    EXPECT_TRUE(reported());
    free_trucks();
    import("item_replace", [&] { m_user.answer_dialog(UnicodeString::FromUtf8(exact.string())); });
    EXPECT_EQ(names(), (Names{u"Crane", u"Van"}));
    EXPECT_EQ(library().idMap.at(2), library().trucks[1]) << "the file's numbers name its trucks";
    EXPECT_TRUE(reported());

    // The same values spelt as another writer may: taken without a word.
    const std::filesystem::path respelt = m_files.write(
        "respelt.tlf", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<TruckLibrary Version=\"1.0\">\n"
                       "<Truck id=\" 01 \"><name>Crane</name><maxLoad>9000.0</maxLoad><maxLength>8e3</maxLength></Truck>\n"
                       "<Truck id=\"2\"><name>Van</name><maxLoad>+3000</maxLoad><maxLength>\n4000\n</maxLength></Truck>\n"
                       "</TruckLibrary>\n");
    free_trucks();
    import("item_replace", [&] { m_user.answer_dialog(UnicodeString::FromUtf8(respelt.string())); });
    EXPECT_EQ(names(), (Names{u"Crane", u"Van"}));
    EXPECT_EQ(library().trucks[0]->maxLength, 8000);
    EXPECT_EQ(library().trucks[1]->maxLoad, 3000);
}

TEST_F(TruckLibraryWindowTest, SavingClearsTheChangedMarkOnlyAndFailuresKeepWhatWasThere)
{
    open();
    library().modified = true;
    const std::filesystem::path target = m_files.write("trucks.tlf", "old");
    m_user.answer_dialog(UnicodeString::FromUtf8(target.string()));
    window().btn_saveClick(nullptr);
    EXPECT_FALSE(library().modified);
    EXPECT_FALSE(controller().needSave) << "the project's mark is left alone";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_files.path()), {}), 1) << "no scratch file left";
    TruckLibrary reread;
    {
        TFileStream stream(UnicodeString::FromUtf8(target.string()), fmOpenRead);
        ASSERT_TRUE(reread.Load(&stream, false));
    }
    EXPECT_EQ(reread.trucks.size(), 3u);

    // A folder that does not exist, a folder in the target's place, and a read-only file.
    const std::filesystem::path blocked = m_files.path() / "blocked.tlf";
    std::filesystem::create_directories(blocked / "inside");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    for (const std::filesystem::path& path : {m_files.path() / "none" / "trucks.tlf", blocked, target}) {
        SCOPED_TRACE(path.string());
        library().modified = true;
        m_user.answer_dialog(UnicodeString::FromUtf8(path.string()));
        m_user.answer_message_box(IDOK);
        window().btn_saveClick(nullptr);
        EXPECT_EQ(question(m_user.questions().size() - 1), text("error.save"));
        EXPECT_TRUE(library().modified);
    }
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms::owner_read)
        << "the read-only file is kept as it was";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_files.path()), {}), 2) << "no scratch file left";
}

TEST_F(TruckLibraryWindowTest, LowerLimitsRecomputeTheTransportsAndTheirMarks)
{
    Transport* planned = transport_on(0);
    AssemblyInfo heavy;
    heavy.weight = 9000.0;
    heavy.length = 5000.0;
    controller().transportList.AppendItem(*planned, 50, heavy);
    planned->Recalc(&controller(), false);
    controller().ShowTransportDetails(planned);
    open();
    ASSERT_FALSE(planned->details.items[0].overloaded);

    window().SetValueUInt(0, 2, 8000);
    EXPECT_TRUE(planned->details.items[0].overloaded);
    Tfrm_transport_details& details = *frm_transport_details;
    KV_tree_grid& grid = *details.gridFrame->grid;
    grid.getCellData(9, 1, grid.CellRect(9, 1), nullptr, false);
    EXPECT_EQ(grid.cell().backColor, static_cast<TColor>(0xEAEAFF)) << "the visible details window follows";
    EXPECT_NE(details.Caption().Pos(u"8 000 [kg]"), 0);
}

TEST_F(TruckLibraryWindowTest, WindowPicture)
{
    library().SetTruckColor(*library().trucks[0], ColorValue(0xFF3080F0u));
    library().SetTruckDescription(*library().trucks[0], u"Semi-trailer with three axles");
    library().trucks[1]->selected = true;
    open();
    EXPECT_TRUE(test_support::window_as_drawn(window(), "transport_ui", "truck_library"));

    // Trucks are rows from 1, fields columns from 1; inside a cell, clear of its frame.
    test_support::WindowPicture picture(window());
    KV_tree_grid& grid = *window().gridFrame->grid;
    auto inner = [&grid](int truck, int field) {
        TRect rect = grid.CellRect(field + 1, truck + 1);
        return TRect(rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3);
    };
    // Name, description, both limits and the use count are written; the default colour is a swatch
    // of its own colour, and a truck without one shows none.
    for (int field : {0, 1, 2, 3, 5})
        EXPECT_TRUE(picture.has_ink(grid, inner(0, field))) << "field " << field;
    const TRect swatch = inner(0, 4);
    const TPoint middle{(swatch.Left + swatch.Right) / 2, (swatch.Top + swatch.Bottom) / 2};
    EXPECT_EQ(picture.pixel(grid, middle), TColor(0x3080F0));
    EXPECT_FALSE(picture.any(grid, inner(2, 4), test_support::is_colourful));
    // The selected truck's row is drawn in another colour than the rows beside it.
    const TRect selected = inner(1, 4);
    const TRect plain = inner(2, 4);
    EXPECT_NE(picture.pixel(grid, TPoint{selected.Left, selected.Top}), picture.pixel(grid, TPoint{plain.Left, plain.Top}));
}

}

namespace {

using test_support::Ending;

// An edit of the first truck (T10, row 1 of three) typed key by key, and how it ends: whether the
// change is kept and reported, and the current cell afterwards. Every column takes an editor, so
// Enter, Escape and Tab move one column to the right, from the last column on to the next row's
// check column (column 0). The
// colour is chosen in the colour dialog (Enter: a colour, Escape: cancelled). The add button and
// closing the window hand the focus to the grid first, which ends the edit; the add button then
// makes the new last row current.
enum class TruckEditor { Text, Number, Colour, Used };

struct TruckEditEnding {
    const char* name;
    TruckEditor editor;
    Ending ending;
    bool kept;
    int col;
    int row;
};

constexpr int kNameCol = 1, kLoadCol = 3, kColourCol = 5, kUsedCol = 6;

const TruckEditEnding kTruckEditEndings[] = {
    {"TextEnter", TruckEditor::Text, Ending::Enter, true, 2, 1},
    {"TextEscape", TruckEditor::Text, Ending::Escape, false, 2, 1},
    {"TextTab", TruckEditor::Text, Ending::Tab, true, 2, 1},
    {"TextClickOnCell", TruckEditor::Text, Ending::ClickOnCell, true, 1, 3},
    {"TextToolButton", TruckEditor::Text, Ending::ToolButton, true, kNameCol, 4},
    {"TextCloseWindow", TruckEditor::Text, Ending::CloseWindow, true, kNameCol, 1},
    {"NumberEnter", TruckEditor::Number, Ending::Enter, true, 4, 1},
    {"NumberEscape", TruckEditor::Number, Ending::Escape, false, 4, 1},
    {"NumberTab", TruckEditor::Number, Ending::Tab, true, 4, 1},
    {"NumberClickOnCell", TruckEditor::Number, Ending::ClickOnCell, true, 1, 3},
    {"NumberToolButton", TruckEditor::Number, Ending::ToolButton, true, kLoadCol, 4},
    {"NumberCloseWindow", TruckEditor::Number, Ending::CloseWindow, true, kLoadCol, 1},
    {"ColourEnter", TruckEditor::Colour, Ending::Enter, true, kColourCol, 1},
    {"ColourEscape", TruckEditor::Colour, Ending::Escape, false, kColourCol, 1},
    // The used count opens an editor, but no edit of it is stored; the last column moves on to
    // the next row.
    {"UsedEnter", TruckEditor::Used, Ending::Enter, false, 0, 2},
    {"UsedClickOnCell", TruckEditor::Used, Ending::ClickOnCell, false, 1, 3},
};

class TruckLibraryEditEndingTest : public TruckLibraryWindowTest, public testing::WithParamInterface<TruckEditEnding> {
protected:
    // What the edited field of the first truck holds.
    static std::string field(TruckEditor editor, const TruckLibrary::TruckItem& truck)
    {
        switch (editor) {
        case TruckEditor::Text: return win::utf16_to_utf8(truck.name.str());
        case TruckEditor::Number: return std::to_string(truck.maxLoad);
        case TruckEditor::Colour: return std::to_string(truck.defaultColor.value());
        case TruckEditor::Used: return std::to_string(truck.useCount);
        }
        return {};
    }

    static int column_of(TruckEditor editor)
    {
        switch (editor) {
        case TruckEditor::Text: return kNameCol;
        case TruckEditor::Number: return kLoadCol;
        case TruckEditor::Colour: return kColourCol;
        case TruckEditor::Used: return kUsedCol;
        }
        return 0;
    }
};

}

TEST_P(TruckLibraryEditEndingTest, KeepsTheChangeAndMovesTheCurrentCellAsTheEndingSays)
{
    const TruckEditEnding& how = GetParam();
    open();
    KV_tree_grid& grid = *window().gridFrame->grid;
    TruckLibrary::TruckItem& edited = *library().trucks[0];
    const std::string before = field(how.editor, edited);
    grid.SetFocus();
    grid.SetCol(column_of(how.editor));
    grid.SetRow(1);
    process_messages();

    if (how.editor == TruckEditor::Colour) {
        m_user.answer_color(how.ending == Ending::Enter ? std::optional<TColor>(TColor(0x0000FF)) : std::nullopt);
        test_support::press_keys({VK_RETURN});
    } else {
        test_support::press_keys({VK_RETURN});
        user_input::type(how.editor == TruckEditor::Text ? u"Van" : u"7");
        process_messages();
        test_support::end_cell_edit(how.ending, grid, 1, 3, *window().buttonAdd, window());
    }

    static const std::map<TruckEditor, std::string> kChanged = {
        {TruckEditor::Text, "Van"}, {TruckEditor::Number, "7"}, {TruckEditor::Colour, "4278190335"}};
    EXPECT_EQ(field(how.editor, edited), how.kept ? kChanged.at(how.editor) : before);
    EXPECT_EQ(reported(), how.kept || how.ending == Ending::ToolButton) << "a new truck is reported too";
    EXPECT_EQ(grid.Row(), how.row);
    EXPECT_EQ(grid.Col(), how.col);
    EXPECT_EQ(grid.getActiveEditor(), nullptr) << "the edit is over";
}

INSTANTIATE_TEST_SUITE_P(Cells, TruckLibraryEditEndingTest, testing::ValuesIn(kTruckEditEndings),
                         [](const testing::TestParamInfo<TruckEditEnding>& info) { return std::string(info.param.name); });
