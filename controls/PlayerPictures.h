#pragma once
// The animation players' pictures, drawn in code at 16 x 16 pixels: 0 stop, 1 play, 2 pause,
// 3 to the start, 4 to the end.

class TcxImageList;

// Where each picture stands in the list.
namespace player_picture {
enum : int { kStop, kPlay, kPause, kToStart, kToEnd };
}

class PlayerPictures {
public:
    static constexpr int kCount = 5;

    // Replaces the list's pictures by the players'.
    static void fill(TcxImageList* images);
};
