#include "transport_ui/TransportPictures.h"

#include "controls/Sketch.h"

#include <algorithm>
#include <vector>

namespace {

using Drawing = Sketch::Drawing;
using namespace sketch;

void truck(Sketch& s, int x, int y)
{
    s.box(x, y, x + 9, y + 6, kBlue, kInk);
    s.shape({{x + 9, y + 2}, {x + 12, y + 2}, {x + 13, y + 4}, {x + 13, y + 6}, {x + 9, y + 6}}, kLightBlue, kInk);
    s.ellipse(x + 1, y + 5, x + 5, y + 9, kInk, kInk);
    s.ellipse(x + 8, y + 5, x + 12, y + 9, kInk, kInk);
}

const std::vector<Drawing>& commands()
{
    static const std::vector<Drawing> kCommands = {
        &Sketch::plus,   // add
        &Sketch::cross,  // remove
        [](Sketch& s) {  // edit
            s.line({{3, 13}, {13, 3}}, kYellow, 3);
            s.line({{2, 14}, {4, 12}}, kInk, 2);
        },
        [](Sketch& s) {  // copy
            s.box(2, 1, 10, 11, kPaper, kInk);
            s.box(6, 5, 14, 15, kPaper, kInk);
        },
        &Sketch::folder,  // open
        [](Sketch& s) {   // export
            s.sheet();
            s.shape({{8, 9}, {12, 9}, {12, 6}, {15, 11}, {12, 15}, {12, 13}, {8, 13}}, kGreen, kInk);
        },
        &Sketch::disk,                      // save
        [](Sketch& s) { s.arrow(true); },   // move up
        [](Sketch& s) { s.arrow(false); },  // move down
        [](Sketch& s) {                      // renumber
            for (int y : {2, 7, 12}) {
                s.fill(2, y, 5, y + 3, kBlue);
                s.line({{7, y + 1}, {14, y + 1}}, kInk, 2);
            }
        },
        [](Sketch& s) { s.shape({{4, 2}, {13, 8}, {4, 14}}, kGreen, kInk); },  // play
        [](Sketch& s) {                                                        // details
            s.sheet();
            s.ellipse(7, 7, 13, 13, kLightBlue, kBlue);
            s.line({{12, 12}, {15, 15}}, kBlue, 2);
        },
        [](Sketch& s) {  // assign
            truck(s, 1, 5);
            s.fill(11, 1, 13, 8, kGreen);
            s.fill(9, 3, 15, 5, kGreen);
        },
        [](Sketch& s) { truck(s, 1, 4); },  // truck
        [](Sketch& s) {                     // colourize
            s.box(1, 1, 15, 15, kPaper, kInk);
            s.fill(3, 3, 8, 8, kRed);
            s.fill(8, 3, 13, 8, kGreen);
            s.fill(3, 8, 8, 13, kBlue);
            s.fill(8, 8, 13, 13, kYellow);
        },
        [](Sketch& s) {  // settings
            s.ellipse(2, 2, 14, 14, kGrey, kInk);
            s.ellipse(5, 5, 11, 11, kPaper, kInk);
        },
    };
    return kCommands;
}

const std::vector<Drawing>& views()
{
    static const std::vector<Drawing> kViews = {
        &Sketch::eye,    // show
        [](Sketch& s) {  // hide
            s.eye();
            s.line({{2, 14}, {14, 2}}, kRed, 2);
        },
        [](Sketch& s) {  // select
            s.shape({{3, 1}, {12, 10}, {8, 10}, {10, 15}, {8, 15}, {6, 11}, {3, 13}}, kPaper, kInk);
        },
        [](Sketch& s) {  // zoom to
            s.ellipse(1, 1, 11, 11, kLightBlue, kInk);
            s.line({{9, 9}, {14, 14}}, kInk, 3);
        },
        [](Sketch& s) {  // transparent
            s.box(1, 1, 11, 11, kLightBlue, kGrey);
            s.box(5, 5, 15, 15, kPaper, kGrey);
        },
        [](Sketch& s) {  // isolate
            s.box(1, 1, 15, 15, kPaper, kGrey);
            s.fill(5, 5, 11, 11, kBlue);
        },
        [](Sketch& s) { s.box(2, 2, 14, 14, kOrange, kInk); },  // colour
        [](Sketch& s) {                                         // clear colour
            s.box(2, 2, 14, 14, kPaper, kInk);
            s.line({{3, 13}, {13, 3}}, kRed, 2);
        },
        [](Sketch& s) {  // refresh
            s.ellipse(2, 2, 14, 14, kPaper, kGreen);
            s.shape({{9, 1}, {14, 4}, {9, 7}}, kGreen, kGreen);
        },
    };
    return kViews;
}

// Replaces the list's pictures by the drawings at the indexes, in that order.
void fill(TcxImageList* images, const std::vector<Drawing>& drawings, const std::vector<int>& indexes)
{
    std::vector<Drawing> chosen;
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
    fill(images, commands(), first(std::clamp(count, 0, kCommandCount)));
}

void TransportPictures::fill_view(TcxImageList* images) { fill(images, views(), first(kViewCount)); }

void TransportPictures::fill_library(TcxImageList* images) { fill(images, commands(), {0, 1, 2, 3, 4, 6, 13}); }

