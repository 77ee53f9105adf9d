#pragma once
// The pictures of the property chooser's image list, drawn in code at 16 x 16 pixels: 0 add,
// 1 remove, 2 move up, 3 move down, 4 to 8 unused (empty), 9 presets, 10 open a list file, 11 save
// the list to a file.

class TcxImageList;

class ChooserPictures {
public:
    static constexpr int kCount = 12;

    // Replaces the list's pictures by the chooser's.
    static void fill(TcxImageList* images);
};
