// The host API on the model, driven through the functions the host exports, as a plug-in calls them.

#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/ExportSupport.h"
#include "platform/viewer/HostExports.h"
#include "platform/viewer/ScreenshotRenderer.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace talmera;

namespace {

// The tree the tests share: the storey under the root holds two assemblies, kUnit with the beam
// and the plate and kOtherUnit with the column, and the loose beam beside them. That makes the
// eight objects the count queries expect.
constexpr ObjectId kRoot = 1;
constexpr ObjectId kStorey = 2;
constexpr ObjectId kUnit = 10;
constexpr ObjectId kBeam = 11;
constexpr ObjectId kPlate = 12;
constexpr ObjectId kOtherUnit = 20;
constexpr ObjectId kColumn = 21;
constexpr ObjectId kLoose = 30;

// The handlers take no arguments and capture nothing, so they report through globals. These
// outlive a fixture, and SetUp has to reset them for each test.
int g_selection_changes = 0;
int g_hovers = 0;
int g_model_loads = 0;
std::vector<ObjectId> g_seen_selection;

std::vector<ObjectId> host_selection()
{
    // A null buffer with capacity 0 asks for the count alone; the second call then fills a vector
    // of that size.
    std::vector<ObjectId> ids(viewer_api_get_selected(nullptr, nullptr, 0));
    viewer_api_get_selected(nullptr, ids.data(), static_cast<std::uint32_t>(ids.size()));
    return ids;
}

void record_selection()
{
    ++g_selection_changes;
    g_seen_selection = host_selection();
}

// What a plug-in that works on whole assemblies does: it replaces a clicked part by its assembly.
void widen_to_assembly()
{
    record_selection();
    std::vector<ObjectId> assemblies;
    for (ObjectId id : g_seen_selection) {
        ObjectInfo info{};
        viewer_api_get_object_info(nullptr, &id, &info, 1);
        // Climbs from the part to the nearest assembly, or stops at the root, whose parent is 0.
        // The beam 11 ends at 10; the loose beam goes 30, 2, 1 and finds none. The status is
        // tested first because an id that is not found leaves type_name null, which std::string
        // must not be given.
        while (info.status != 0 && std::string(info.type_name) != "IfcElementAssembly" && info.parent_id != 0) {
            id = info.parent_id;
            viewer_api_get_object_info(nullptr, &id, &info, 1);
        }
        if (info.status != 0 && std::string(info.type_name) == "IfcElementAssembly")
            assemblies.push_back(id);
    }
    // Mode 2 adds to what is selected, so the clicked parts have to be cleared first, through the
    // id that stands for the whole selection. If no part has an assembly, the selection stays
    // empty.
    viewer_api_select(nullptr, viewer_api_get_selected_id(nullptr), false);
    if (!assemblies.empty())
        viewer_api_select_many(nullptr, assemblies.data(), assemblies.size(), 2);
}

// Only the beam, the plate and the column have boxes, so the bounds of an assembly can come only
// from its parts. The loose beam has neither a box nor properties and serves as the empty case.
std::unique_ptr<Model> small_model()
{
    auto model = std::make_unique<Model>();
    model->add_root(kRoot, "IfcProject", u"Hall");
    model->add_object(kStorey, kRoot, "IfcBuildingStorey");
    auto& unit = model->add_object(kUnit, kStorey, "IfcElementAssembly", u"C-1");
    unit.add_property_set(u"Tekla Assembly")
        .add_real(u"Assembly/Cast unit weight", 12500.5, "kg")
        .add_text(u"Assembly mark", u"C-1");
    auto& beam = model->add_object(kBeam, kUnit, "IfcBeam", u"BEAM");
    beam.geometry = Box({0, 0, 0}, {8000, 400, 600});
    beam.add_property_set(u"Tekla Common").add_text(u"Profile", u"400*600").add_integer(u"Phase", 2);
    beam.add_property_set(u"Tekla Quantity").add_real(u"Weight", 4800, "kg").add_boolean(u"Main", true);
    model->add_object(kPlate, kUnit, "IfcPlate").geometry = Box({-10, 0, 0}, {0, 400, 600});
    model->add_object(kOtherUnit, kStorey, "IfcElementAssembly");
    model->add_object(kColumn, kOtherUnit, "IfcColumn").geometry = Box({0, 0, 600}, {400, 400, 4000});
    model->add_object(kLoose, kStorey, "IfcBeam");
    return model;
}

class ModelApiTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_selection_changes = 0;
        g_hovers = 0;
        g_model_loads = 0;
        g_seen_selection.clear();
        m_plugin = &m_viewer.add_plugin(PluginModule::running_program(nullptr));
        m_plugin->register_event(HostEvent::selection_change, &record_selection);
        m_plugin->register_event(HostEvent::hover, [] { ++g_hovers; });
        m_plugin->register_event(HostEvent::model_load, [] { ++g_model_loads; });
        m_viewer.open_model(small_model(), u"/models/hall.ifc");
        // What was logged up to here is dropped, so that a test can count its own calls exactly.
        m_viewer.calls().clear();
    }

    Model& model() { return *m_viewer.model(); }

    Viewer m_viewer;
    LoadedPlugin* m_plugin{nullptr};
};

