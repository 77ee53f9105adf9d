// The plug-in's wrappers reach the host stand-in's model: the records keep their layouts and the
// values pass the boundary unchanged both ways.

#include "host/ViewerApi.h"
#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HostModelBoundaryTest : public testing::Test {
protected:
    void SetUp() override
    {
        load_viewer_functions();
        auto model = std::make_unique<talmera::Model>();
        model->add_root(5);
        auto& unit = model->add_object(6, 5, "IfcElementAssembly", u"C-1");
        unit.add_property_set(u"Tekla Assembly").add_real(u"Assembly/Cast unit weight", 21600.5, "kg");
        model->add_object(7, 6, "IfcSlab").geometry = talmera::Box({0, 0, 0}, {18000, 2400, 800});
        m_viewer.open_model(std::move(model), u"/models/hall.ifc");
    }

    talmera::Viewer m_viewer;
};

TEST_F(HostModelBoundaryTest, RecordsCrossTheBoundaryWithTheirValues)
{
    void* h = nullptr;
    ASSERT_EQ(viewer::get_all_objects_id(h), 5u);
    EXPECT_EQ(viewer::get_selected_id(h), talmera::Viewer::kSelectionId);
    EXPECT_EQ(std::u16string(viewer::get_loaded_ifc_path(h)), u"/models/hall.ifc");

    viewer::ObjectId id = 7;
    viewer::ObjectInfo info{};
    viewer::get_object_info(h, &id, &info, 1);
    EXPECT_EQ(info.status, 1);
    EXPECT_STREQ(info.typeName, "IfcSlab");
    EXPECT_EQ(info.parentId, 6u);

    viewer::PropertySetData rows[2] = {};
    // One property set with one value gives two rows: the set's own row first, then the value.
    ASSERT_EQ(viewer::get_object_properties(h, 6, 0, rows, 2), 2u);
    EXPECT_EQ(rows[0].kind, viewer::PropertySetRow);
    EXPECT_EQ(std::u16string(rows[0].name), u"Tekla Assembly");
    EXPECT_EQ(rows[1].valueType, viewer::RealValue);
    EXPECT_EQ(rows[1].number, 21600.5);
    EXPECT_STREQ(rows[1].unit, "kg");

    viewer::Bounds bounds{};
    // Object 6 has no box of its own; the 18000 and 800 expected here come from its child 7.
    viewer::get_bounds(h, 6, &bounds);
    EXPECT_EQ(bounds.max.x, 18000.0);
    EXPECT_EQ(bounds.max.z, 800.0);

    viewer::set_object_color(h, 6, viewer::Color{10, 20, 30, 255}, true);
    // The colour was set on 6 but is read from 7, so the last argument must have carried it to the
    // child.
    talmera::Color shown = m_viewer.model()->find(7)->shown_color();
    EXPECT_EQ(shown.red, 10);
    EXPECT_EQ(shown.blue, 30);
    viewer::set_object_visible(h, 6, viewer::Transparent, true);
    // Visibility was set on 6 and reaches 7, while this call names 7 alone: its flag becomes 0 and
    // that of 6 stays 1.
    viewer::set_object_active(h, 7, false, true);
    viewer::ObjectId ids[2] = {6, 7};
    viewer::ObjectState states[2] = {};
    viewer::get_object_state(h, ids, states, 2);
    EXPECT_EQ(states[1].visibility, viewer::Transparent);
    EXPECT_EQ(states[0].flag, 1);
    EXPECT_EQ(states[1].flag, 0);

    viewer::select_many(h, ids, 2, 2);
    viewer::ObjectId selected[2] = {};
    EXPECT_EQ(viewer::get_selected(h, selected, 2), 2u);
    EXPECT_EQ(selected[1], 7u);

    m_viewer.user_hover(7);
    viewer::HoveredPos hovered{};
    viewer::get_hovered_pos(h, &hovered);
    EXPECT_EQ(hovered.id, 7u);

    viewer::Camera camera{};
    camera.direction = {0, 0, -1};
    camera.up = {0, 1, 0};
    camera.factor = 2.5;
    camera.mode = 3;
    viewer::set_direction_camera(h, &camera);
    // A fresh zeroed record, so the values checked can only come from the host.
    viewer::Camera read{};
    viewer::get_direction_camera(h, &read);
    EXPECT_EQ(read.direction.z, -1.0);
    EXPECT_EQ(read.factor, 2.5);
    EXPECT_EQ(read.mode, 3);

    // Three bytes for each of 8 x 8 pixels, 192 in all.
    std::vector<std::uint8_t> pixels(8 * 8 * 3, 0);
    EXPECT_TRUE(viewer::render_screenshot(h, 8, 8, pixels.data()));
    EXPECT_TRUE(viewer::item_command(h, u"btn_view_default", u"click"));
}

}
