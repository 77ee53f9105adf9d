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
    s.shape({{2, 5}, {8, 2}, {14, 5}, {14, 12}, {8, 15}, {2, 12}}, face, kInk);
    s.line({{2, 5}, {8, 8}, {14, 5}}, kInk);
    s.line({{8, 8}, {8, 15}}, kInk);
}

void bars(Sketch& s, bool ascending)
{
    for (int i = 0; i < 3; ++i) {
        const int width = ascending ? 4 + 4 * i : 12 - 4 * i;
        s.fill(2, 2 + 5 * i, 2 + width, 5 + 5 * i, kBlue);
    }
}

const std::vector<Drawing>& drawings()
{
    static const std::vector<Drawing> kDrawings = {
        [](Sketch& s) {  // clear filter
            funnel(s, kLightBlue);
            s.line({{9, 9}, {15, 15}}, kRed, 2);
            s.line({{15, 9}, {9, 15}}, kRed, 2);
        },
        [](Sketch& s) {  // merge terms
            for (int y : {2, 6, 10})
                s.fill(1, y, 6, y + 3, kBlue);
            s.line({{6, 3}, {9, 8}, {6, 12}}, kInk);
            s.line({{9, 8}, {10, 8}}, kInk);
            s.box(10, 5, 15, 11, kOrange, kInk);
        },
        [](Sketch& s) { s.fill(3, 7, 13, 10, kRed); },  // remove filter
        [](Sketch& s) {                                 // add filter
            s.fill(7, 3, 10, 14, kGreen);
            s.fill(3, 7, 14, 10, kGreen);
        },
        [](Sketch& s) {  // select
            s.shape({{3, 1}, {12, 10}, {8, 10}, {10, 15}, {8, 15}, {6, 11}, {3, 13}}, kPaper, kInk);
        },
        [](Sketch& s) {  // zoom to
            s.ellipse(1, 1, 11, 11, kLightBlue, kInk);
            s.line({{9, 9}, {14, 14}}, kInk, 3);
        },
        &Sketch::eye,    // show
        [](Sketch& s) {  // hide
            s.eye();
            s.line({{2, 14}, {14, 2}}, kRed, 2);
        },
        [](Sketch& s) { cube(s, kYellow); },  // activate
        [](Sketch& s) { cube(s, kGrey); },    // deactivate
        [](Sketch& s) {                       // colour
            s.box(1, 1, 15, 15, kPaper, kInk);
            s.fill(3, 3, 8, 8, kRed);
            s.fill(8, 3, 13, 8, kGreen);
            s.fill(3, 8, 8, 13, kBlue);
            s.fill(8, 8, 13, 13, kYellow);
        },
        [](Sketch& s) { s.arrow(true); },   // move up
        [](Sketch& s) { s.arrow(false); },  // move down
        [](Sketch& s) {                      // recalculate
            s.ellipse(2, 2, 14, 14, kPaper, kGreen);
            s.shape({{9, 1}, {14, 4}, {9, 7}}, kGreen, kGreen);
        },
        [](Sketch& s) {  // configure
            s.ellipse(2, 2, 14, 14, kGrey, kInk);
            s.ellipse(5, 5, 11, 11, kPaper, kInk);
        },
        [](Sketch& s) { s.shape({{4, 2}, {13, 8}, {4, 14}}, kGreen, kInk); },  // animate
        [](Sketch& s) { funnel(s, kLightBlue); },                               // filter
        &Sketch::disk,                                                          // save
        &Sketch::folder,                                                        // open
        [](Sketch& s) {                                                         // pause
            s.box(3, 2, 7, 14, kBlue, kInk);
            s.box(9, 2, 13, 14, kBlue, kInk);
        },
        [](Sketch& s) { s.box(3, 3, 13, 13, kRed, kInk); },  // stop
        [](Sketch& s) {                                      // transparent
            s.box(1, 1, 11, 11, kLightBlue, kGrey);
            s.box(5, 5, 15, 15, kPaper, kGrey);
        },
        [](Sketch& s) {  // isolate
            s.box(1, 1, 15, 15, kPaper, kGrey);
            s.fill(5, 5, 11, 11, kBlue);
        },
        [](Sketch& s) { bars(s, true); },   // sort ascending
        [](Sketch& s) { bars(s, false); },  // sort descending
        [](Sketch& s) {                     // default colour
            s.box(2, 2, 14, 14, kPaper, kInk);
            s.line({{3, 13}, {13, 3}}, kRed, 2);
        },
    };
    return kDrawings;
}

}

void ValuesPictures::fill(TcxImageList* images)
{
    Sketch::fill_list(images, drawings());
}
