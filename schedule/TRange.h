#pragma once
// The plan's two scroll ranges: days across (TDays) and rows down (TRows, in TRows.h). A range
// knows its first and last visible position and drives one scroll bar of the plan's window.

namespace KV {

class TPlan;

enum TViewType { vtDay = 1, vtWeek = 2, vtMonth = 3 };

class TRange {
public:
    explicit TRange(TPlan* plan) : Plan(plan) {}
    virtual ~TRange() = default;
    TRange(const TRange&) = delete;
    TRange& operator=(const TRange&) = delete;

    // Recomputes the visible positions, the scroll bar and repaints.
    virtual void Update() = 0;
    virtual int getBegin() const = 0;
    virtual int getEnd() const = 0;
    virtual void setBegin(int begin) = 0;
    virtual void setEnd(int end) = 0;
    virtual void setFirst(int first) = 0;

    // Sets the scroll bar from the range (getBegin to getEnd, a page of the visible positions,
    // the position First).
    void updateScroll();
    // Turns a scroll-bar request (an SB_ code; `pos` for the thumb codes) into a new First.
    void Scroll(int pos, int code);

    int First{0};
    int Last{0};
    int Bar{1};  // SB_VERT
    bool Scrollable{false};
    int Step{1};
    TPlan* Plan{nullptr};
};

// The days of the time area: the scroll range Begin to End, the visible days, the width of one
// time unit and the time scale.
class TDays : public TRange {
public:
    explicit TDays(TPlan* plan);

    void Update() override;
    int getBegin() const override { return Begin; }
    int getEnd() const override { return End; }
    // Moves First by as much as Begin moves.
    void setBegin(int begin) override;
    void setEnd(int end) override;
    void setFirst(int first) override;
    // Keeps the width at least 1; the left margin follows it within 20 to 75.
    void setWidth(int width);
    void setViewType(TViewType type, bool force);

    int Width{19};
    int LeftMargin{20};
    int Begin{0};
    int End{0};
    TViewType ViewType{vtDay};
};

}
