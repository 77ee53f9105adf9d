#pragma once
// The 19 pictures of the group-configuration editor's image list, drawn in code at 16 x 16
// pixels: 0 add, 1 copy, 2 rename, 3 move up, 4 move down, 5 remove, 6 apply, 7 unchecked box,
// 8 checked box, 9 import, 10 export, 11 select, 12 allow select, 13 transparent, 14 inactive,
// 15 colour, 16 configuration, 17 automatic apply, 18 grayed box.

class TcxImageList;

class FilterPictures {
public:
    static constexpr int kCount = 19;
    static constexpr int kUnchecked = 7;
    static constexpr int kChecked = 8;
    static constexpr int kGrayed = 18;

    // Replaces the list's pictures by the editor's.
    static void fill(TcxImageList* images);
};
