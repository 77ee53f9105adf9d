// The host API on the model: objects and their properties, selection, hover, visibility,
// colours, the camera and screenshots, and the loaded file. Every call is recorded; without a
// viewer or a model the queries answer zero and the changes do nothing.

#include "platform/viewer/ExportSupport.h"
#include "platform/viewer/ScreenshotRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace talmera;
using namespace talmera::exports;

namespace {

// Null both without a viewer and without a loaded model, so callers need a single check. A
// non-null result also means that call.viewer is set.
Model* model_of(const Call& call) { return call.viewer != nullptr ? call.viewer->model() : nullptr; }

// Addresses differ from run to run, so the record keeps only whether a buffer was given.
std::string pointer_arg(const void* pointer) { return pointer != nullptr ? "buffer" : "null"; }

std::string ids_arg(const ObjectId* ids, std::uint64_t count)
{
    if (ids == nullptr)
        return "null";
    // Ids 4 and 9 become "[4, 9]". A count of 0 with a valid pointer becomes "[]", which keeps it
    // apart from "null".
    std::string text = "[";
    for (std::uint64_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    return text + "]";
}

std::string color_arg(Color color)
{
    return "rgba(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) +
           "," + std::to_string(color.alpha) + ")";
}

// A null pointer gives an empty list whatever the count says, so count is never used to read from
// null.
std::vector<ObjectId> id_list(const ObjectId* ids, std::uint64_t count)
{
    return ids != nullptr ? std::vector<ObjectId>(ids, ids + count) : std::vector<ObjectId>();
}

// The list-query pattern: the number of entries always, and at most capacity of them copied
// when there is a buffer.
std::uint32_t answer_list(const std::vector<ObjectId>& list, ObjectId* buffer, std::uint32_t capacity)
{
    // With 5 entries and a capacity of 3, three are copied and the answer is still 5, which tells
    // the caller that its buffer was too short. A null buffer makes the call a pure count query.
    if (buffer != nullptr)
        std::copy_n(list.begin(), std::min<std::size_t>(capacity, list.size()), buffer);
    return static_cast<std::uint32_t>(list.size());
}

// Calls use(model, target) for each object the id stands for: the id itself, or the selected
// objects for kSelectionId. An id the model does not hold is passed on too: the model's own
// calls pass over it.
template <typename Use>
void for_targets(const Call& call, ObjectId id, Use use)
{
    Model* model = model_of(call);
    if (model == nullptr)
        return;
    if (id == Viewer::kSelectionId) {
        // Walks a copy of the selection, so the loop stays valid even if use changes the selection
        // itself.
        for (ObjectId target : std::vector<ObjectId>(model->selection()))
            use(*model, target);
    } else {
        use(*model, id);
    }
}

// Applies a change to what the id stands for; the root's subtree is every object.
template <typename Change>
void change_objects(const Call& call, ObjectId id, Change change)
{
    for_targets(call, id, change);
}

// Joins the bounds of the targets into one box. Without a model, or with nothing selected for
// kSelectionId, nothing is added and the box is returned as constructed.
Box bounds_of(const Call& call, ObjectId id)
{
    Box box;
    for_targets(call, id, [&](Model& model, ObjectId target) { box.add(model.bounds(target)); });
    return box;
}

}

HOST_API std::uint32_t viewer_api_get_all_objects(void* h, ObjectId* ids, std::uint32_t capacity)
{
    Call call = record(h, "get_all_objects", [&] { return Args{pointer_arg(ids), number_arg(capacity)}; });
    Model* model = model_of(call);
    return model != nullptr ? answer_list(model->all_ids(), ids, capacity) : 0;
}

HOST_API std::uint32_t viewer_api_get_childs(void* h, ObjectId id, ObjectId* ids, std::uint32_t capacity)
{
    Call call = record(h, "get_childs", [&] { return Args{number_arg(id), pointer_arg(ids), number_arg(capacity)}; });
    Model* model = model_of(call);
    // Only the object's own children are listed; for deeper levels the plug-in has to ask again
    // with each child's id.
    const ModelObject* object = model != nullptr ? model->find(id) : nullptr;
    return object != nullptr ? answer_list(object->children, ids, capacity) : 0;
}

HOST_API std::uint32_t viewer_api_get_selected(void* h, ObjectId* ids, std::uint32_t capacity)
{
    Call call = record(h, "get_selected", [&] { return Args{pointer_arg(ids), number_arg(capacity)}; });
    Model* model = model_of(call);
    return model != nullptr ? answer_list(model->selection(), ids, capacity) : 0;
}

HOST_API void viewer_api_get_object_info(void* h, const ObjectId* id, ObjectInfo* info, int flag)
{
    Call call = record(h, "get_object_info", [&] {
        return Args{id != nullptr ? number_arg(*id) : "null", number_arg(flag)};
    });
    if (info == nullptr)
        return;
    // Cleared before the lookup, so a null id, an unknown id or a missing model leaves status at
    // 0. The plug-in tells a found object by status 1.
    std::memset(info, 0, sizeof *info);
    Model* model = model_of(call);
    const ModelObject* object = model != nullptr && id != nullptr ? model->find(*id) : nullptr;
    if (object == nullptr)
        return;
    info->status = 1;
    // Points into the model's own string and is not a copy, so it must not be used once the object
    // is gone, for instance after another model has been loaded.
    info->type_name = object->type_name.c_str();
    info->parent_id = object->parent;
}

HOST_API std::uint32_t viewer_api_get_object_properties(void* h, ObjectId id, int flag, PropertySetData* rows,
                                                        std::uint32_t capacity)
{
    Call call = record(h, "get_object_properties", [&] {
        return Args{number_arg(id), number_arg(flag), pointer_arg(rows), number_arg(capacity)};
    });
    Model* model = model_of(call);
    const ModelObject* object = model != nullptr ? model->find(id) : nullptr;
    if (object == nullptr)
        return 0;
    // For an object with 5 rows, a null buffer answers 5, a capacity of 3 fills three rows and
    // answers 3, and a capacity of 8 fills five and answers 5.
    std::uint32_t count = 0;
    // Rows past the capacity are counted but not stored, so one pass serves both the count query
    // and the filling, and no write goes beyond the buffer.
    auto emit = [&](const PropertySetData& row) {
        if (rows != nullptr && count < capacity)
            rows[count] = row;
        ++count;
    };
    // Sets and properties go out as one flat list: a kind 1 row opens a set, and the kind 0 rows
    // after it are its properties. Two sets with 2 and 1 properties give 3 + 2 = 5 rows.
    for (const PropertySet& set : object->property_sets) {
        PropertySetData header{};
        header.kind = 1;
        header.name = model->spelled(set.name);
        // For a set marked this way only the property rows go out; they follow the rows before
        // them with no kind 1 row in between.
        if (!set.listed_without_start)
            emit(header);
        for (const Property& property : set.properties) {
            PropertySetData row{};
            row.kind = 0;
            row.name = model->spelled(property.name);
            row.value_type = static_cast<std::int32_t>(property.type);
            // Text is null unless the property is of type text, so a reader must look at
            // value_type first. The pointer leads into the model's string and lives no longer than
            // the property does.
            row.text = property.type == PropertyType::text ? property.text.c_str() : nullptr;
            row.number = property.number;
            // A missing unit is reported as null and not as an empty string, so the plug-in has
            // only the pointer to test.
            row.unit = property.unit.empty() ? nullptr : property.unit.c_str();
            emit(row);
        }
    }
    // With a buffer the answer is the number of rows filled: a full buffer tells the plug-in to
    // ask again for the whole number.
    return rows != nullptr ? std::min(count, capacity) : count;
}

HOST_API bool viewer_api_get_bounds(void* h, ObjectId id, Bounds* bounds)
{
    Call call = record(h, "get_bounds", [&] { return Args{number_arg(id)}; });
    Box box = bounds_of(call, id);
    // Written even when no object contributed to the box; the return value tells the caller
    // whether the numbers mean anything.
    if (bounds != nullptr)
        *bounds = box.to_bounds();
    return bounds != nullptr && !box.empty();
}

HOST_API void viewer_api_select(void* h, ObjectId id, bool selected)
{
    Call call = record(h, "select", [&] { return Args{number_arg(id), bool_arg(selected)}; });
    Model* model = model_of(call);
    if (model == nullptr)
        return;
    bool changed = false;
    // The root stands for the whole model, so unselecting it, like unselecting the selection id,
    // clears everything in one step. Other ids go to unselect.
    if (!selected && (id == Viewer::kSelectionId || id == model->root_id()))
        changed = model->clear_selection();
    else if (selected)
        changed = model->select(id);
    else
        changed = model->unselect(id);
    // The event is queued only when the model reports a change, and it reaches the plug-ins from
    // process_events, not inside this call. Since it is not marked as the user's, a change undone
    // before delivery is not reported.
    if (changed)
        call.viewer->selection_changed();
}

HOST_API void viewer_api_select_many(void* h, const ObjectId* ids, std::uint64_t count, int mode)
{
    Call call = record(h, "select_many", [&] {
        return Args{ids_arg(ids, count), number_arg(count), number_arg(mode)};
    });
    Model* model = model_of(call);
    if (model == nullptr)
        return;
    std::vector<ObjectId> list = id_list(ids, count);
    bool changed = false;
    // Mode 0 replaces the selection and mode 2 adds to it. With other values the call is recorded
    // but the selection stays as it is.
    if (mode == 0) {
        changed = model->replace_selection(list);
    } else if (mode == 2) {
        // select stands to the left of ||, so it runs for each id. With changed first,
        // short-circuiting would skip the remaining ids after the first one that changed
        // something.
        for (ObjectId id : list)
            changed = model->select(id) || changed;
    }
    if (changed)
        call.viewer->selection_changed();
}

HOST_API void viewer_api_invalidate(void* h)
{
    Call call = record(h, "invalidate");
    if (call.viewer != nullptr)
        call.viewer->view().invalidate();
}

HOST_API void viewer_api_get_object_state(void* h, const ObjectId* ids, ObjectState* states, std::uint64_t count)
{
    Call call = record(h, "get_object_state", [&] { return Args{ids_arg(ids, count), number_arg(count)}; });
    if (ids == nullptr || states == nullptr)
        return;
    Model* model = model_of(call);
    // Each entry is written, with zeros for an id the model does not hold, so states[i] always
    // answers for ids[i], even without a model.
    for (std::uint64_t i = 0; i < count; ++i) {
        ObjectState state{};
        if (const ModelObject* object = model != nullptr ? model->find(ids[i]) : nullptr) {
            state.visibility = static_cast<std::int32_t>(object->visibility);
            state.flag = object->active ? 1 : 0;
        }
        std::memcpy(&states[i], &state, sizeof state);
    }
}

HOST_API bool viewer_api_is_visible(void* h, ObjectId id)
{
    Call call = record(h, "is_visible", [&] { return Args{number_arg(id)}; });
    Model* model = model_of(call);
    const ModelObject* object = model != nullptr ? model->find(id) : nullptr;
    // A transparent object counts as visible; an unknown id does not.
    return object != nullptr && object->visibility != Visibility::hidden;
}

HOST_API void viewer_api_get_hovered_pos(void* h, HoveredPos* position)
{
    Call call = record(h, "get_hovered_pos");
    if (position == nullptr)
        return;
    // Only the id is filled in below; the other fields stay zero.
    std::memset(position, 0, sizeof *position);
    if (Model* model = model_of(call))
        position->id = model->hovered();
}

HOST_API void viewer_api_set_hover_objects(void* h, const ObjectId* ids, std::uint64_t count)
{
    Call call = record(h, "set_hover_objects", [&] { return Args{ids_arg(ids, count), number_arg(count)}; });
    // A null or empty list takes the highlight away, just as user_hover does when the pointer
    // rests on nothing. The hovered id itself is not changed, and no hover event is queued.
    if (Model* model = model_of(call))
        model->set_hover_highlight(id_list(ids, count));
}

HOST_API void viewer_api_set_object_visible(void* h, ObjectId id, Visibility visibility, bool flag)
{
    Call call = record(h, "set_object_visible", [&] {
        return Args{number_arg(id), number_arg(static_cast<std::int32_t>(visibility)), bool_arg(flag)};
    });
    // An enum passed in by a plug-in can hold a number outside the named states, so only these
    // three are let through to the model.
    if (visibility != Visibility::hidden && visibility != Visibility::visible && visibility != Visibility::transparent)
        return;
    change_objects(call, id, [&](Model& model, ObjectId target) { model.set_visibility(target, visibility); });
}

HOST_API void viewer_api_set_object_active(void* h, ObjectId id, bool active, bool flag)
{
    Call call = record(h, "set_object_active", [&] { return Args{number_arg(id), bool_arg(active), bool_arg(flag)}; });
    change_objects(call, id, [&](Model& model, ObjectId target) { model.set_active(target, active); });
}

HOST_API void viewer_api_set_object_color(void* h, ObjectId id, Color color, bool flag)
{
    Call call = record(h, "set_object_color", [&] { return Args{number_arg(id), color_arg(color), bool_arg(flag)}; });
    // Alpha 0 stands for the object's own colour.
    std::optional<Color> shown = color.alpha != 0 ? std::optional<Color>(color) : std::nullopt;
    // A colour of (200, 0, 0, 0) arrives here as nullopt, so its red is ignored and the effect is
    // that of set_object_default_color.
    change_objects(call, id, [&](Model& model, ObjectId target) { model.set_color(target, shown); });
}

HOST_API void viewer_api_set_object_default_color(void* h, ObjectId id, bool flag)
{
    Call call = record(h, "set_object_default_color", [&] { return Args{number_arg(id), bool_arg(flag)}; });
    change_objects(call, id, [&](Model& model, ObjectId target) { model.set_color(target, std::nullopt); });
}

HOST_API void viewer_api_zoom_to(void* h, ObjectId id)
{
    Call call = record(h, "zoom_to", [&] { return Args{number_arg(id)}; });
    // For kSelectionId the view is fitted to one box around the selected objects together, not to
    // each in turn.
    if (call.viewer != nullptr)
        call.viewer->view().zoom_to(bounds_of(call, id));
}

HOST_API void viewer_api_get_direction_camera(void* h, Camera* camera)
{
    Call call = record(h, "get_direction_camera");
    // Without a viewer the caller's camera is left as it was, so there is no sign in it that
    // nothing was answered.
    if (call.viewer != nullptr && camera != nullptr)
        *camera = call.viewer->view().camera();
}

HOST_API void viewer_api_set_direction_camera(void* h, const Camera* camera)
{
    Call call = record(h, "set_direction_camera");
    if (call.viewer != nullptr && camera != nullptr)
        call.viewer->view().set_camera(*camera);
}

HOST_API float viewer_api_get_draw_time(void* h)
{
    Call call = record(h, "get_draw_time");
    return call.viewer != nullptr ? call.viewer->view().draw_time() : 0.0f;
}

HOST_API bool viewer_api_item_command(void* h, const char16_t* item, const char16_t* action)
{
    Call call = record(h, "item_command", [&] { return Args{text_arg(item), text_arg(action)}; });
    // The null checks must come first: item_command takes std::u16string, and building one from a
    // null pointer is undefined.
    return call.viewer != nullptr && item != nullptr && action != nullptr && call.viewer->item_command(item, action);
}

HOST_API bool viewer_api_render_screenshot(void* h, std::uint32_t width, std::uint32_t height, std::uint8_t* pixels)
{
    Call call = record(h, "render_screenshot", [&] { return Args{number_arg(width), number_arg(height)}; });
    Model* model = model_of(call);
    // call.viewer needs no check of its own, because model_of gives a model only when there is a
    // viewer. The picture is taken with the view's present camera.
    return model != nullptr && ScreenshotRenderer::render(*model, call.viewer->view().camera(), width, height, pixels);
}

HOST_API const char16_t* viewer_api_get_loaded_ifc_path(void* h)
{
    Call call = record(h, "get_loaded_ifc_path");
    // The plug-in borrows the project's pointer and must not free it; without a viewer it gets
    // null.
    return call.viewer != nullptr ? call.viewer->project().loaded_path() : nullptr;
}

HOST_API bool viewer_api_file_was_added(void* h)
{
    Call call = record(h, "file_was_added");
    return call.viewer != nullptr && call.viewer->project().file_was_added();
}
