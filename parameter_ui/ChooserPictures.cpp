#include "parameter_ui/ChooserPictures.h"

#include "controls/Sketch.h"

#include <vector>

namespace {

using namespace sketch;

void unused(Sketch&) {}

const std::vector<Sketch::Drawing>& drawings()
{
    static const std::vector<Sketch::Drawing> kDrawings = {
        &Sketch::plus,   // add
        &Sketch::cross,  // remove
        [](Sketch& s) { s.arrow(true); },   // move up
        [](Sketch& s) { s.arrow(false); },  // move down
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
        &Sketch::folder,  // open a list file
        &Sketch::disk,    // save the list
    };
    return kDrawings;
}

}

void ChooserPictures::fill(TcxImageList* images) { Sketch::fill_list(images, drawings()); }
