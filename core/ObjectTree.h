#pragma once
// The parent-child tree of every object of the host's model, with a breadth-first walk.

#include "core/IdIndex.h"
#include "host/ViewerApi.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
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
        link(handle, {});
    }

    // Builds the same tree while walking the host's list of every object in its order: `visit(id)`
    // is called for each listed object just before its children are asked for, so that a caller
    // reading the object then finds the host with the object at hand, and the host is asked for
    // each object's children once.
    template <typename Visit>
    ObjectTree(void* handle, const std::vector<std::uint64_t>& objects, Visit visit)
    {
        rootId = viewer::get_all_objects_id(handle);
        Listed listed;
        if (!objects.empty()) {
            auto [first, last] = std::minmax_element(objects.begin(), objects.end());
            index.cover(*first, *last, objects.size());
        }
        index.reserve(objects.size() + 1);
        listed.ranges.reserve(objects.size());
        listed.children.reserve(objects.size());
        for (std::uint64_t id : objects) {
            visit(id);
            if (!index.insert(id, static_cast<std::uint32_t>(nodes.size())).second)
                continue;
            nodes.emplace_back().id = id;
            auto offset = static_cast<std::uint32_t>(listed.children.size());
            std::uint32_t count = viewer::get_childs(handle, id, nullptr, 0);
            if (count != 0) {
                listed.children.resize(offset + count);
                count = std::min<std::uint32_t>(viewer::get_childs(handle, id, listed.children.data() + offset, count), count);
                listed.children.resize(offset + count);
            }
            listed.ranges.push_back({offset, count});
        }
        // A listed object outside the root's subtree has no node in the tree: then the tree is
        // built as the other constructor builds it.
        if (!link(handle, listed)) {
            nodes.clear();
            index = {};
            link(handle, {});
        }
    }

    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // The node of the object, or null.
    Node* find(std::uint64_t id)
    {
        const std::uint32_t* at = index.find(id);
        return at != nullptr ? &nodes[*at] : nullptr;
    }

    // Every object's node. They never move, and point to each other.
    std::deque<Node> nodes;
    // The position of each object's node in `nodes`.
    utils::IdIndex index;
    std::uint64_t rootId{0};

private:
    // The children of the first nodes, as the host listed them: ranges[i] of node i in `children`.
    struct Listed {
        std::vector<std::uint64_t> children;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    };

    // Links the nodes from the root down, depth first as a stack takes them: a child is linked
    // under the first parent it is met under, in the host's order. The children of nodes made
    // before come from `listed`, the others' from the host. False when a node made before is
    // left outside the root's subtree.
    bool link(void* handle, const Listed& listed)
    {
        auto [rootAt, rootAdded] = index.insert(rootId, static_cast<std::uint32_t>(nodes.size()));
        if (rootAdded)
            nodes.emplace_back().id = rootId;
        const std::uint32_t root = *rootAt;
        std::size_t linked = 1;
        std::vector<std::uint32_t> work{root};
        std::vector<std::uint64_t> asked;
        while (!work.empty()) {
            std::uint32_t at = work.back();
            work.pop_back();
            Node* parent = &nodes[at];
            const std::uint64_t* children = nullptr;
            std::uint32_t count = 0;
            if (at < listed.ranges.size()) {
                children = listed.children.data() + listed.ranges[at].first;
                count = listed.ranges[at].second;
            } else if ((count = viewer::get_childs(handle, parent->id, nullptr, 0)) != 0) {
                asked.resize(count);
                count = std::min<std::uint32_t>(viewer::get_childs(handle, parent->id, asked.data(), count), count);
                children = asked.data();
            }
            Node* previous = nullptr;
            // The host lists a parent's first child right after the parent, and a leaf's next
            // sibling right after the leaf: a node found at the place guessed so needs no look-up.
            std::uint32_t guess = at + 1;
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint32_t childAt = guess;
                bool added = false;
                if (guess >= nodes.size() || nodes[guess].id != children[i]) {
                    auto [found, isNew] = index.insert(children[i], static_cast<std::uint32_t>(nodes.size()));
                    childAt = *found;
                    added = isNew;
                    if (added)
                        nodes.emplace_back().id = children[i];
                }
                guess = childAt + 1;
                Node* child = &nodes[childAt];
                if (!added && (childAt == root || child->parent != nullptr))
                    continue;
                ++linked;
                child->parent = parent;
                if (parent->firstChild == nullptr)
                    parent->firstChild = child;
                if (previous != nullptr)
                    previous->nextSibling = child;
                previous = child;
                work.push_back(childAt);
            }
        }
        return linked == nodes.size();
    }
};

}
