#include "parameter_ui/PanelPictures.h"

#include "controls/Sketch.h"

namespace {

using namespace sketch;

void docked_sign(Sketch& s)
{
    // The window: a frame with a blue title bar.
    s.fill(0, 3, 9, 12, kInk);
    s.fill(1, 6, 8, 11, kPaper);
    s.fill(1, 4, 8, 6, kBlue);
    // The arrow from its middle out past the top-right corner.
    for (int step = 0; step < 6; ++step)
        s.fill(4 + step, 7 - step, 6 + step, 8 - step, kInk);
    s.fill(7, 0, 12, 1, kInk);
    s.fill(11, 0, 12, 5, kInk);
}

}

void PanelPictures::fill(TcxImageList* images) { Sketch::fill_list(images, {docked_sign}, kSize); }
