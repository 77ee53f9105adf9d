#pragma once
// The parent-child tree of every object of the host's model, with a breadth-first walk.

#include "core/FlatHashMap.h"
#include "host/ViewerApi.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace cpp {

template <typename ObjData>
class ObjectTree {
public:
    struct Node {
        std::uint64_t id{0};
        Node* parent{nullptr};
        Node* firstChild{nullptr};
        Node* nextSibling{nullptr};
        ObjData data{};
    };

    // Walks a subtree level by level, siblings in the host's order. The node being visited is
    // front(); the user calls next(), saying whether to descend into the front node's children.
    class BFS_iterator {
    public:
        void begin(Node* startNode)
        {
            queue.clear();
            start = startNode;
            if (startNode != nullptr)
                queue.push_back(startNode);
        }
        bool done() const { return queue.empty(); }
        Node* front() const { return queue.front(); }
        void next(bool descend = true)
        {
            Node* node = queue.front();
            if (descend && node->firstChild != nullptr)
                queue.push_back(node->firstChild);
            // The start node's own siblings are not part of the walk.
            if (node == start || node->nextSibling == nullptr)
                queue.pop_front();
            else
                queue.front() = node->nextSibling;
        }

        Node* start{nullptr};
        std::deque<Node*> queue;
    };

    // Builds the tree of the whole model. An object listed under two parents stays under the one
    // whose children were fetched first.
    explicit ObjectTree(void* handle)
    {
        rootId = viewer::get_all_objects_id(handle);
        // Linked by index while the model is walked, then laid out in one vector whose nodes
        // never move.
        std::vector<Links> links{{rootId, kNone, kNone, kNone}};
        index.insert(rootId, 0);
        std::vector<std::uint32_t> work{0};
        std::vector<std::uint64_t> children;
        while (!work.empty()) {
            std::uint32_t parent = work.back();
            work.pop_back();
            std::uint64_t id = links[parent].id;
            std::uint32_t count = viewer::get_childs(handle, id, nullptr, 0);
            if (count == 0)
                continue;
            children.assign(count, 0);
            count = std::min<std::uint32_t>(viewer::get_childs(handle, id, children.data(), count), count);
            std::uint32_t previous = kNone;
            for (std::uint32_t i = 0; i < count; ++i) {
                auto self = static_cast<std::uint32_t>(links.size());
                if (!index.insert(children[i], self).second)
                    continue;
                links.push_back({children[i], parent, kNone, kNone});
                if (links[parent].firstChild == kNone)
                    links[parent].firstChild = self;
                if (previous != kNone)
                    links[previous].nextSibling = self;
                previous = self;
                work.push_back(self);
            }
        }

        nodes.resize(links.size());
        auto at = [&](std::uint32_t i) { return i == kNone ? nullptr : &nodes[i]; };
        for (std::size_t i = 0; i < links.size(); ++i) {
            nodes[i].id = links[i].id;
            nodes[i].parent = at(links[i].parent);
            nodes[i].firstChild = at(links[i].firstChild);
            nodes[i].nextSibling = at(links[i].nextSibling);
        }
    }

    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // The node of the object, or null.
    Node* find(std::uint64_t id)
    {
        const std::uint32_t* i = index.find(id);
        return i != nullptr ? &nodes[*i] : nullptr;
    }

    // Every object's node, the root's first; they point to each other.
    std::vector<Node> nodes;
    // The position in `nodes` of each object's node.
    utils::FlatHashMap<std::uint64_t, std::uint32_t> index;
    std::uint64_t rootId{0};

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Links {
        std::uint64_t id;
        std::uint32_t parent;
        std::uint32_t firstChild;
        std::uint32_t nextSibling;
    };
};

}
