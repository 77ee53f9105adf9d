// The viewer's model, view and events.

#include "platform/viewer/IfcReader.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"

#include <algorithm>
#include <utility>

namespace talmera {

namespace {

// An event handler that keeps changing the selection would otherwise never let go.
constexpr int kMaxEventsPerRound = 10000;

// Takes a copy, so sorting for the comparison leaves the order of the caller's list alone.
std::vector<ObjectId> sorted(std::vector<ObjectId> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

}

ObjectId Viewer::all_objects_id() const { return m_model != nullptr ? m_model->root_id() : 0; }

IfcReadResult Viewer::open_model(const std::string& path)
{
    // The file is read into a separate model; the loaded one stays in place until the read has
    // succeeded.
    auto model = std::make_unique<Model>();
    IfcReadResult result = IfcReader::read_file(path, *model);
    if (result) {
        // The project is told first, because install_model ends by running plug-in callbacks,
        // which may ask about the loaded file.
        m_project.model_opened(path);
        install_model(std::move(model), result.warnings);
    }
    return result;
}

void Viewer::open_model(std::unique_ptr<Model> model, std::u16string path)
{
    m_project.model_opened(win::utf16_to_utf8(path));
    install_model(std::move(model));
}

void Viewer::install_model(std::unique_ptr<Model> model, std::vector<IfcReadWarning> warnings)
{
    m_model = std::move(model);
    m_model_warnings = std::move(warnings);
    // Ids reported for the previous model mean nothing in the new one, so the next selection event
    // is compared with an empty list.
    m_reported_selection.clear();
    m_view.set_default_direction();
    if (m_model != nullptr)
        m_view.zoom_to(m_model->bounds(m_model->root_id()));
    // Comes last, so that the callbacks find the new model, its warnings and the view already
    // zoomed to its bounds.
    fire(HostEvent::model_load);
}

bool Viewer::item_command(const std::u16string& item, const std::u16string& action)
{
    static const std::u16string kKnown[] = {u"btn_clear_all_offsets", u"btn_storey_reset", u"btn_perspective",
                                            u"btn_view_default",      u"btn_reset",        u"btn_oblique",
                                            u"btn_view_front",        u"btn_view_back"};
    // A known item without a branch below, such as btn_perspective, still answers true although
    // the view stays as it is.
    if (action != u"click" || std::find(std::begin(kKnown), std::end(kKnown), item) == std::end(kKnown))
        return false;
    // The offsets, storeys and projection kinds have no counterpart here: the picture is always
    // a parallel projection of the whole model.
    if (item == u"btn_view_default")
        m_view.set_default_direction();
    else if (item == u"btn_view_front")
        m_view.set_direction({0, 1, 0}, {0, 0, 1});
    else if (item == u"btn_view_back")
        m_view.set_direction({0, -1, 0}, {0, 0, 1});
    else if (item == u"btn_reset" && m_model != nullptr)
        m_view.zoom_to(m_model->bounds(m_model->root_id()));
    return true;
}

void Viewer::user_select(const std::vector<ObjectId>& ids)
{
    if (m_model == nullptr)
        return;
    m_model->replace_selection(ids);
    selection_changed(true);
}

void Viewer::user_hover(ObjectId id)
{
    if (m_model == nullptr)
        return;
    // An id the model does not hold is treated as 0, which also empties the highlight.
    if (m_model->find(id) == nullptr)
        id = 0;
    m_model->set_hovered(id);
    m_model->set_hover_highlight(id != 0 ? std::vector<ObjectId>{id} : std::vector<ObjectId>{});
    post_event([this] { fire(HostEvent::hover); });
}

void Viewer::selection_changed(bool by_user)
{
    // The flag sticks until delivery: when a plug-in's change queued the event and the user
    // selects before it goes out, the single event counts as the user's.
    m_selection_event_by_user = m_selection_event_by_user || by_user;
    if (m_selection_event_queued)
        return;
    m_selection_event_queued = true;
    post_event([this] {
        // Both flags are reset before the callbacks run, so a selection change made inside one
        // queues a new event instead of being lost.
        m_selection_event_queued = false;
        bool by_user = std::exchange(m_selection_event_by_user, false);
        // The selection is read at delivery, so several changes made since queueing are reported
        // once. Sorting makes {7, 3} equal to {3, 7}: order alone is no change.
        std::vector<ObjectId> now = sorted(m_model != nullptr ? m_model->selection() : std::vector<ObjectId>{});
        // A selection that was changed and changed back is no change.
        if (!by_user && now == m_reported_selection)
            return;
        m_reported_selection = std::move(now);
        fire(HostEvent::selection_change);
    });
}

void Viewer::post_event(std::function<void()> event) { m_events.push_back(std::move(event)); }

int Viewer::process_events()
{
    int delivered = 0;
    // Events beyond the limit stay in the queue for the next call.
    while (!m_events.empty() && delivered < kMaxEventsPerRound) {
        // Taken off the queue before it runs, so a nested process_events call does not deliver the
        // same event again.
        std::function<void()> event = std::move(m_events.front());
        m_events.pop_front();
        event();
        ++delivered;
    }
    return delivered;
}

void Viewer::fire(HostEvent event)
{
    for (auto& plugin : m_plugins)
        plugin->fire(event);
}

}
