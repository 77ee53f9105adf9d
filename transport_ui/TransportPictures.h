#pragma once
// The pictures of the transport windows' two image lists, drawn in code at 16 x 16 pixels.
// The command list (`images`): 0 add, 1 remove, 2 edit, 3 copy, 4 open, 5 export, 6 save,
// 7 move up, 8 move down, 9 renumber, 10 play, 11 details, 12 assign, 13 truck, 14 colourize,
// 15 settings. The view list (`imagesView`): 0 show, 1 hide, 2 select, 3 zoom to, 4 transparent,
// 5 isolate, 6 colour, 7 clear colour, 8 refresh. The truck library's list: 0 add, 1 remove,
// 2 edit, 3 copy, 4 open, 5 save, 6 truck. The animation players' pictures are in
// controls/PlayerPictures.h.

class TcxImageList;

// Where each picture stands in its list.
namespace command_picture {
enum : int {
    kAdd, kRemove, kEdit, kCopy, kOpen, kExport, kSave, kMoveUp, kMoveDown, kRenumber, kPlay, kDetails, kAssign,
    kTruck, kColorize, kSettings
};
}
namespace view_picture {
enum : int { kShow, kHide, kSelect, kZoomTo, kTransparent, kIsolate, kColor, kClearColor, kRefresh };
}
namespace library_picture {
enum : int { kAdd, kRemove, kEdit, kCopy, kOpen, kSave, kTruck };
}

class TransportPictures {
public:
    static constexpr int kCommandCount = 16;
    static constexpr int kViewCount = 9;
    static constexpr int kLibraryCount = 7;

    // Replaces the list's pictures by the first `count` command pictures (at most kCommandCount).
    static void fill_commands(TcxImageList* images, int count = kCommandCount);
    // Replaces the list's pictures by the view pictures.
    static void fill_view(TcxImageList* images);
    // Replaces the list's pictures by the truck library's.
    static void fill_library(TcxImageList* images);
};