TEST_F(ModelApiTest, ListQueriesAnswerTheCountAndFillUpToTheCapacity)
{
    EXPECT_EQ(viewer_api_get_all_objects_id(nullptr), kRoot);
    EXPECT_EQ(viewer_api_get_all_objects(nullptr, nullptr, 0), 8u);

    std::vector<ObjectId> ids(8, 0);
    // The answer is the full count whatever the capacity: 8 with room for 3. Only the first three
    // ids are written and the zeros behind them stay, so a caller can allocate from the answer and
    // ask again.
    EXPECT_EQ(viewer_api_get_all_objects(nullptr, ids.data(), 3), 8u);
    EXPECT_EQ(ids, (std::vector<ObjectId>{kRoot, kStorey, kUnit, 0, 0, 0, 0, 0}));
    EXPECT_EQ(viewer_api_get_all_objects(nullptr, ids.data(), 8), 8u);
    EXPECT_EQ(ids, (std::vector<ObjectId>{kRoot, kStorey, kUnit, kBeam, kPlate, kOtherUnit, kColumn, kLoose}));

    ObjectId children[2] = {};
    EXPECT_EQ(viewer_api_get_childs(nullptr, kStorey, nullptr, 0), 3u);
    EXPECT_EQ(viewer_api_get_childs(nullptr, kStorey, children, 2), 3u);
    EXPECT_EQ(children[0], kUnit);
    EXPECT_EQ(children[1], kOtherUnit);
    EXPECT_EQ(viewer_api_get_childs(nullptr, kBeam, nullptr, 0), 0u);
    EXPECT_EQ(viewer_api_get_childs(nullptr, 999, children, 2), 0u);

    auto calls = m_viewer.calls().calls_named("get_childs");
    ASSERT_EQ(calls.size(), 4u);
    // The second call, logged as the parent, the word buffer for a pointer that is not null, and
    // the capacity. The call for the unknown id is logged too, hence four.
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"2", "buffer", "2"}));
}

