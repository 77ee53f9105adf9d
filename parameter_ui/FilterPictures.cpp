/*
 * Draws each picture with Sketch calls and hands the whole table to the image list. A drawing's
 * position in the table is its picture's index, so the table's order has to agree with the
 * constants in the header.
 */
#include "parameter_ui/FilterPictures.h"

#include "controls/Sketch.h"

#include <vector>

namespace {

// Colours of these pictures beyond the shared palette.
constexpr TColor kBoxEdge = static_cast<TColor>(0x707070);
constexpr TColor kMark = static_cast<TColor>(0x303030);

using Drawing = Sketch::Drawing;
using namespace sketch;

// The three box states share this outline, so they line up and differ only in their mark.
void check_box(Sketch& s) { s.box(2, 2, 15, 15, clWhite, kBoxEdge); }

const std::vector<Drawing>& drawings()
{
    // Built once, on the first call. A drawing inserted in the middle shifts the later ones: the
    // unchecked box has to stay entry 7, the checked one 8 and the grayed one 18.
    static const std::vector<Drawing> kDrawings = {
        &Sketch::plus,                      // add
        &Sketch::pages,                     // copy
        &Sketch::pencil,                    // rename
        [](Sketch& s) { s.arrow(true); },   // move up
        [](Sketch& s) { s.arrow(false); },  // move down
        &Sketch::cross,                     // remove
        [](Sketch& s) {                     // apply
            s.line({{2, 8}, {6, 12}, {14, 3}}, kGreen, 3);
        },
        [](Sketch& s) { check_box(s); },  // unchecked box
        [](Sketch& s) {                   // checked box
            // The box goes first, because its white fill would cover the tick.
            check_box(s);
            s.line({{5, 8}, {7, 11}, {12, 5}}, kMark, 2);
        },
        &Sketch::folder,                       // import
        &Sketch::sheet_out,                    // export
        [](Sketch& s) { s.pointer(kPaper); },  // select
        [](Sketch& s) {                        // allow select
            s.pointer(kLightBlue);
            s.line({{10, 3}, {12, 5}, {15, 1}}, kGreen, 2);
        },
        &Sketch::overlap,  // transparent
        [](Sketch& s) {    // inactive
            s.box(2, 2, 14, 14, kGrey, kInk);
            s.line({{3, 13}, {13, 3}}, kPaper, 2);
        },
        &Sketch::palette,       // colour
        &Sketch::rows,          // configuration
        &Sketch::circle_arrow,  // automatic apply
        [](Sketch& s) {         // grayed box
            check_box(s);
            // The square from 5 to 12 leaves three units to the box's edges at 2 and 15.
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
