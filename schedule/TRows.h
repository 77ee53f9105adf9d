#pragma once
// The plan's display rows, one per shown tree node, with their works; TRows is the vertical
// scroll range over them.

#include "common/Smp_Tree.h"
#include "schedule/TRange.h"
#include "schedule/TWork.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace KV {

class TRows;
struct TLinkPoint;

class TRow {
public:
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
    std::deque<TWork> Works;
    int Index{0};

private:
    friend class TRows;
    TRow(TRows* rows, Smp_Node_Ex* node, int index)
        : Node(node), NodeData(node != nullptr ? node->data : nullptr), Rows(rows), Index(index)
    {
    }
};

class TRows : public TRange {
public:
    explicit TRows(TPlan* plan) : TRange(plan) {}
    ~TRows() override { Clear(); }

    // A new row for the node at the end.
    TRow* Add(Smp_Node_Ex* node);
    // The node's row index, or -1.
    int GetRow(Smp_Node_Ex* node) const;
    void Clear();
    int Count() const { return static_cast<int>(Items.size()); }
    TRow* operator[](int index) const { return Items[static_cast<std::size_t>(index)].get(); }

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

    std::vector<std::unique_ptr<TRow>> Items;
    int Height{24};
    int Margin{4};
    std::unordered_map<Smp_Node_Ex*, int> NodeIndex;
};

}
