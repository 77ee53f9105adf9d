#pragma once
// The pictures of the transport windows' buttons, drawn in code: 16 x 16 pixels, with magenta
// as the transparent colour. A place that no button shows stays an empty picture.

class TImageList;

struct TransportPictures {
    // The 16 pictures of the tool buttons: 0 add, 1 remove, 5 export, 7 up, 8 down, 9 renumber,
    // 10 animate, 11 details, 12 assign, 14 colourize.
    static void FillImages(TImageList* list);
    // The 9 pictures of the view buttons: 1 hide, 2 highlight, 3 zoom to.
    static void FillViewImages(TImageList* list);
};
