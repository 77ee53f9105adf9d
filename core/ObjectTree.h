#pragma once
// The parent-child tree of every object of the host's model, with a breadth-first walk.

#include "host/ViewerApi.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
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
        nodes[rootId].id = rootId;
        std::vector<std::uint64_t> work{rootId};
        std::vector<std::uint64_t> children;
        while (!work.empty()) {
            std::uint64_t id = work.back();
            work.pop_back();
            Node* parent = &nodes[id];
            std::uint32_t count = viewer::get_childs(handle, id, nullptr, 0);
            if (count == 0)
                continue;
            children.assign(count, 0);
            count = std::min<std::uint32_t>(viewer::get_childs(handle, id, children.data(), count), count);
            Node* previous = nullptr;
            for (std::uint32_t i = 0; i < count; ++i) {
                auto [it, inserted] = nodes.try_emplace(children[i]);
                if (!inserted)
                    continue;
                Node* child = &it->second;
                child->id = children[i];
                child->parent = parent;
                if (parent->firstChild == nullptr)
                    parent->firstChild = child;
                if (previous != nullptr)
                    previous->nextSibling = child;
                previous = child;
                work.push_back(children[i]);
            }
        }
    }

    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // The node of the object, or null.
    Node* find(std::uint64_t id)
    {
        auto it = nodes.find(id);
        return it == nodes.end() ? nullptr : &it->second;
    }

    std::map<std::uint64_t, Node> nodes;
    std::uint64_t rootId{0};
};

}