TEST_F(ModelApiTest, ObjectInfoGivesTypeAndParent)
{
    struct Case {
        ObjectId id;
        int status;
        const char* type;
        ObjectId parent;
    };
    // An unknown id and the id that stands for the selection are no objects: status 0, no type and
    // parent 0. The root has parent 0 as well, so the parent alone does not show that an object is
    // missing.
    const Case cases[] = {
        {kBeam, 1, "IfcBeam", kUnit},
        {kUnit, 1, "IfcElementAssembly", kStorey},
        {kRoot, 1, "IfcProject", 0},
        {999, 0, nullptr, 0},
        {Viewer::kSelectionId, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ObjectInfo info;
        // Filled with a pattern, so a field that the call leaves unwritten fails the comparison
        // instead of passing by being zero.
        std::memset(&info, 0xAB, sizeof info);
        viewer_api_get_object_info(nullptr, &c.id, &info, 1);
        EXPECT_EQ(info.status, c.status);
        EXPECT_EQ(info.type_name == nullptr ? std::string() : std::string(info.type_name), c.type ? c.type : "");
        EXPECT_EQ(info.parent_id, c.parent);
    }
}

TEST_F(ModelApiTest, PropertiesComeAsSetHeadersFollowedByTheirRows)
{
    std::vector<PropertySetData> rows(10);
    ASSERT_EQ(viewer_api_get_object_properties(nullptr, kBeam, 0, rows.data(), 10), 6u);
    // kind is 1 for a set header and 0 for a property, so two sets of two properties make six
    // rows. value_type is 0 for text, 1 for a real number, 2 for an integer and 3 for a boolean;
    // the last three arrive as a double in number.
    EXPECT_EQ(rows[0].kind, 1);
    EXPECT_EQ(std::u16string(rows[0].name), u"Tekla Common");
    EXPECT_EQ(rows[1].kind, 0);
    EXPECT_EQ(std::u16string(rows[1].name), u"Profile");
    EXPECT_EQ(rows[1].value_type, 0);
    EXPECT_EQ(std::u16string(rows[1].text), u"400*600");
    EXPECT_EQ(rows[1].unit, nullptr);
    EXPECT_EQ(rows[2].value_type, 2);
    EXPECT_EQ(rows[2].number, 2.0);
    EXPECT_EQ(rows[2].text, nullptr);
    EXPECT_EQ(std::u16string(rows[3].name), u"Tekla Quantity");
    EXPECT_EQ(rows[4].value_type, 1);
    EXPECT_EQ(rows[4].number, 4800.0);
    EXPECT_STREQ(rows[4].unit, "kg");
    EXPECT_EQ(rows[5].value_type, 3);
    EXPECT_EQ(rows[5].number, 1.0);
    EXPECT_EQ(viewer_api_get_object_properties(nullptr, kLoose, 0, rows.data(), 10), 0u);
    EXPECT_EQ(viewer_api_get_object_properties(nullptr, 999, 0, rows.data(), 10), 0u);
}

TEST_F(ModelApiTest, LongPropertyListingsFollowTheThousandRowPattern)
{
    // With its header row a set of 999 properties just fills the 1000 rows, one of 1000 needs one
    // row more, and 1500 goes well past.
    for (std::size_t properties : {999u, 1000u, 1500u}) {
        SCOPED_TRACE(properties);
        ObjectId id = 100 + properties;
        PropertySet& set = model().add_object(id, kStorey, "IfcSlab").add_property_set(u"Many");
        for (std::size_t i = 0; i < properties; ++i)
            set.add_integer(u"P" + win::utf8_to_utf16(std::to_string(i)), static_cast<std::int64_t>(i));

        // What the plug-in's iterator does: 1000 rows, and when they are all used, ask for the
        // count and fetch again into a buffer of that size.
        std::vector<PropertySetData> rows(1000);
        // The answer is the number of rows filled, so a full buffer shows there may be more.
        std::uint32_t count = viewer_api_get_object_properties(nullptr, id, 0, rows.data(), 1000);
        EXPECT_EQ(count, std::min<std::size_t>(properties + 1, 1000));
        if (count >= rows.size()) {
            // A null buffer brings the full count. For 999 properties the second fetch is made
            // although nothing was missing, since a full buffer cannot show that.
            std::uint32_t full = viewer_api_get_object_properties(nullptr, id, 0, nullptr, 0);
            EXPECT_EQ(full, properties + 1);
            rows.resize(full);
            EXPECT_EQ(viewer_api_get_object_properties(nullptr, id, 0, rows.data(), full), full);
        }
        ASSERT_GE(rows.size(), properties + 1);
        // Row 0 is the header, so property i stands in row i + 1: of 1500 properties, the last
        // one, P1499, is in row 1500.
        EXPECT_EQ(std::u16string(rows[properties].name), u"P" + win::utf8_to_utf16(std::to_string(properties - 1)));
        EXPECT_EQ(rows[properties].number, static_cast<double>(properties - 1));
    }
}

TEST_F(ModelApiTest, BoundsOfAnAssemblyEncloseItsParts)
{
    Bounds bounds{};
    // The assembly has no box of its own, so the plate gives the minimum of -10 in x and the beam
    // the maximum of 8000.
    EXPECT_TRUE(viewer_api_get_bounds(nullptr, kUnit, &bounds));
    EXPECT_EQ(bounds.min.x, -10.0);
    EXPECT_EQ(bounds.max.x, 8000.0);
    EXPECT_EQ(bounds.max.z, 600.0);
    EXPECT_TRUE(viewer_api_get_bounds(nullptr, kRoot, &bounds));
    EXPECT_EQ(bounds.max.z, 4000.0);
    // With nothing to enclose the call answers false and also clears the caller's struct: the 4000
    // from the query before must be gone.
    EXPECT_FALSE(viewer_api_get_bounds(nullptr, kLoose, &bounds));
    EXPECT_EQ(bounds.max.z, 0.0);

    model().select(kColumn);
    // The selection id is accepted in place of an object and gives the box around what is
    // selected, here the column from 600 upwards.
    EXPECT_TRUE(viewer_api_get_bounds(nullptr, Viewer::kSelectionId, &bounds));
    EXPECT_EQ(bounds.min.z, 600.0);
}

TEST_F(ModelApiTest, SelectionModesAndTheQueuedSelectionEvent)
{
    const ObjectId both[] = {kBeam, kPlate};
    viewer_api_select_many(nullptr, both, 2, 2);
    EXPECT_EQ(host_selection(), (std::vector<ObjectId>{kBeam, kPlate}));
    EXPECT_EQ(g_selection_changes, 0) << "never from inside select_many";

    const ObjectId column_and_unknown[] = {kColumn, 999};
    viewer_api_select_many(nullptr, column_and_unknown, 2, 2);
    EXPECT_EQ(host_selection(), (std::vector<ObjectId>{kBeam, kPlate, kColumn}));
    // Mode 0 replaces the selection where mode 2 added to it, and the count of 1 passes only the
    // column.
    viewer_api_select_many(nullptr, column_and_unknown, 1, 0);
    EXPECT_EQ(host_selection(), (std::vector<ObjectId>{kColumn}));

    // Several changes make one event.
    EXPECT_EQ(m_viewer.process_events(), 1);
    EXPECT_EQ(g_selection_changes, 1);
    EXPECT_EQ(g_seen_selection, (std::vector<ObjectId>{kColumn}));

    // Changed and changed back is no change.
    viewer_api_select(nullptr, kColumn, false);
    viewer_api_select(nullptr, kColumn, true);
    m_viewer.process_events();
    EXPECT_EQ(g_selection_changes, 1);

    // Unselecting the selection id or the root clears the selection.
    for (ObjectId id : {viewer_api_get_selected_id(nullptr), viewer_api_get_all_objects_id(nullptr)}) {
        viewer_api_select_many(nullptr, both, 2, 2);
        viewer_api_select(nullptr, id, false);
        EXPECT_TRUE(host_selection().empty());
    }
    viewer_api_select(nullptr, kLoose, false);  // not selected: no change
    m_viewer.process_events();
    // The two rounds of selecting and clearing take the selection from the column to nothing,
    // which makes one event; unselecting the loose beam adds none.
    EXPECT_EQ(g_selection_changes, 2);
    EXPECT_TRUE(g_seen_selection.empty());

    // The user's click always reports, even when it selects what was selected.
    m_viewer.user_select({});
    m_viewer.process_events();
    EXPECT_EQ(g_selection_changes, 3);

    auto calls = m_viewer.calls().calls_named("select_many");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"[11, 12]", "2", "2"}));
}

