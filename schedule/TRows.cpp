/*
 * Holds the plan's rows and their works, finds rows by node and works by pixel, and keeps the
 * visible rows in step with the scroll bar. Rows and works are made in the stores m_rows and
 * m_works, while Items gives the row order. Node lookups go through a hash table that is dropped
 * when a row is added and rebuilt on demand. Pixel tests depend on First, Height and the plan's
 * day scale, so they match the current scroll position.
 */
#include "schedule/TRows.h"

#include "schedule/TLinks.h"
#include "schedule/TPlan.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace KV {

TWork* TRow::AddWork(int begin, int end, TColor color) { return AddWork(TWork(begin, end, color)); }

TWork* TRow::AddWork(const TWork& work)
{
    TWorks::Node* node = Rows->m_works.Make(work);
    // The back pointer goes on the stored work, which is also the one returned; the caller's
    // argument stays unchanged.
    node->Work.Row = this;
    Works.Append(node);
    return &node->Work;
}

TWork* TRow::GetWork(const TLinkPoint& point)
{
    // A link starts at a work's begin and stops at its end; where one work ends on the day the
    // next begins, the point's type tells them apart.
    for (TWork& work : Works)
        if ((point.Type == ltStart ? work.Begin : work.End) == point.Day)
            return &work;
    return nullptr;
}

bool TRow::HasNormalWork() const
{
    return std::any_of(Works.begin(), Works.end(), [](const TWork& work) { return work.Kind == 0; });
}

bool TRow::getVisible() const { return Index >= Rows->First && Index <= Rows->Last; }

// Rows above First get a top less than the header height. With First 3, Height 20 and a header of
// 40, row 5 starts at 80.
int TRow::getTop() const { return (Index - Rows->First) * Rows->Height + Rows->Plan->Columns()->Height; }

void TRow::Invalidate() const
{
    int top = getTop();
    Rows->Plan->InvalidateRect(0, top - 1, Rows->Plan->ClientW(), top + Rows->Height);
}

void TRow::InvalidateGantt() const
{
    int top = getTop();
    TPlan* plan = Rows->Plan;
    plan->InvalidateRect(plan->Columns()->Width, top - 1, plan->ClientW(), top + Rows->Height);
}

TWork* TRow::GetWorkFromCursor(int x)
{
    TPlan* plan = Rows->Plan;
    for (TWork& work : Works) {
        // Pixels added on both sides: a selected milestone in a row of height 20 gets 10 + 20 =
        // 30. Where widened works overlap, the first in the list wins.
        int widening = (work.IsMilestone() ? Rows->Height / 2 : 0) + (&work == plan->SelectedWork ? 20 : 2);
        if (plan->DayToPixel(work.Begin) - widening < x && x < plan->DayToPixel(work.End) + widening)
            return &work;
    }
    return nullptr;
}

THandleType TRow::GetNearestWork(int x, int& dist, TWork*& work, bool onlySelected)
{
    TPlan* plan = Rows->Plan;
    THandleType handle = htNone;
    dist = INT_MAX;
    work = nullptr;
    for (TWork& candidate : Works) {
        if (onlySelected && &candidate != plan->SelectedWork)
            continue;
        int to_begin = std::abs(plan->DayToPixel(candidate.Begin) - x);
        // The strict comparison settles ties for the earlier candidate, and for the begin when
        // both ends of a work are equally near.
        if (to_begin < dist) {
            dist = to_begin;
            work = &candidate;
            handle = htBegin;
        }
        int to_end = std::abs(plan->DayToPixel(candidate.End) - x);
        if (to_end < dist) {
            dist = to_end;
            work = &candidate;
            handle = htEnd;
        }
    }
    return handle;
}

