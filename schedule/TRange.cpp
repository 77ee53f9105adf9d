/*
 * Keeps a stretch of visible positions in step with a scroll bar of the plan's window. A scroll
 * request becomes a clamped position and goes through the virtual setFirst; for days, Update then
 * recomputes Last, sets the bar and repaints. The day setters store their new value before calling
 * Update, which reads the fields afresh.
 */
#include "schedule/TRange.h"

#include "schedule/TPlan.h"

#include <algorithm>

namespace KV {

namespace {

// Scroll-bar request codes.
constexpr int kLineUp = 0;
constexpr int kLineDown = 1;
constexpr int kPageUp = 2;
constexpr int kPageDown = 3;
constexpr int kThumbPosition = 4;
constexpr int kThumbTrack = 5;
constexpr int kTop = 6;
constexpr int kBottom = 7;

}

void TRange::updateScroll()
{
    int minimum = getBegin();
    int maximum = getEnd();
    int page = Last - First + 1;
    Plan->set_scroll_bar(Bar, minimum, maximum, page, First);
    Scrollable = maximum >= page;
}

// The upper limit is the First that puts Last on the end: with 10 to 60 visible and an end of 100
// it is 50.
void TRange::Scroll(int pos, int code)
{
    int current = Plan->scroll_position(Bar);
    int page = Last - First + 1;
    int position = current;
    switch (code) {
    case kLineUp:
        position = current - Step;
        break;
    case kLineDown:
        position = current + Step;
        break;
    case kPageUp:
        position = current - page;
        break;
    case kPageDown:
        position = current + page;
        break;
    case kThumbPosition:
    case kThumbTrack:
        position = pos;
        break;
    case kTop:
        position = getBegin();
        break;
    case kBottom:
        position = getEnd();
        break;
    default:
        break;
    }
    // The low bound is applied last, so it wins when the bounds cross.
    position = std::max(std::min(position, getEnd() + First - Last), getBegin());
    setFirst(position);
    Plan->HintWindow()->Hide();
}

TDays::TDays(TPlan* plan) : TRange(plan) { Bar = 0; }

void TDays::Update()
{
    if (First < Begin)
        First = Begin;
    const int area = Plan->ClientW() - Plan->Columns()->Width - LeftMargin;
    // The wider type keeps area times Step from overflowing int.
    auto last_of = [&](int first) { return int(first + static_cast<long long>(area) * Step / Width); };
    Last = last_of(First);
    // Pulls First back by the overshoot: with Begin 0, End 100 and room for 50 days, First 70
    // gives Last 120, so they become 50 and 100. A range shorter than the window stops at Begin
    // and leaves Last past End.
    if (End < Last) {
        First = std::max(Begin, First + End - Last);
        Last = last_of(First);
    }
    updateScroll();
    Plan->InvalidateGantt();
}

void TDays::setBegin(int begin)
{
    if (begin == Begin)
        return;
    First += begin - Begin;
    Begin = begin;
    Update();
}

void TDays::setEnd(int end)
{
    if (end == End)
        return;
    End = end;
    Update();
}

void TDays::setFirst(int first)
{
    if (first == First)
        return;
    First = first;
    Update();
}

void TDays::setWidth(int width)
{
    width = std::max(width, 1);
    if (width == Width)
        return;
    Width = width;
    // Must precede Update, which subtracts the margin from the day area.
    LeftMargin = std::clamp(width, 20, 75);
    Update();
}

void TDays::setViewType(TViewType type, bool force)
{
    if (type == ViewType && !force)
        return;
    ViewType = type;
    Step = type == vtDay ? 1 : type == vtWeek ? 7 : 28;
    Update();
}

}