TEST_F(ModelApiTest, APluginThatWidensTheSelectionSettlesAfterOneMoreEvent)
{
    // Registering again replaces record_selection. If both ran, the two events would be counted
    // four times, as widen_to_assembly calls it too.
    m_plugin->register_event(HostEvent::selection_change, &widen_to_assembly);
    m_viewer.user_select({kBeam, kColumn, kLoose});
    EXPECT_EQ(m_viewer.process_events(), 3);
    // The first event widens the beam and the column to 10 and 20 and drops the loose beam. The
    // second finds those two assemblies, which widen to themselves, so clearing and selecting them
    // again is no change and no third selection event follows. All of it happens within one
    // process_events.
    EXPECT_EQ(g_selection_changes, 2);
    EXPECT_EQ(host_selection(), (std::vector<ObjectId>{kUnit, kOtherUnit}));
    EXPECT_EQ(m_viewer.process_events(), 0);
}

TEST_F(ModelApiTest, HoverIsQueuedAndHighlightsCanBeReplaced)
{
    m_viewer.user_hover(kBeam);
    EXPECT_EQ(g_hovers, 0);
    m_viewer.process_events();
    EXPECT_EQ(g_hovers, 1);

    HoveredPos position;
    std::memset(&position, 0xAB, sizeof position);
    viewer_api_get_hovered_pos(nullptr, &position);
    EXPECT_EQ(position.id, kBeam);
    EXPECT_EQ(position.reserved[0], 0);
    // The hovered object is the highlight until set_hover_objects replaces the whole list; a null
    // list with a count of 0 empties it.
    EXPECT_EQ(model().hover_highlight(), (std::vector<ObjectId>{kBeam}));

    const ObjectId parts[] = {kBeam, kPlate};
    viewer_api_set_hover_objects(nullptr, parts, 2);
    EXPECT_EQ(model().hover_highlight(), (std::vector<ObjectId>{kBeam, kPlate}));
    viewer_api_set_hover_objects(nullptr, nullptr, 0);
    EXPECT_TRUE(model().hover_highlight().empty());

    // Hovering 0 means that no object is under the pointer. The position shows it at once, while
    // the event waits for process_events.
    m_viewer.user_hover(0);
    viewer_api_get_hovered_pos(nullptr, &position);
    EXPECT_EQ(position.id, 0u);
}

