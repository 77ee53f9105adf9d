/*
 * Keeps the docked sheets in creation order and queues a placement for each sheet that is created
 * or shown again, until take_placements empties the queue.
 */
#include "platform/viewer/TabSheets.h"

#include <algorithm>

namespace talmera {

std::uint32_t TabSheets::create(void* owner, std::u16string caption)
{
    auto sheet = std::make_unique<TabSheet>();
    sheet->id = m_next_id++;
    sheet->owner = owner;
    sheet->caption = std::move(caption);
    m_pending.push_back(sheet->id);
    // Sheets are held by pointer because a window handle is an address inside its sheet; growing
    // the vector must not move them.
    m_sheets.push_back(std::move(sheet));
    return m_sheets.back()->id;
}

TabSheet* TabSheets::sheet(std::uint32_t id)
{
    auto it = std::find_if(m_sheets.begin(), m_sheets.end(), [&](const auto& sheet) { return sheet->id == id; });
    return it != m_sheets.end() ? it->get() : nullptr;
}

void TabSheets::activate(std::uint32_t id)
{
    const TabSheet* target = sheet(id);
    if (target != nullptr && target->visible)
        m_active = id;
}

void TabSheets::show(std::uint32_t id, bool shown)
{
    TabSheet* target = sheet(id);
    if (target == nullptr || target->visible == shown)
        return;
    target->visible = shown;
    if (!shown && m_active == id)
        m_active = 0;
    // A sheet hidden and shown again before the queue is taken is still waiting in it, so it is
    // reported once.
    if (shown && std::find(m_pending.begin(), m_pending.end(), id) == m_pending.end())
        m_pending.push_back(id);
}

void TabSheets::set_client_size(int width, int height)
{
    m_client_width = width;
    m_client_height = height;
}

std::vector<TabSheetPlacement> TabSheets::take_placements()
{
    std::vector<TabSheetPlacement> placements;
    // Sheets are not removed, so the lookup finds each queued id.
    for (std::uint32_t id : m_pending)
        placements.push_back({id, sheet(id)->window(), m_client_width, m_client_height});
    m_pending.clear();
    return placements;
}

}
