#pragma once
// What the nodes of one document share: the parsed tree, and the child lists of the nodes that
// were read by index, so that walking a list by index costs one step per child.

#include <pugixml.hpp>

#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace xmldom {

class DocumentData {
public:
    pugi::xml_document& document() { return m_document; }

    // The children of `node` in document order, built on the first call after a change.
    const std::vector<pugi::xml_node_struct*>& children(pugi::xml_node_struct* node);
    // To be called when the children of `node` change.
    void children_changed(pugi::xml_node_struct* node) { m_children.erase(node); }
    // To be called before `node` is removed with everything below it: a later node may be
    // given the memory of a removed one and must not find its list.
    void removing(pugi::xml_node_struct* node);
    // The children stepped over to build lists, by every document of the program: the work of
    // reading lists by index, a count that no load of the machine changes.
    static std::uint64_t child_steps() { return s_child_steps.load(std::memory_order_relaxed); }

private:
    inline static std::atomic<std::uint64_t> s_child_steps{0};

    pugi::xml_document m_document;
    std::unordered_map<pugi::xml_node_struct*, std::vector<pugi::xml_node_struct*>> m_children;
};

}
