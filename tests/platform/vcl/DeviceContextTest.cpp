// Saving, restoring and clipping a device context, seen in the pixels that a fill leaves.

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TForm.h"
#include "platform/win/Drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Replays short scripts of device context calls on a 20 by 20 bitmap, then overfills it in red and
// compares single pixels with the expected result. A table of cases drives the parameterized test:
// each step goes through one dispatcher, and the answer of the last step, the clip rectangle and
// the probes are checked in that order. The remaining tests cover scoped saving, the painting of
// nested controls into a canvas, and the sharing of pen, brush, font and position between a canvas
// and its context.
enum class Op { Save, Restore, Intersect, Exclude, Origin, SelectRegion, SelectNone };

// Operands an operation doesn't use stay zero: Restore reads only a, Origin reads a and b, and the
// rectangle operations read all four as left, top, right, bottom.
struct Step {
    Op op;
    int a{0}, b{0}, c{0}, d{0};
};

struct Probe {
    int x, y;  // device pixels
    bool drawn;
};

struct ClipCase {
    const char* name;
    std::vector<Step> steps;
    // After a final Restore this is the TRUE of RestoreDC rather than a region kind; with no steps
    // it isn't compared.
    int kind;        // what the last clipping step answered
    TRect clipRect;  // in the logical coordinates after the steps
    std::vector<Probe> probes;
};

// The answer's meaning depends on the operation: a level for Save, success or failure for Restore
// and Origin, a region kind for the others.
int run(HDC dc, const Step& step)
{
    switch (step.op) {
    case Op::Save:
        return SaveDC(dc);
    case Op::Restore:
        // A negative number counts back from the latest save, a positive one names a level counted
        // from 1; either way the saves above the restored one are dropped.
        return RestoreDC(dc, step.a);
    case Op::Intersect:
        return IntersectClipRect(dc, step.a, step.b, step.c, step.d);
    case Op::Exclude:
        return ExcludeClipRect(dc, step.a, step.b, step.c, step.d);
    case Op::Origin:
        return SetViewportOrgEx(dc, step.a, step.b, nullptr);
    case Op::SelectRegion: {
        HRGN region = CreateRectRgn(step.a, step.b, step.c, step.d);
        int kind = SelectClipRgn(dc, region);
        DeleteObject(region);  // the context keeps its own copy
        return kind;
    }
    case Op::SelectNone:
        return SelectClipRgn(dc, nullptr);
    }
    return ERROR;
}

