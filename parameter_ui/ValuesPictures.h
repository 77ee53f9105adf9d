#pragma once
// The values window's 26 pictures, drawn in code at 16 x 16 pixels: 0 clear filter, 1 merge
// terms, 2 remove filter, 3 add filter, 4 select, 5 zoom to, 6 show, 7 hide, 8 activate,
// 9 deactivate, 10 colour, 11 move up, 12 move down, 13 recalculate, 14 configure, 15 animate,
// 16 filter, 17 save, 18 open, 19 pause, 20 stop, 21 transparent, 22 isolate, 23 sort ascending,
// 24 sort descending, 25 default colour.

class TcxImageList;

class ValuesPictures {
public:
    static constexpr int kCount = 26;

    // Replaces the list's pictures by the window's.
    static void fill(TcxImageList* images);
};
