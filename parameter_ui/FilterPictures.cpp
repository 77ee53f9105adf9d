#include "parameter_ui/FilterPictures.h"

#include "controls/Sketch.h"

#include <vector>

namespace {

// Colours of these pictures beyond the shared palette.
constexpr TColor kBoxEdge = static_cast<TColor>(0x707070);
constexpr TColor kMark = static_cast<TColor>(0x303030);

using Drawing = Sketch::Drawing;
using namespace sketch;

void check_box(Sketch& s) { s.box(2, 2, 15, 15, clWhite, kBoxEdge); }

const std::vector<Drawing>& drawings()
{
    static const std::vector<Drawing> kDrawings = {
        &Sketch::plus,   // add
        [](Sketch& s) {  // copy
            s.box(2, 1, 10, 11, kPaper, kInk);
            s.box(6, 5, 14, 15, kPaper, kInk);
        },
        [](Sketch& s) {  // rename
            s.line({{3, 13}, {13, 3}}, kYellow, 3);
            s.line({{2, 14}, {4, 12}}, kInk, 2);
        },
        [](Sketch& s) { s.arrow(true); },   // move up
        [](Sketch& s) { s.arrow(false); },  // move down
        &Sketch::cross,                     // remove
        [](Sketch& s) {  // apply
            s.line({{2, 8}, {6, 12}, {14, 3}}, kGreen, 3);
        },
        [](Sketch& s) { check_box(s); },  // unchecked box
        [](Sketch& s) {                   // checked box
            check_box(s);
            s.line({{5, 8}, {7, 11}, {12, 5}}, kMark, 2);
        },
        &Sketch::folder,  // import
        [](Sketch& s) {   // export
            s.sheet();
            s.shape({{8, 9}, {12, 9}, {12, 6}, {15, 11}, {12, 15}, {12, 13}, {8, 13}}, kGreen, kInk);
        },
        [](Sketch& s) {  // select
            s.shape({{3, 1}, {12, 10}, {8, 10}, {10, 15}, {8, 15}, {6, 11}, {3, 13}}, kPaper, kInk);
        },
        [](Sketch& s) {  // allow select
            s.shape({{3, 1}, {12, 10}, {8, 10}, {10, 15}, {8, 15}, {6, 11}, {3, 13}}, kLightBlue, kInk);
            s.line({{10, 3}, {12, 5}, {15, 1}}, kGreen, 2);
        },
        [](Sketch& s) {  // transparent
            s.box(1, 1, 11, 11, kLightBlue, kGrey);
            s.box(5, 5, 15, 15, kPaper, kGrey);
        },
        [](Sketch& s) {  // inactive
            s.box(2, 2, 14, 14, kGrey, kInk);
            s.line({{3, 13}, {13, 3}}, kPaper, 2);
        },
        [](Sketch& s) {  // colour
            s.box(1, 1, 15, 15, kPaper, kInk);
            s.fill(3, 3, 8, 8, kRed);
            s.fill(8, 3, 13, 8, kGreen);
            s.fill(3, 8, 8, 13, kBlue);
            s.fill(8, 8, 13, 13, kYellow);
        },
        [](Sketch& s) {  // configuration
            for (int y : {2, 7, 12}) {
                s.fill(2, y, 5, y + 3, kBlue);
                s.line({{7, y + 1}, {14, y + 1}}, kInk, 2);
            }
        },
        [](Sketch& s) {  // automatic apply
            s.ellipse(2, 2, 14, 14, kPaper, kGreen);
            s.shape({{9, 1}, {14, 4}, {9, 7}}, kGreen, kGreen);
        },
        [](Sketch& s) {  // grayed box
            check_box(s);
            s.fill(5, 5, 12, 12, kMark);
        },
    };
    return kDrawings;
}

}

void FilterPictures::fill(TcxImageList* images)
{
    Sketch::fill_list(images, drawings());
}