// Rectangles leave out their right and bottom edges, so 5,5,10,10 ends at pixel 9. Clip rectangles
// are logical while probes are device pixels: with the origin at 5,5, a region of device 0 to 5
// reads back as -5 to 0. In the -2 case the first save holds the 10 by 10 clip and the second the
// 2 by 2 one, so going back two brings the 10 by 10 clip back.
const ClipCase kClipCases[] = {
    {"NoClippingDrawsEverywhere", {}, SIMPLEREGION, TRect(0, 0, 20, 20), {{0, 0, true}, {19, 19, true}}},
    {"IntersectKeepsTheInsideWithoutRightAndBottomEdges",
     {{Op::Intersect, 5, 5, 10, 10}},
     SIMPLEREGION,
     TRect(5, 5, 10, 10),
     {{5, 5, true}, {9, 9, true}, {10, 9, false}, {9, 10, false}, {4, 5, false}}},
    {"ExcludeCutsAHole",
     {{Op::Exclude, 5, 5, 10, 10}},
     COMPLEXREGION,
     TRect(0, 0, 20, 20),
     {{4, 4, true}, {5, 5, false}, {9, 9, false}, {10, 10, true}, {7, 12, true}}},
    {"IntersectingTwiceLeavesTheOverlap",
     {{Op::Intersect, 0, 0, 10, 10}, {Op::Intersect, 5, 5, 15, 15}},
     SIMPLEREGION,
     TRect(5, 5, 10, 10),
     {{5, 5, true}, {4, 4, false}, {10, 10, false}}},
    {"ExcludingFromAnIntersectionKeepsTheRest",
     {{Op::Intersect, 0, 0, 10, 10}, {Op::Exclude, 0, 0, 5, 10}},
     SIMPLEREGION,
     TRect(5, 0, 10, 10),
     {{0, 0, false}, {5, 0, true}, {9, 9, true}, {10, 0, false}}},
    {"DisjointRectanglesLeaveNothing",
     {{Op::Intersect, 0, 0, 5, 5}, {Op::Intersect, 10, 10, 15, 15}},
     NULLREGION,
     TRect(0, 0, 0, 0),
     {{0, 0, false}, {12, 12, false}}},
    {"InvertedRectangleIsEmpty", {{Op::Intersect, 10, 10, 5, 5}}, NULLREGION, TRect(0, 0, 0, 0), {{7, 7, false}}},
    {"ViewportOriginMovesTheClipRectangle",
     {{Op::Origin, 5, 5}, {Op::Intersect, 0, 0, 5, 5}},
     SIMPLEREGION,
     TRect(0, 0, 5, 5),
     {{5, 5, true}, {9, 9, true}, {4, 4, false}, {10, 10, false}}},
    {"RestoringTheLastSaveDropsTheClipping",
     {{Op::Save}, {Op::Intersect, 0, 0, 5, 5}, {Op::Restore, -1}},
     TRUE,
     TRect(0, 0, 20, 20),
     {{12, 12, true}}},
    {"RestoringALevelDropsTheLaterSavesToo",
     {{Op::Save}, {Op::Intersect, 0, 0, 10, 10}, {Op::Save}, {Op::Origin, 3, 3}, {Op::Intersect, 0, 0, 2, 2}, {Op::Restore, 1}},
     TRUE,
     TRect(0, 0, 20, 20),
     {{0, 0, true}, {15, 15, true}}},
    {"RestoringInTheMiddleBringsBackThatState",
     {{Op::Intersect, 0, 0, 10, 10}, {Op::Save}, {Op::Intersect, 0, 0, 2, 2}, {Op::Save}, {Op::Restore, -2}},
     TRUE,
     TRect(0, 0, 10, 10),
     {{5, 5, true}, {10, 10, false}}},
    {"ARegionIsInDeviceCoordinates",
     {{Op::Origin, 5, 5}, {Op::SelectRegion, 0, 0, 5, 5}},
     SIMPLEREGION,
     TRect(-5, -5, 0, 0),
     {{0, 0, true}, {4, 4, true}, {5, 5, false}}},
    {"SelectingNoRegionDropsTheClipping",
     {{Op::Intersect, 0, 0, 5, 5}, {Op::SelectNone}},
     SIMPLEREGION,
     TRect(0, 0, 20, 20),
     {{15, 15, true}}},
};

class ClipTest : public testing::TestWithParam<ClipCase> {};

// Remembers where it could draw, and draws past its edges.
class Spill : public TCustomControl {
public:
    explicit Spill(TComponent* owner) : TCustomControl(owner) {}
    TRect seen;

protected:
    void Paint() override
    {
        seen = Canvas()->ClipRect();
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(TRect(-100, -100, 100, 100));
    }
};

}