THandleType TRow::GetHandlesFromCursor(int x, TWork*& work, TMouseAction action)
{
    int dist = 0;
    THandleType handle = GetNearestWork(x, dist, work, action == maSelected);
    if (work == nullptr)
        return htNone;
    TPlan* plan = Rows->Plan;
    int x1 = plan->DayToPixel(work->Begin);
    int x2 = plan->DayToPixel(work->End);
    // Short works give a third of their width to each handle, so one 30 pixels wide keeps its
    // middle for moving. A work of Kind 1 offers no handles, only htMove.
    int tolerance = action == maLinkTarget ? 60 : work->IsMilestone() || x2 - x1 > 60 ? 20 : (x2 - x1) / 3;
    if (work->Kind != 1 && dist < tolerance)
        return handle;
    if (x1 < x && x < x2)
        return htMove;
    work = nullptr;
    return htNone;
}

namespace {

std::size_t slot_of(const Smp_Node_Ex* node, std::size_t mask)
{
    auto hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node)) * 0x9E3779B97F4A7C15ULL;
    // Takes the upper half of the product, since its low bits depend only on the low bits of the
    // pointer. The mask must be a power of two minus one.
    return static_cast<std::size_t>(hash >> 32) & mask;
}

}

TRow* TRows::Add(Smp_Node_Ex* node)
{
    // Count() is read before the push, so the row's index equals its place in Items.
    TRow* row = m_rows.Make(TRow::Key(), this, node, Count());
    Items.push_back(row);
    m_index.clear();
    return row;
}

void TRows::build_index() const
{
    // The size stays a power of two and at least twice the row count: 100 rows give 256 slots. The
    // free slots, marked by -1, are what ends a probe for an unknown node.
    std::size_t size = 64;
    while (size < Items.size() * 2)
        size *= 2;
    m_index.assign(size, {nullptr, -1});
    std::size_t mask = size - 1;
    for (const TRow* row : Items) {
        std::size_t slot = slot_of(row->Node, mask);
        while (m_index[slot].second >= 0)
            slot = (slot + 1) & mask;
        m_index[slot] = {row->Node, row->Index};
    }
}

int TRows::GetRow(Smp_Node_Ex* node) const
{
    int count = Count();
    // Tries the last hit and its neighbours first, so walking the rows in order rarely needs the
    // table.
    for (int row : {m_found, m_found + 1, m_found - 1}) {
        if (row >= 0 && row < count && Items[static_cast<std::size_t>(row)]->Node == node) {
            m_found = row;
            return row;
        }
    }
    if (count == 0)
        return -1;
    if (m_index.empty())
        build_index();
    std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = slot_of(node, mask);; slot = (slot + 1) & mask) {
        const auto& entry = m_index[slot];
        if (entry.second < 0)
            return -1;
        if (entry.first == node) {
            m_found = entry.second;
            return entry.second;
        }
    }
}

void TRows::Clear()
{
    // Items and the index refer to the rows, so they are emptied before the rows go.
    Items.clear();
    m_index.clear();
    m_found = 0;
    // Works first: they are the rows' works.
    m_works.Clear();
    m_rows.Clear();
}

void TRows::Update()
{
    Last = (Plan->ClientH() - Plan->Columns()->Height) / Height + First;
    // With 100 rows and room for 20, First 90 gives Last 110, so they become 80 and 100. Last can
    // thus equal the row count, one past the final index, and must not be used unchecked to index
    // Items.
    if (Count() < Last) {
        First = std::max(0, First + Count() - Last);
        Last = Count();
    }
    updateScroll();
    Plan->InvalidateGrid();
    Plan->InvalidateGantt();
}

void TRows::setFirst(int first)
{
    if (first == First)
        return;
    First = first;
    Update();
}

void TRows::setHeight(int height)
{
    // Update divides by Height, so it must never reach zero.
    height = std::max(height, 1);
    if (height == Height)
        return;
    Height = height;
    Update();
}

void TRows::setMargin(int margin)
{
    if (margin == Margin)
        return;
    Margin = margin;
    Update();
}

}
