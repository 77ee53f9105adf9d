#pragma once
// The property panel's picture, drawn in code at 12 x 12 pixels: 0 the docked sign, a window
// with an arrow pointing out of it, shown in the header's first cell while a click there can
// take the panel out.

class TcxImageList;

class PanelPictures {
public:
    static constexpr int kSize = 12;

    // Replaces the list's pictures by the panel's.
    static void fill(TcxImageList* images);
};
