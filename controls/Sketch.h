#pragma once
// The windows' small image-list pictures, drawn in code: the palette they share, a pen-and-brush
// vocabulary over one picture's canvas, and the filling of an image list from such drawings.

#include "platform/vcl/TColor.h"
#include "platform/vcl/Types.h"

#include <functional>
#include <initializer_list>
#include <vector>

class TCanvas;
class TcxImageList;

namespace sketch {

// The bottom-left pixel keeps this colour, so the image list leaves it out everywhere.
constexpr TColor kTransparent = static_cast<TColor>(0xFF00FF);

// TColor values: blue, green and red bytes from the top.
constexpr TColor kInk = static_cast<TColor>(0x473A2E);
constexpr TColor kBlue = static_cast<TColor>(0xCC7329);
constexpr TColor kLightBlue = static_cast<TColor>(0xF0CA9E);
constexpr TColor kGreen = static_cast<TColor>(0x489E33);
constexpr TColor kRed = static_cast<TColor>(0x2E33D1);
constexpr TColor kYellow = static_cast<TColor>(0x26C2F2);
constexpr TColor kPaper = static_cast<TColor>(0xF5FAFA);
constexpr TColor kGrey = static_cast<TColor>(0x999999);
constexpr TColor kOrange = static_cast<TColor>(0x1F85F2);

}

class Sketch {
public:
    using Drawing = std::function<void(Sketch&)>;

    explicit Sketch(TCanvas* canvas) : m_canvas(canvas) {}

    void fill(int left, int top, int right, int bottom, TColor color);
    void box(int left, int top, int right, int bottom, TColor face, TColor edge);
    void line(std::initializer_list<TPoint> points, TColor color, int width = 1);
    void shape(std::initializer_list<TPoint> points, TColor face, TColor edge);
    // A hollow ellipse draws its outline alone.
    void ellipse(int left, int top, int right, int bottom, TColor face, TColor edge, bool hollow = false);

    // Pictures the windows share, at 16 x 16 pixels.
    void plus();
    void cross();
    void arrow(bool up);
    void folder();
    void disk();
    // A sheet with three lines of text.
    void sheet();
    // The sheet with a green arrow leaving it.
    void sheet_out();
    // Two overlapping pages.
    void pages();
    void pencil();
    void pointer(TColor face);
    void eye();
    void eye_struck();
    void magnifier();
    // Four colours in a frame.
    void palette();
    // A blank square struck through in red.
    void no_colour();
    // A light square seen through a blank one in front of it.
    void overlap();
    // One block alone in an empty frame.
    void isolated();
    // A circle with an arrow head on it.
    void circle_arrow();
    void wheel();
    void play();
    // Three rows, each a blue mark and a line.
    void rows();

    // Replaces the list's pictures by the drawings, square of `size` pixels each, in that order.
    static void fill_list(TcxImageList* images, const std::vector<Drawing>& drawings, int size = 16);

private:
    void use(TColor face, TColor edge, int width);

    TCanvas* m_canvas;
};
