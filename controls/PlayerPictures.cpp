/*
 * Fills an image list with five player pictures by handing a fixed table of drawings to
 * Sketch::fill_list.
 */
#include "controls/PlayerPictures.h"

#include "controls/Sketch.h"

#include <vector>

void PlayerPictures::fill(TcxImageList* images)
{
    using namespace sketch;
    // The order must follow the player_picture values, since a picture's place in this table
    // becomes its index in the list.
    static const std::vector<Sketch::Drawing> kPlayer = {
        [](Sketch& s) { s.box(4, 4, 13, 13, kRed, kInk); },                   // stop
        [](Sketch& s) { s.shape({{5, 3}, {13, 8}, {5, 13}}, kGreen, kInk); },  // play
        [](Sketch& s) {                                                       // pause
            // Right edges are exclusive, so the bars cover columns 4 to 6 and 9 to 11, with two
            // columns between them.
            s.box(4, 3, 7, 13, kBlue, kInk);
            s.box(9, 3, 12, 13, kBlue, kInk);
        },
        [](Sketch& s) {  // to the start
            s.box(3, 3, 5, 13, kBlue, kInk);
            s.shape({{13, 3}, {6, 8}, {13, 13}}, kBlue, kInk);
        },
        [](Sketch& s) {  // to the end
            s.shape({{3, 3}, {10, 8}, {3, 13}}, kBlue, kInk);
            s.box(11, 3, 13, 13, kBlue, kInk);
        },
    };
    Sketch::fill_list(images, kPlayer);
}
