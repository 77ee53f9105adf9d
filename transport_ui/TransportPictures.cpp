/*
 * Draws toolbar pictures from code and loads them into image lists. Two tables hold the drawings
 * in index order; each public method picks indexes from one of them, and the local fill collects
 * those drawings and hands them to Sketch::fill_list. A picture's place in the result is the
 * number by which buttons refer to it, so the tables and the enums in the header must change
 * together.
 */
#include "transport_ui/TransportPictures.h"

#include "controls/Sketch.h"

#include <algorithm>
#include <vector>

namespace {

using Drawing = Sketch::Drawing;
using namespace sketch;

// Covers x to x + 13 and y to y + 9, so inside a 16-pixel picture x can be at most 2 and y at most
// 6. The wheels are drawn last to lie over the body.
void truck(Sketch& s, int x, int y)
{
    s.box(x, y, x + 9, y + 6, kBlue, kInk);
    s.shape({{x + 9, y + 2}, {x + 12, y + 2}, {x + 13, y + 4}, {x + 13, y + 6}, {x + 9, y + 6}}, kLightBlue, kInk);
    s.ellipse(x + 1, y + 5, x + 5, y + 9, kInk, kInk);
    s.ellipse(x + 8, y + 5, x + 12, y + 9, kInk, kInk);
}

const std::vector<Drawing>& commands()
{
    // Built on the first call and kept. The position of an entry is its command_picture value.
    static const std::vector<Drawing> kCommands = {
        &Sketch::plus,                      // add
        &Sketch::cross,                     // remove
        &Sketch::pencil,                    // edit
        &Sketch::pages,                     // copy
        &Sketch::folder,                    // open
        &Sketch::sheet_out,                 // export
        &Sketch::disk,                      // save
        [](Sketch& s) { s.arrow(true); },   // move up
        [](Sketch& s) { s.arrow(false); },  // move down
        &Sketch::rows,                      // renumber
        &Sketch::play,                      // play
        [](Sketch& s) {                     // details
            s.sheet();
            s.ellipse(7, 7, 13, 13, kLightBlue, kBlue);
            s.line({{12, 12}, {15, 15}}, kBlue, 2);
        },
        [](Sketch& s) {  // assign
            // The plus is drawn after the truck so that it stays on top where it meets the cab.
            truck(s, 1, 5);
            s.fill(11, 1, 13, 8, kGreen);
            s.fill(9, 3, 15, 5, kGreen);
        },
        [](Sketch& s) { truck(s, 1, 4); },  // truck
        &Sketch::palette,                   // colourize
        &Sketch::wheel,                     // settings
    };
    return kCommands;
}

const std::vector<Drawing>& views()
{
    // Positions match view_picture. An entry put in the middle shifts the numbers of those after
    // it, and one added at the end stays out of the list until kViewCount grows.
    static const std::vector<Drawing> kViews = {
        &Sketch::eye,                                            // show
        &Sketch::eye_struck,                                     // hide
        [](Sketch& s) { s.pointer(kPaper); },                    // select
        &Sketch::magnifier,                                      // zoom to
        &Sketch::overlap,                                        // transparent
        &Sketch::isolated,                                       // isolate
        [](Sketch& s) { s.box(2, 2, 14, 14, kOrange, kInk); },  // colour
        &Sketch::no_colour,                                      // clear colour
        &Sketch::circle_arrow,                                   // refresh
    };
    return kViews;
}

// Replaces the list's pictures by the drawings at the indexes, in that order.
void fill(TcxImageList* images, const std::vector<Drawing>& drawings, const std::vector<int>& indexes)
{
    std::vector<Drawing> chosen;
    // at() throws on an index outside the table, a negative one included, since the cast makes it
    // huge. This happens before the image list is touched.
    for (int index : indexes)
        chosen.push_back(drawings.at(static_cast<std::size_t>(index)));
    Sketch::fill_list(images, chosen);
}

std::vector<int> first(int count)
{
    std::vector<int> indexes;
    for (int i = 0; i < count; ++i)
        indexes.push_back(i);
    return indexes;
}

}

void TransportPictures::fill_commands(TcxImageList* images, int count)
{
    // The clamp keeps the indexes inside the table: 20 gives all 16 pictures, -1 gives none.
    fill(images, commands(), first(std::clamp(count, 0, kCommandCount)));
}

void TransportPictures::fill_view(TcxImageList* images) { fill(images, views(), first(kViewCount)); }

// Picks from the command table in library_picture order: place 5 is command 6, save, and place 6
// is command 13, truck. Export is left out.
void TransportPictures::fill_library(TcxImageList* images) { fill(images, commands(), {0, 1, 2, 3, 4, 6, 13}); }

