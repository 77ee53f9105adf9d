/*
 * Keeps the plan's links, resolves their ends to rows and works, and tracks which are selected.
 * TLinks owns the links, while their work pointers lead into the plan's rows, so the rows are
 * filled before Add and the links are resolved anew after the rows are rebuilt. A change of
 * selection repaints only the links it touches.
 */
#include "schedule/TLinks.h"

#include "controls/DrawingHelpers.h"
#include "platform/vcl/TImageList.h"
#include "schedule/TPlan.h"

namespace KV {

TLink::TLink(Smp_Node_Ex* from, Smp_Node_Ex* to)
{
    From.Node = from;
    To.Node = to;
}

TColor TLink::getColor() const
{
    if (Error)
        return clRed;
    if (Selected)
        return OffsetColor(Plan->Colors()->FocusGradientMid(), -10);
    if (Warning)
        return 0x1E2DFF;
    return Color;
}

void TLink::setSelected(bool selected)
{
    if (selected == Selected)
        return;
    Selected = selected;
    Invalidate();
}

void TLink::Invalidate() const
{
    if (From.Row == -1 || To.Row == -1 || Plan == nullptr)
        return;
    TPoint a{Plan->DayToPixel(From.Day), Plan->RowToPixel(From.Row)};
    TPoint b{Plan->DayToPixel(To.Day), Plan->RowToPixel(To.Row) + Plan->Rows.Height};
    Plan->InvalidateRect(a, b);
}

TRect TLink::GetButtonRect(bool atSource) const
{
    const TLinkPoint& point = atSource ? From : To;
    const TImageList* images = Plan->Images();
    const int w = images != nullptr ? images->Width() : 16, h = images != nullptr ? images->Height() : 16;
    TRect rect(Plan->DayToPixel(point.Day), Plan->RowToPixel(point.Row), 0, 0);
    // With 16-pixel images a button at an end spans 4 to 20 pixels right of the day, and one at a
    // begin spans 22 to 6 pixels left of it.
    if (point.Type == ltStop) {
        rect.Left += 4;
        rect.Top += To.Day < From.Day ? h / 2 + 8 : 4;
    } else {
        rect.Left -= w + 6;
        rect.Top += From.Day >= To.Day && To.Day - From.Day == Lag ? 4 : h / 2 + 8;
    }
    rect.Right = rect.Left + w;
    rect.Bottom = rect.Top + h;
    return rect;
}

TLink* TLinks::Add(TLink* link)
{
    // The list owns the link from here on; callers must not delete it.
    m_links.emplace_back(link);
    for (TLinkPoint* point : {&link->From, &link->To}) {
        point->Row = Plan->Rows.GetRow(point->Node);
        point->Work = point->Row >= 0 ? Plan->Rows[point->Row]->GetWork(*point) : nullptr;
    }
    link->Plan = Plan;
    return link;
}

void TLinks::Clear()
{
    m_links.clear();
    Plan->SelectedLink = nullptr;
    // The buttons of the last paint point at the links just deleted.
    Plan->LinkButtons.Clear();
}

void TLinks::SelectLinks(const TWork* work)
{
    for (const auto& link : m_links)
        link->setSelected(work != nullptr && (link->From.Work == work || link->To.Work == work));
    Plan->SelectedLink = nullptr;
}

const TLink* TLinkButtons::GetLinkFromCursor(int x, int y) const
{
    for (const TLinkButton& button : m_buttons)
        if (button.Rect.Left <= x && x < button.Rect.Right && button.Rect.Top <= y && y < button.Rect.Bottom)
            return button.Link;
    return nullptr;
}

}