TEST_P(ClipTest, FillReachesOnlyWhatTheClippingLeaves)
{
    const ClipCase& c = GetParam();
    TBitmap image;
    image.SetSize(20, 20);
    TCanvas* canvas = image.Canvas();
    int answer = -1;
    for (const Step& step : c.steps)
        answer = run(canvas->Handle(), step);
    // Without steps the answer is still the initial -1, so there is nothing to compare.
    if (!c.steps.empty()) {
        EXPECT_EQ(answer, c.kind);
    }
    // Must be read before the origin and clipping are reset below, which would wipe out the state
    // the steps built.
    EXPECT_EQ(canvas->ClipRect(), c.clipRect);

    canvas->Brush()->SetColor(clRed);
    // Large enough to cover the bitmap under a moved origin too: with 5,5 it spans device -45 to
    // 55, so only clipping can leave a pixel white.
    canvas->FillRect(TRect(-50, -50, 50, 50));
    // Pixels are read through a context of its own, free of the clipping and the origin.
    SetViewportOrgEx(canvas->Handle(), 0, 0, nullptr);
    SelectClipRgn(canvas->Handle(), nullptr);
    for (const Probe& probe : c.probes) {
        SCOPED_TRACE(std::to_string(probe.x) + "," + std::to_string(probe.y));
        EXPECT_EQ(canvas->Pixels(probe.x, probe.y), probe.drawn ? clRed : clWhite);
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(DeviceContext, ClipTest, testing::ValuesIn(kClipCases),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(DeviceContextTest, SaverRestoresOnLeavingItsScopeAndRestoreRefusesUnsavedLevels)
{
    TBitmap image;
    image.SetSize(20, 20);
    HDC dc = image.Canvas()->Handle();
    {
        DcStateSaver outer(dc);
        SetViewportOrgEx(dc, 4, 4, nullptr);
        {
            DcStateSaver inner(dc);
            IntersectClipRect(dc, 0, 0, 1, 1);
            EXPECT_EQ(image.Canvas()->ClipRect(), TRect(0, 0, 1, 1));
        }
        // Only the inner clip is gone; the outer origin of 4,4 still holds, so device 0 to 20
        // reads as -4 to 16.
        EXPECT_EQ(image.Canvas()->ClipRect(), TRect(-4, -4, 16, 16));
    }
    POINT origin{-1, -1};
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(image.Canvas()->ClipRect(), TRect(0, 0, 20, 20));
    // Both savers have used up their levels, so neither the relative nor the absolute form finds
    // one to restore.
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_FALSE(RestoreDC(dc, 1));
    EXPECT_EQ(SaveDC(nullptr), 0);
    EXPECT_EQ(IntersectClipRect(nullptr, 0, 0, 1, 1), ERROR);
}

TEST(DeviceContextTest, PaintToDrawsEachControlInItsOwnOriginAndClipAndRestoresTheCanvas)
{
    TForm form(nullptr, 0);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 60, 40);
    form.SetColor(clWhite);
    auto* holder = new TCustomControl(&form);
    holder->SetParent(&form);
    holder->SetBounds(10, 10, 30, 20);
    holder->SetColor(clBlue);
    auto* spill = new Spill(&form);
    spill->SetParent(holder);
    // In form coordinates this is 35,15 to 45,25, while the holder ends at x 40, which leaves the
    // spill 5 of its 10 columns.
    spill->SetBounds(25, 5, 10, 10);  // half of it sticks out of the holder

    TBitmap image;
    image.SetSize(60, 40);
    image.Canvas()->Brush()->SetColor(clBlack);
    // Black is none of the controls' colours, so a spot that PaintTo missed can't pass for a
    // painted one.
    image.Canvas()->FillRect(TRect(0, 0, 60, 40));
    form.PaintTo(image.Canvas(), 0, 0);

    EXPECT_EQ(spill->seen, TRect(0, 0, 5, 10));  // what the holder leaves of it, in its own coordinates
    TCanvas* c = image.Canvas();
    EXPECT_EQ(c->Pixels(35, 15), clRed);
    EXPECT_EQ(c->Pixels(34, 15), clBlue);
    // Lies within the spill's own bounds, so it would be red if only those clipped the drawing.
    EXPECT_EQ(c->Pixels(40, 15), clWhite);  // outside the holder
    EXPECT_EQ(c->Pixels(37, 25), clBlue);   // below the spill
    EXPECT_EQ(c->ClipRect(), TRect(0, 0, 60, 40));
    POINT origin{-1, -1};
    GetViewportOrgEx(c->Handle(), &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
}

TEST(CanvasObjectsTest, PenBrushAndFontAreSelectedIntoTheContext)
{
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clBlue);
    canvas->Font()->SetColor(clLime);
    // Fetched after the colours are set, since asking for the handle is what brings the context up
    // to date.
    HDC dc = canvas->Handle();
    EXPECT_EQ(GetTextColor(dc), ColorToRGB(clLime));
    EXPECT_EQ(GetBkColor(dc), ColorToRGB(clBlue));

    // The canvas's position and the context's are one.
    canvas->MoveTo(1, 1);
    // A line leaves out its end point: pixels 1 to 3 are drawn, and the position moves on to 4.
    LineTo(dc, 4, 1);
    EXPECT_EQ(canvas->Pixels(3, 1), clRed);
    EXPECT_EQ(canvas->PenPos().X, 4);
    Rectangle(dc, 5, 5, 9, 9);
    EXPECT_EQ(canvas->Pixels(6, 6), clBlue);

    // A change of the canvas's pen is selected the next time the handle is asked for.
    canvas->Pen()->SetColor(clBlack);
    // Starts at 4,1, where the line drawn through the context ended, and so passes through 4,2.
    canvas->LineTo(4, 4);
    EXPECT_EQ(canvas->Pixels(4, 2), clBlack);
    canvas->Brush()->SetStyle(bsClear);
    // SetBkMode answers the mode it replaces, here the one the clear brush set when the handle was
    // fetched for this call.
    EXPECT_EQ(SetBkMode(canvas->Handle(), OPAQUE), TRANSPARENT);
}
