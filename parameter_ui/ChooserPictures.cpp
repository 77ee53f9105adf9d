#include "parameter_ui/ChooserPictures.h"

#include "controls/Sketch.h"

#include <vector>

namespace {

using namespace sketch;

void unused(Sketch&) {}

const std::vector<Sketch::Drawing>& drawings()
{
    static const std::vector<Sketch::Drawing> kDrawings = {
        [](Sketch& s) {  // add
            s.fill(7, 2, 10, 15, kGreen);
            s.fill(2, 7, 15, 10, kGreen);
        },
        [](Sketch& s) {  // remove
            s.line({{4, 4}, {13, 13}}, kRed, 3);
            s.line({{13, 4}, {4, 13}}, kRed, 3);
        },
        [](Sketch& s) {  // move up
            s.shape({{8, 2}, {14, 8}, {10, 8}, {10, 14}, {6, 14}, {6, 8}, {2, 8}}, kBlue, kInk);
        },
        [](Sketch& s) {  // move down
            s.shape({{8, 14}, {14, 8}, {10, 8}, {10, 2}, {6, 2}, {6, 8}, {2, 8}}, kBlue, kInk);
        },
        unused,
        unused,
        unused,
        unused,
        unused,
        [](Sketch& s) {  // presets: a list with a marker
            s.box(2, 1, 13, 15, kPaper, kInk);
            for (int y : {4, 7, 10})
                s.line({{4, y}, {10, y}}, kGrey);
            s.shape({{11, 8}, {15, 11}, {11, 14}}, kYellow, kInk);
        },
        [](Sketch& s) {  // open a list file
            s.shape({{1, 4}, {6, 4}, {7, 6}, {14, 6}, {14, 13}, {1, 13}}, kYellow, kInk);
        },
        [](Sketch& s) {  // save the list
            s.box(2, 2, 14, 14, kBlue, kInk);
            s.fill(4, 3, 12, 8, kPaper);
            s.fill(5, 10, 11, 14, kLightBlue);
        },
    };
    return kDrawings;
}

}

void ChooserPictures::fill(TcxImageList* images) { Sketch::fill_list(images, drawings()); }
