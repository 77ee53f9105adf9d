/*
 * Draws the values window's button pictures from lines, boxes and polygons and puts them into an
 * image list. fill hands the table from drawings to Sketch::fill_list, and an entry's place in
 * that table is the index by which the buttons ask for it. Shapes used with more than one colour
 * or direction have small helpers of their own.
 */
#include "parameter_ui/ValuesPictures.h"

#include "controls/Sketch.h"

#include <vector>

namespace {

using Drawing = Sketch::Drawing;
using namespace sketch;

void funnel(Sketch& s, TColor face)
{
    s.shape({{1, 2}, {15, 2}, {10, 8}, {10, 14}, {6, 12}, {6, 8}}, face, kInk);
}

void cube(Sketch& s, TColor face)
{
    // The outline comes first, then the inner edges over its face. They meet at (8, 8), the corner
    // nearest the viewer.
    s.shape({{2, 5}, {8, 2}, {14, 5}, {14, 12}, {8, 15}, {2, 12}}, face, kInk);
    s.line({{2, 5}, {8, 8}, {14, 5}}, kInk);
    s.line({{8, 8}, {8, 15}}, kInk);
}

void bars(Sketch& s, bool ascending)
{
    for (int i = 0; i < 3; ++i) {
        // Widths from top to bottom are 4, 8, 12 when ascending and 12, 8, 4 otherwise. Bars are 3
        // high and start 5 apart, at 2, 7 and 12, which leaves gaps of 2.
        const int width = ascending ? 4 + 4 * i : 12 - 4 * i;
        s.fill(2, 2 + 5 * i, 2 + width, 5 + 5 * i, kBlue);
    }
}

const std::vector<Drawing>& drawings()
{
    // Built at the first call and kept for later ones. New pictures belong at the end, together
    // with a higher kCount: one put in the middle would shift those after it, and btn_animation,
    // which asks for 15, would show its neighbour.
    static const std::vector<Drawing> kDrawings = {
        [](Sketch& s) {  // clear filter
            // The funnel has to be drawn before the red cross, which lies over its lower right
            // part.
            funnel(s, kLightBlue);
            s.line({{9, 9}, {15, 15}}, kRed, 2);
            s.line({{15, 9}, {9, 15}}, kRed, 2);
        },
        [](Sketch& s) {  // merge terms
            // Three bars at 2, 6 and 10 run together into one box: several terms, one row.
            for (int y : {2, 6, 10})
                s.fill(1, y, 6, y + 3, kBlue);
            s.line({{6, 3}, {9, 8}, {6, 12}}, kInk);
            s.line({{9, 8}, {10, 8}}, kInk);
            s.box(10, 5, 15, 11, kOrange, kInk);
        },
        [](Sketch& s) { s.fill(3, 7, 13, 10, kRed); },  // remove filter
        [](Sketch& s) {                                 // add filter
            // Two bars of width 3 cross to form the plus.
            s.fill(7, 3, 10, 14, kGreen);
            s.fill(3, 7, 14, 10, kGreen);
        },
        [](Sketch& s) { s.pointer(kPaper); },  // select
        &Sketch::magnifier,                    // zoom to
        &Sketch::eye,                          // show
        &Sketch::eye_struck,                   // hide
        [](Sketch& s) { cube(s, kYellow); },   // activate
        [](Sketch& s) { cube(s, kGrey); },     // deactivate
        &Sketch::palette,                      // colour
        [](Sketch& s) { s.arrow(true); },      // move up
        [](Sketch& s) { s.arrow(false); },     // move down
        &Sketch::circle_arrow,                 // recalculate
        &Sketch::wheel,                        // configure
        &Sketch::play,                         // animate
        [](Sketch& s) { funnel(s, kLightBlue); },  // filter
        &Sketch::disk,                             // save
        &Sketch::folder,                           // open
        [](Sketch& s) {                            // pause
            s.box(3, 2, 7, 14, kBlue, kInk);
            s.box(9, 2, 13, 14, kBlue, kInk);
        },
        [](Sketch& s) { s.box(3, 3, 13, 13, kRed, kInk); },  // stop
        &Sketch::overlap,                                    // transparent
        &Sketch::isolated,                                   // isolate
        [](Sketch& s) { bars(s, true); },                    // sort ascending
        [](Sketch& s) { bars(s, false); },                   // sort descending
        &Sketch::no_colour,                                  // default colour
    };
    return kDrawings;
}

}

void ValuesPictures::fill(TcxImageList* images)
{
    Sketch::fill_list(images, drawings());
}
