/*
 * Builds a node's child list on first request and keeps it under the node's address until
 * children_changed or removing drops it.
 */
#include "platform/xmldom/DocumentData.h"

namespace xmldom {

const std::vector<pugi::xml_node_struct*>& DocumentData::children(pugi::xml_node_struct* node)
{
    // A childless node gets an empty list, so it is not walked again. The returned reference
    // survives later insertions into the map, but not the erasing of this node's entry.
    auto [it, added] = m_children.try_emplace(node);
    if (added) {
        for (pugi::xml_node child = pugi::xml_node(node).first_child(); child; child = child.next_sibling())
            it->second.push_back(child.internal_object());
        s_child_steps.fetch_add(it->second.size(), std::memory_order_relaxed);
    }
    return it->second;
}

void DocumentData::removing(pugi::xml_node_struct* node)
{
    if (m_children.empty())
        return;
    std::vector<pugi::xml_node> pending{pugi::xml_node(node)};
    while (!pending.empty()) {
        pugi::xml_node current = pending.back();
        pending.pop_back();
        m_children.erase(current.internal_object());
        for (pugi::xml_node child = current.first_child(); child; child = child.next_sibling())
            pending.push_back(child);
    }
}

}
