#pragma once
// The plan's dependency links between works, and the link buttons of the last paint.

#include "common/Smp_Tree.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/Types.h"

#include <memory>
#include <vector>

namespace KV {

class TPlan;
struct TWork;

enum TLinkType { ltStart, ltStop };

// One end of a link: at the begin (ltStart) or end (ltStop) of a work on `Day`.
struct TLinkPoint {
    TLinkType Type{ltStart};
    int Day{0};
    int Row{-1};
    Smp_Node_Ex* Node{nullptr};
    TWork* Work{nullptr};
};

struct TLink {
    TLink(Smp_Node_Ex* from, Smp_Node_Ex* to);

    // Red for an error, the selection colour, the warning colour or its own colour.
    TColor getColor() const;
    void setSelected(bool selected);
    // The rectangle spanned by its two ends, grown by 5; nothing while an end has no row.
    void Invalidate() const;
    // Where the button of a selected link stands: by its source or by its target, the size of the
    // plan's images (16 x 16 without them).
    TRect GetButtonRect(bool atSource) const;

    TLinkPoint From;
    TLinkPoint To;
    int Lag{0};
    TColor Color{0x808080};
    bool Selected{false};
    bool Error{false};
    TPlan* Plan{nullptr};
    bool Inline{false};
    bool Warning{false};
    bool MarkNonWorkingDays{false};
};

class TLinks {
public:
    explicit TLinks(TPlan* plan) : Plan(plan) {}
    TLinks(const TLinks&) = delete;
    TLinks& operator=(const TLinks&) = delete;

    // Takes the link and resolves its rows and works from the plan's rows; fill its types, days
    // and lag first.
    TLink* Add(TLink* link);
    // Deletes every link; the plan forgets its selected link and the buttons drawn for them.
    void Clear();
    int Count() const { return static_cast<int>(m_links.size()); }
    TLink* operator[](int index) const { return m_links[static_cast<std::size_t>(index)].get(); }
    // Selects exactly the links that end at the work (none for null), invalidating each that
    // changes, and clears the plan's selected link.
    void SelectLinks(const TWork* work);

    TPlan* Plan{nullptr};

private:
    std::vector<std::unique_ptr<TLink>> m_links;
};

struct TLinkButton {
    TRect Rect;
    const TLink* Link{nullptr};
};

class TLinkButtons {
public:
    void Add(const TLink* link, const TRect& rect) { m_buttons.push_back({rect, link}); }
    void Clear() { m_buttons.clear(); }
    int Count() const { return static_cast<int>(m_buttons.size()); }
    // The link of the first button holding the point (right and bottom edges excluded), or null.
    const TLink* GetLinkFromCursor(int x, int y) const;

private:
    std::vector<TLinkButton> m_buttons;
};

}
