/*
 * Turns a work's days and row into pixels and repaints it. Everything is reached through Row, so
 * Row must be set before these methods are called.
 */
#include "schedule/TWork.h"

#include "schedule/TPlan.h"
#include "schedule/TRows.h"

namespace KV {

TRect TWork::Rect(int offset) const
{
    const TPlan* plan = Row->Rows->Plan;
    const TRows& rows = plan->Rows;
    int top = plan->RowToPixel(Row->Index);
    // A milestone's days are equal, so its right edge is taken a day later to give it width. With
    // Height 24 and Margin 4 the bar runs from top + 5 to top + 19.
    return TRect(plan->DayToPixel(Begin + offset) - 1, top + rows.Margin / 2 + 3,
                 IsMilestone() ? plan->DayToPixel(End + offset + 1) : plan->DayToPixel(End + offset),
                 top + rows.Height - rows.Margin / 2 - 3);
}

TPoint TWork::GetHandlePoint(THandleType handle) const
{
    const TPlan* plan = Row->Rows->Plan;
    const TRows& rows = plan->Rows;
    int x = plan->DayToPixel(handle == htBegin ? Begin : End) - 1;
    return TPoint{x, (Row->Index - rows.First) * rows.Height + plan->Columns()->Height + rows.Height / 2};
}

bool TWork::getVisible() const
{
    const TDays& days = Row->Rows->Plan->Days;
    return Begin <= days.Last && End >= days.First;
}

void TWork::Invalidate() const
{
    if (Row->getVisible() && getVisible())
        Row->Rows->Plan->InvalidateGantt();
}

}
