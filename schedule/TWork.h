#pragma once
// A work of a plan row: a bar from its first day up to the day after its last, or a milestone
// when both days are equal. Rows keep their works by value.

#include "platform/vcl/TColor.h"
#include "platform/vcl/Types.h"

namespace KV {

class TRow;

// The part of a work the mouse is on: its begin or end handle, its body, or none.
enum THandleType { htBegin, htEnd, htMove, htNone };
// What a handle search looks for: any work, only the selected work, or the target of a new link.
enum TMouseAction { maAny, maSelected, maLinkTarget };

struct TWork {
    // Every other field starts zeroed, so day 0 cannot serve as a deadline.
    TWork(int begin, int end, TColor color) : Begin(begin), End(end), Color(color) {}

    bool IsMilestone() const { return Begin == End; }

    // The bar shifted by `offset` days, in client coordinates.
    TRect Rect(int offset) const;
    // The middle of the begin handle (htBegin) or of the end handle (any other type).
    TPoint GetHandlePoint(THandleType handle) const;
    // The work overlaps the visible days.
    bool getVisible() const;
    // Invalidates the time area when both the row and the work are visible.
    void Invalidate() const;

    int Begin{0};
    int End{0};
    TColor Color{0};
    // 0 a normal work, 1 a summary bar.
    int Kind{0};
    TRow* Row{nullptr};
    // The application's object; finds the selected work again after a rebuild.
    void* Data{nullptr};
    int StartDeadline{0};
    int EndDeadline{0};
    bool Warning{false};
};

}
