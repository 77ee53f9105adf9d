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
        Node* root = &nodes.emplace_back();
        root->id = rootId;
        index.insert(rootId, root);
        std::vector<Node*> work{root};
        std::vector<std::uint64_t> children;
        while (!work.empty()) {
            Node* parent = work.back();
            work.pop_back();
            std::uint32_t count = viewer::get_childs(handle, parent->id, nullptr, 0);
            if (count == 0)
                continue;
            children.resize(count);
            count = std::min<std::uint32_t>(viewer::get_childs(handle, parent->id, children.data(), count), count);
            Node* previous = nullptr;
            for (std::uint32_t i = 0; i < count; ++i) {
                auto [slot, added] = index.insert(children[i], nullptr);
                if (!added)
                    continue;
                Node* child = &nodes.emplace_back();
                *slot = child;
                child->id = children[i];
                child->parent = parent;
                if (parent->firstChild == nullptr)
                    parent->firstChild = child;
                if (previous != nullptr)
                    previous->nextSibling = child;
                previous = child;
                work.push_back(child);
            }
        }
    }

    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // The node of the object, or null.
    Node* find(std::uint64_t id)
    {
        Node** node = index.find(id);
        return node != nullptr ? *node : nullptr;
    }

    // Every object's node, the root's first. They never move, and point to each other.
    std::deque<Node> nodes;
    // Each object's node, by the object's id.
    utils::FlatHashMap<std::uint64_t, Node*> index;
    std::uint64_t rootId{0};
};

}
