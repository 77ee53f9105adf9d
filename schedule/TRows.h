#pragma once
// The plan's display rows, one per shown tree node, with their works; TRows is the vertical
// scroll range over them.

#include "common/Smp_Tree.h"
#include "schedule/TRange.h"
#include "schedule/TWork.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace KV {

class TRows;
struct TLinkPoint;

// Objects made in chunks that grow with their count, so that a plan of many rows allocates a few
// blocks instead of one per row and per work. Each keeps its address until Clear.
template <typename T>
class TChunkPool {
public:
    TChunkPool() = default;
    TChunkPool(const TChunkPool&) = delete;
    TChunkPool& operator=(const TChunkPool&) = delete;
    ~TChunkPool() { Clear(); }

    template <typename... Args>
    T* Make(Args&&... args)
    {
        if (m_chunks.empty() || m_used == m_chunks.back().Size) {
            std::size_t size = m_chunks.empty() ? 16 : std::min<std::size_t>(m_chunks.back().Size * 2, 4096);
            m_chunks.reserve(m_chunks.size() + 1);
            m_chunks.push_back({std::allocator<T>().allocate(size), size});
            m_used = 0;
        }
        T* made = std::construct_at(m_chunks.back().Items + m_used, std::forward<Args>(args)...);
        ++m_used;
        return made;
    }

    void Clear()
    {
        for (std::size_t c = 0; c < m_chunks.size(); ++c) {
            std::destroy_n(m_chunks[c].Items, c + 1 == m_chunks.size() ? m_used : m_chunks[c].Size);
            std::allocator<T>().deallocate(m_chunks[c].Items, m_chunks[c].Size);
        }
        m_chunks.clear();
        m_used = 0;
    }

private:
    struct Chunk {
        T* Items;
        std::size_t Size;
    };
    std::vector<Chunk> m_chunks;
    std::size_t m_used{0};
};

// The works of a row in the order added, linked through the plan's pool of works: a work keeps
// its address until the rows are rebuilt, and a row without works holds no memory of its own.
class TWorks {
public:
    struct Node {
        explicit Node(const TWork& work) : Work(work) {}
        TWork Work;
        Node* Next{nullptr};
    };

    template <typename Work>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TWork;
        using difference_type = std::ptrdiff_t;
        using pointer = Work*;
        using reference = Work&;

        Iterator() = default;
        explicit Iterator(Node* node) : m_node(node) {}
        reference operator*() const { return m_node->Work; }
        pointer operator->() const { return &m_node->Work; }
        Iterator& operator++()
        {
            m_node = m_node->Next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            m_node = m_node->Next;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }

    private:
        Node* m_node{nullptr};
    };
    using iterator = Iterator<TWork>;
    using const_iterator = Iterator<const TWork>;

    void Append(Node* node)
    {
        (m_last != nullptr ? m_last->Next : m_first) = node;
        m_last = node;
        ++m_count;
    }
    TWork& operator[](std::size_t index) { return *std::next(begin(), static_cast<std::ptrdiff_t>(index)); }
    const TWork& operator[](std::size_t index) const { return *std::next(begin(), static_cast<std::ptrdiff_t>(index)); }
    TWork& front() { return m_first->Work; }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    iterator begin() { return iterator(m_first); }
    iterator end() { return iterator(); }
    const_iterator begin() const { return const_iterator(m_first); }
    const_iterator end() const { return const_iterator(); }

private:
    Node* m_first{nullptr};
    Node* m_last{nullptr};
    std::size_t m_count{0};
};

class TRow {
public:
    // Rows are made by their TRows alone.
    class Key {
        friend class TRows;
        Key() = default;
    };

    TRow(Key, TRows* rows, Smp_Node_Ex* node, int index)
        : Node(node), NodeData(node != nullptr ? node->data : nullptr), Rows(rows), Index(index)
    {
    }
    TRow(const TRow&) = delete;
    TRow& operator=(const TRow&) = delete;

    // Appends a copy owned by the row and answers it. Adding moves no earlier work, so the
    // pointers stay valid until the rows are rebuilt.
    TWork* AddWork(int begin, int end, TColor color);
    TWork* AddWork(const TWork& work);
    // The first work that begins (ltStart) or ends (ltStop) on the point's day, or null.
    TWork* GetWork(const TLinkPoint& point);
    bool HasNormalWork() const;
    bool getVisible() const;
    int getTop() const;
    // The whole row strip, from one pixel above the row to its bottom.
    void Invalidate() const;
    // The strip right of the grid.
    void InvalidateGantt() const;

    // The first work whose bar, widened for milestones and the selected work, holds x; or null.
    TWork* GetWorkFromCursor(int x);
    // The work handle nearest to x (of the selected work alone with `onlySelected`).
    THandleType GetNearestWork(int x, int& dist, TWork*& work, bool onlySelected);
    // The handle or body of a work under x, within the handles' tolerance.
    THandleType GetHandlesFromCursor(int x, TWork*& work, TMouseAction action);

    Smp_Node_Ex* Node{nullptr};
    // The node's data when the row was made: a rebuild finds the current row again by it, as the
    // node itself may be gone by then.
    void* NodeData{nullptr};
    TRows* Rows{nullptr};
    TWorks Works;
    int Index{0};
};

class TRows : public TRange {
public:
    explicit TRows(TPlan* plan) : TRange(plan) {}
    ~TRows() override { Clear(); }

    // A new row for the node at the end. A plan shows a node once: the walk of the tree meets
    // each node once.
    TRow* Add(Smp_Node_Ex* node);
    // The node's row index, or -1.
    int GetRow(Smp_Node_Ex* node) const;
    void Clear();
    int Count() const { return static_cast<int>(Items.size()); }
    TRow* operator[](int index) const { return Items[static_cast<std::size_t>(index)]; }

    void Update() override;
    int getBegin() const override { return 0; }
    // The row count: one past the last row.
    int getEnd() const override { return Count(); }
    void setBegin(int) override {}
    void setEnd(int) override {}
    void setFirst(int first) override;
    // Keeps the height at least 1.
    void setHeight(int height);
    void setMargin(int margin);

    std::vector<TRow*> Items;
    int Height{24};
    int Margin{4};

private:
    friend class TRow;
    void build_index() const;

    TChunkPool<TRow> m_rows;
    TChunkPool<TWorks::Node> m_works;
    // Node to row index, open addressing over a power-of-two table; -1 marks a free slot. Made at
    // the first lookup that the rows beside the last one found cannot answer, once for all rows.
    mutable std::vector<std::pair<Smp_Node_Ex*, int>> m_index;
    // The row the last lookup found: links mostly join neighbouring rows, and a lookup beside it
    // reads the rows in order where the index would miss the cache at every link of a big plan.
    mutable int m_found{0};
};

}
