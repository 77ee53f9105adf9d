/*
 * Finds the control under a screen point by choosing a form and then descending through its
 * children. Each level takes the first matching child in reverse order and never returns to a
 * sibling, so a container with no matching child is itself the answer.
 */
#include "platform/vcl/ControlAtPoint.h"

#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TWinControl.h"

#include <vector>

namespace {

TPoint screen_origin(const TControl& control)
{
    TPoint place{control.Left(), control.Top()};
    // A control without a parent may still be placed in a container, whose client area its
    // position is then relative to. With neither, the position already counts as screen
    // coordinates.
    const TControl* container = control.Parent() != nullptr ? control.Parent() : control.placed_in();
    return container != nullptr ? container->ClientToScreen(place) : place;
}

bool contains(const TControl& control, const TPoint& position)
{
    TPoint origin = screen_origin(control);
    // The right and bottom edges are exclusive: at origin 10 and width 5, X matches from 10 to 14,
    // so adjoining controls don't both match.
    return position.X >= origin.X && position.X < origin.X + control.Width() && position.Y >= origin.Y &&
           position.Y < origin.Y + control.Height();
}

bool candidate(const TControl& control, const TPoint& position, bool allowDisabled)
{
    return control.Visible() && (allowDisabled || control.Enabled()) && contains(control, position);
}

TControl* innermost(TControl& control, const TPoint& position, bool allowDisabled)
{
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    if (windowed == nullptr)
        return &control;
    std::vector<TWinControl*> placed = windowed->placed_controls();
    // Placed controls are tried before ordinary children, so they win where the two overlap.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (candidate(**it, position, allowDisabled))
            return innermost(**it, position, allowDisabled);
    }
    for (int i = windowed->ControlCount() - 1; i >= 0; --i) {
        TControl* child = windowed->Controls(i);
        if (candidate(*child, position, allowDisabled))
            return innermost(*child, position, allowDisabled);
    }
    return &control;
}

}

TControl* FindDragTarget(const TPoint& position, bool allowDisabled)
{
    for (int i = Screen->FormCount() - 1; i >= 0; --i) {
        TCustomForm* form = Screen->Forms(i);
        if (form != nullptr && candidate(*form, position, allowDisabled))
            return innermost(*form, position, allowDisabled);
    }
    return nullptr;
}
