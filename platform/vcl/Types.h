/*
 * Value types for screen geometry, compared member by member. TRect converts to and from RECT
 * implicitly, so it can be handed to platform calls and filled from their results. No operation
 * reorders edges.
 */
#pragma once
// The platform's point, size and rectangle; a rectangle's right and bottom edges lie outside it.

#include "platform/win/GdiTypes.h"

struct TPoint {
    int X{0};
    int Y{0};
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx{0};
    int cy{0};
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int Left{0};
    int Top{0};
    int Right{0};
    int Bottom{0};

    TRect() = default;
    TRect(int left, int top, int right, int bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
    TRect(const RECT& r) : Left(r.left), Top(r.top), Right(r.right), Bottom(r.bottom) {}

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Crossed edges count as empty too: Rect(10, 0, 4, 5) has Width() -6 and is empty.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    void Offset(int dx, int dy)
    {
        Left += dx;
        Right += dx;
        Top += dy;
        Bottom += dy;
    }
    // Moves each edge outwards, so the width grows by twice dx. Negative values shrink and may
    // cross the edges: Rect(0, 0, 4, 4) inflated by -3, -3 becomes (3, 3, 1, 1).
    void Inflate(int dx, int dy)
    {
        Left -= dx;
        Right += dx;
        Top -= dy;
        Bottom += dy;
    }
    operator RECT() const { return RECT{Left, Top, Right, Bottom}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return TRect(left, top, right, bottom); }
inline TPoint Point(int x, int y) { return TPoint{x, y}; }