TEST_F(ModelApiTest, VisibilityActivityAndColourReachEveryPartBelow)
{
    // The last argument carries the change down to the objects below, so hiding the unit hides the
    // beam and the plate.
    viewer_api_set_object_visible(nullptr, kUnit, Visibility::hidden, true);
    viewer_api_set_object_active(nullptr, kOtherUnit, false, true);
    viewer_api_set_object_visible(nullptr, kLoose, Visibility::transparent, true);

    const ObjectId ids[] = {kUnit, kBeam, kPlate, kColumn, kLoose, 999};
    ObjectState states[6];
    std::memset(states, 0xAB, sizeof states);
    viewer_api_get_object_state(nullptr, ids, states, 6);
    // Visibility first, 0 for hidden, 1 for visible and 2 for transparent, then the active flag.
    // The column stays visible though inactive, so the two are kept apart, and the unknown 999
    // gets zeros over the pattern.
    const std::pair<int, int> expected[] = {{0, 1}, {0, 1}, {0, 1}, {1, 0}, {2, 1}, {0, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(states[i].visibility, expected[i].first) << ids[i];
        EXPECT_EQ(states[i].flag, expected[i].second) << ids[i];
    }
    EXPECT_FALSE(viewer_api_is_visible(nullptr, kBeam));
    EXPECT_TRUE(viewer_api_is_visible(nullptr, kColumn));

    // The root stands for every object.
    viewer_api_set_object_visible(nullptr, kRoot, Visibility::visible, true);
    viewer_api_set_object_active(nullptr, kRoot, true, true);
    for (ObjectId id : model().all_ids()) {
        EXPECT_EQ(model().find(id)->visibility, Visibility::visible);
        EXPECT_TRUE(model().find(id)->active);
    }

    viewer_api_set_object_color(nullptr, kUnit, Color{200, 10, 20, 255}, true);
    EXPECT_EQ(model().find(kPlate)->shown_color().red, 200);
    EXPECT_EQ(model().find(kColumn)->shown_color().red, ModelObject::kDefaultColor.red);
    // Alpha 0 asks for the own colour, as set_object_default_color does.
    viewer_api_set_object_color(nullptr, kBeam, Color{1, 2, 3, 0}, true);
    // The override is emptied rather than overwritten with a colour, which leaves shown_color to
    // fall back on the object's default.
    EXPECT_FALSE(model().find(kBeam)->color.has_value());
    viewer_api_set_object_default_color(nullptr, kUnit, true);
    EXPECT_FALSE(model().find(kPlate)->color.has_value());

    EXPECT_EQ(m_viewer.calls().calls_named("set_object_color")[0].args,
              (std::vector<std::string>{"10", "rgba(200,10,20,255)", "true"}));
}

TEST_F(ModelApiTest, CameraRoundTripZoomAndViewCommands)
{
    Camera kept{};
    viewer_api_get_direction_camera(nullptr, &kept);
    Camera front{};
    // Looks along +y with z up, the view from the front. The factor starts at 1 so that its growth
    // after the zoom is plain.
    front.direction = {0, 1, 0};
    front.up = {0, 0, 1};
    front.factor = 1.0;
    viewer_api_set_direction_camera(nullptr, &front);
    viewer_api_zoom_to(nullptr, kColumn);
    Camera zoomed{};
    viewer_api_get_direction_camera(nullptr, &zoomed);
    // The zoom keeps the direction. It centres the column, whose box gives x = (0 + 400) / 2 = 200
    // and z = (600 + 4000) / 2 = 2300, and raises the factor from 1 to take in its height of 3400.
    EXPECT_EQ(zoomed.direction.y, 1.0);
    EXPECT_GT(zoomed.factor, 1000.0);
    EXPECT_NEAR(zoomed.position.x, 200, 1e-9);  // in front of the column's centre
    EXPECT_NEAR(zoomed.position.z, 2300, 1e-9);

    viewer_api_set_direction_camera(nullptr, &kept);
    Camera restored{};
    viewer_api_get_direction_camera(nullptr, &restored);
    // Compares the bytes from the start through mode, so even a rounding in the last digit would
    // show; what lies behind mode is left out.
    EXPECT_EQ(std::memcmp(&restored, &kept, offsetof(Camera, mode) + sizeof kept.mode), 0);

    EXPECT_TRUE(viewer_api_item_command(nullptr, u"btn_view_back", u"click"));
    viewer_api_get_direction_camera(nullptr, &restored);
    EXPECT_EQ(restored.direction.y, -1.0);
    for (const char16_t* item : {u"btn_clear_all_offsets", u"btn_storey_reset", u"btn_perspective", u"btn_view_default",
                                 u"btn_reset", u"btn_oblique", u"btn_view_front"})
        EXPECT_TRUE(viewer_api_item_command(nullptr, item, u"click")) << win::utf16_to_utf8(item);
    EXPECT_FALSE(viewer_api_item_command(nullptr, u"btn_unknown", u"click"));
    EXPECT_FALSE(viewer_api_item_command(nullptr, u"btn_reset", u"double-click"));

    viewer_api_invalidate(nullptr);
    // Exactly one: the camera changes and view commands before it have not counted as redraws.
    EXPECT_EQ(m_viewer.view().redraws(), 1);
    m_viewer.view().set_draw_time(0.04f);
    EXPECT_EQ(viewer_api_get_draw_time(nullptr), 0.04f);
}

TEST_F(ModelApiTest, ScreenshotsDrawTheShownBoxesBottomRowFirst)
{
    // A red box below a blue one, seen from the front.
    auto boxes = std::make_unique<Model>();
    boxes->add_root(1);
    auto& low = boxes->add_object(2, 1, "IfcBeam");
    low.geometry = Box({0, 0, 0}, {1000, 1000, 1000});
    low.default_color = {255, 0, 0, 255};
    auto& high = boxes->add_object(3, 1, "IfcBeam");
    high.geometry = Box({0, 0, 3000}, {1000, 1000, 4000});
    high.default_color = {0, 0, 255, 255};
    m_viewer.open_model(std::move(boxes), u"boxes.ifc");
    EXPECT_TRUE(viewer_api_item_command(nullptr, u"btn_view_front", u"click"));
    EXPECT_TRUE(viewer_api_item_command(nullptr, u"btn_reset", u"click"));

    const std::uint32_t size = 64;
    // Three bytes a pixel, row after row without gaps: pixel (32, 16) starts at (16 * 64 + 32) * 3
    // = 3168.
    std::vector<std::uint8_t> pixels(size * size * 3, 0);
    ASSERT_TRUE(viewer_api_render_screenshot(nullptr, size, size, pixels.data()));
    auto pixel = [&](std::uint32_t x, std::uint32_t row) {
        const std::uint8_t* p = &pixels[(row * size + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The boxes span 0 to 4000 in z with a gap from 1000 to 3000. A quarter of the way up lies the
    // red one, at three quarters the blue one, and row 32 falls into the gap.
    EXPECT_EQ(pixel(32, 16), (std::vector<int>{255, 0, 0}));  // the first rows are the bottom of the picture
    EXPECT_EQ(pixel(32, 48), (std::vector<int>{0, 0, 255}));
    Color background = ScreenshotRenderer::kBackground;
    EXPECT_EQ(pixel(32, 32), (std::vector<int>{background.red, background.green, background.blue}));
    EXPECT_EQ(pixel(2, 16), pixel(32, 32));

    // Hidden objects are left out; a transparent one lets the background through.
    viewer_api_set_object_visible(nullptr, 3, Visibility::hidden, true);
    viewer_api_set_object_visible(nullptr, 2, Visibility::transparent, true);
    ASSERT_TRUE(viewer_api_render_screenshot(nullptr, size, size, pixels.data()));
    EXPECT_EQ(pixel(32, 48), pixel(32, 32));
    // The box's own colour has no green, so more than 100 here comes from the background showing
    // through, while red still leads.
    EXPECT_GT(pixel(32, 16)[1], 100);
    EXPECT_GT(pixel(32, 16)[0], pixel(32, 16)[1]);

    EXPECT_FALSE(viewer_api_render_screenshot(nullptr, 0, size, pixels.data()));

    // A camera a plug-in built badly still gives a picture.
    Camera odd{};
    // The up vector stays zero and the factor is next to nothing, so the camera gives no usable
    // axes or scale; the call must still succeed.
    odd.direction = {0, 0, 1};
    odd.factor = 1e-300;
    viewer_api_set_direction_camera(nullptr, &odd);
    EXPECT_TRUE(viewer_api_render_screenshot(nullptr, size, size, pixels.data()));
    odd.position.x = std::numeric_limits<double>::quiet_NaN();
    viewer_api_set_direction_camera(nullptr, &odd);
    EXPECT_TRUE(viewer_api_render_screenshot(nullptr, size, size, pixels.data()));
    EXPECT_EQ(pixel(32, 16), pixel(0, 0));
}

TEST_F(ModelApiTest, OpeningAModelFileAndFailingToOpenOne)
{
    test_support::TemporaryFolder folder;
    const std::string good = "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
                             "#1= IFCPROJECT('x',$,'P',$,$,$,$,$,$);\n"
                             "#2= IFCSITE('y',$,'S',$,$,$,$,$,.ELEMENT.,$,$,$,$,$);\n"
                             "#3= IFCRELAGGREGATES('z',$,$,$,#1,(#2));\n"
                             "ENDSEC;\nEND-ISO-10303-21;\n";
    auto good_path = folder.write("models/Hala Łódź.ifc", good);
    auto bad_path = folder.write("broken.ifc", good.substr(0, good.find("#3=") + 10));

    g_model_loads = 0;
    auto result = m_viewer.open_model(good_path.string());
    ASSERT_TRUE(result) << result.message();
    // The model_load handler runs inside open_model, with no process_events needed, unlike those
    // for selection and hover.
    EXPECT_EQ(g_model_loads, 1);
    EXPECT_EQ(viewer_api_get_all_objects_id(nullptr), 1u);
    EXPECT_EQ(win::utf16_to_utf8(viewer_api_get_loaded_ifc_path(nullptr)), good_path.string());
    EXPECT_FALSE(viewer_api_file_was_added(nullptr));

    // A cut file, a missing one and a folder. After each failure the two objects, the path and the
    // load count are still those of the good file, so the open model stays in use.
    for (std::string path : {bad_path.string(), (folder.path() / "missing.ifc").string(), folder.path().string()}) {
        SCOPED_TRACE(path);
        result = m_viewer.open_model(path);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message().empty());
        EXPECT_EQ(g_model_loads, 1);
        EXPECT_EQ(viewer_api_get_all_objects(nullptr, nullptr, 0), 2u);
        EXPECT_EQ(win::utf16_to_utf8(viewer_api_get_loaded_ifc_path(nullptr)), good_path.string());
    }
    EXPECT_EQ(m_viewer.open_model(bad_path.string()).line, 8u);
}

TEST(ModelApiWithoutModelTest, QueriesAnswerNothing)
{
    // No model is opened, yet the exports find this viewer although they are given a null pointer.
    Viewer viewer;
    EXPECT_EQ(viewer_api_get_all_objects_id(nullptr), 0u);
    EXPECT_EQ(viewer_api_get_all_objects(nullptr, nullptr, 0), 0u);
    EXPECT_EQ(viewer_api_get_loaded_ifc_path(nullptr), nullptr);
    std::uint8_t pixels[3 * 4] = {};
    EXPECT_FALSE(viewer_api_render_screenshot(nullptr, 2, 2, pixels));
    ObjectId id = 1;
    ObjectInfo info{};
    viewer_api_get_object_info(nullptr, &id, &info, 1);
    EXPECT_EQ(info.status, 0);
    viewer_api_select(nullptr, 1, true);
    EXPECT_EQ(viewer.process_events(), 0);
    // Each of the six calls above is logged, even without a model to answer from.
    EXPECT_EQ(viewer.calls().calls().size(), 6u);
}


TEST_F(ModelApiTest, ArgumentsAreFormattedOnlyWhileTheLogRecords)
{
    // Counts how often the argument text is built. The log gets the lambda rather than finished
    // strings, so switching it off saves that work.
    int formatted = 0;
    auto args = [&] {
        ++formatted;
        return exports::Args{"7"};
    };
    m_viewer.calls().set_recording(false);
    // record also hands out the viewer, which is needed whether or not the log is on; get_childs
    // below still answers 3.
    EXPECT_NE(exports::record(nullptr, "probe", args).viewer, nullptr);
    EXPECT_EQ(viewer_api_get_childs(nullptr, kStorey, nullptr, 0), 3u);
    EXPECT_EQ(formatted, 0);
    EXPECT_TRUE(m_viewer.calls().calls().empty());

    m_viewer.calls().set_recording(true);
    exports::record(nullptr, "probe", args);
    EXPECT_EQ(formatted, 1);
    ASSERT_EQ(m_viewer.calls().calls().size(), 1u);
    EXPECT_EQ(m_viewer.calls().calls()[0].to_string(), "probe(7)");
}

// Ids far apart, as a real file's instance numbers can be, beside dense ones: each is found,
// whether it came before or after the dense ones, and an id not added is not.
TEST(ModelLookupTest, DenseAndSparseIdsAreFoundAndUnknownOnesAreNot)
{
    // The first id is beyond 32 bits, as is the root. Each becomes the child of the one before:
    // 5,000,000,000 holds 10,000,000,000, which holds 600,000, which holds 300,000.
    const std::vector<ObjectId> far{10'000'000'000ull, 600'000, 300'000};
    Model model;
    model.add_root(5'000'000'000ull);
    ObjectId parent = model.root_id();
    for (ObjectId id : far)
        parent = model.add_object(id, parent, "IfcBuildingStorey").id;
    // Enough dense ids that 300,000 and 600,000 come within the direct table's reach afterwards.
    for (ObjectId id = 1; id <= 100'000; ++id)
        model.add_object(id, far.back(), "IfcBeam");
    model.add_object(600'001, far.back(), "IfcPlate");

    EXPECT_EQ(model.size(), 100'005u);
    for (ObjectId id : {5'000'000'000ull, 10'000'000'000ull, 600'000ull, 300'000ull, 1ull, 99'999ull, 100'000ull,
                        600'001ull}) {
        SCOPED_TRACE(id);
        const ModelObject* object = model.find(id);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->id, id);
    }
    EXPECT_EQ(model.find(300'000)->parent, 600'000u);
    EXPECT_EQ(model.find(12)->parent, 300'000u);
    // Apart from 0 these are direct neighbours of ids that exist, so a lookup that is off by one
    // would be caught.
    for (ObjectId id : {0ull, 100'001ull, 299'999ull, 600'002ull, 10'000'000'001ull})
        EXPECT_EQ(model.find(id), nullptr) << id;
    // Objects keep their addresses while others are added.
    const ModelObject* first = model.find(1);
    model.add_object(700'000, far.back(), "IfcBeam");
    EXPECT_EQ(model.find(1), first);
    EXPECT_EQ(model.count_of_type("IfcBeam"), 100'001u);
    // The start object counts itself and the root above it is left out: three storeys, 100,001
    // beams and the plate.
    EXPECT_EQ(model.subtree(10'000'000'000ull).size(), 100'005u);
}

}
