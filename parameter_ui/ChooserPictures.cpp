#include "parameter_ui/ChooserPictures.h"

#include "controls/Sketch.h"
#include "platform/dx/TcxImageList.h"
#include "platform/vcl/TBitmap.h"
#include "platform/win/Drawing.h"

#include <initializer_list>
#include <vector>

namespace {

using namespace sketch;

void fill_rect(TCanvas* canvas, int left, int top, int right, int bottom, TColor color)
{
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(TRect(left, top, right, bottom));
}

void use(TCanvas* canvas, TColor face, TColor edge, int width = 1)
{
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(face);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(edge);
    canvas->Pen()->SetWidth(width);
}

void line(TCanvas* canvas, std::initializer_list<TPoint> points, TColor color, int width)
{
    use(canvas, color, color, width);
    const TPoint* p = points.begin();
    canvas->MoveTo(p->X, p->Y);
    for (++p; p != points.end(); ++p)
        canvas->LineTo(p->X, p->Y);
}

void shape(TCanvas* canvas, std::initializer_list<TPoint> points, TColor face, TColor edge)
{
    use(canvas, face, edge);
    std::vector<POINT> corners;
    for (const TPoint& p : points)
        corners.push_back(POINT{p.X, p.Y});
    Polygon(canvas->Handle(), corners.data(), static_cast<int>(corners.size()));
}

void box(TCanvas* canvas, int left, int top, int right, int bottom, TColor face, TColor edge)
{
    use(canvas, face, edge);
    canvas->Rectangle(left, top, right, bottom);
}

void draw(TCanvas* canvas, int index)
{
    switch (index) {
    case 0:  // add
        fill_rect(canvas, 7, 2, 10, 15, kGreen);
        fill_rect(canvas, 2, 7, 15, 10, kGreen);
        break;
    case 1:  // remove
        line(canvas, {{4, 4}, {13, 13}}, kRed, 3);
        line(canvas, {{13, 4}, {4, 13}}, kRed, 3);
        break;
    case 2:  // move up
        shape(canvas, {{8, 2}, {14, 8}, {10, 8}, {10, 14}, {6, 14}, {6, 8}, {2, 8}}, kBlue, kInk);
        break;
    case 3:  // move down
        shape(canvas, {{8, 14}, {14, 8}, {10, 8}, {10, 2}, {6, 2}, {6, 8}, {2, 8}}, kBlue, kInk);
        break;
    case 9:  // presets: a list with a marker
        box(canvas, 2, 1, 13, 15, kPaper, kInk);
        for (int y : {4, 7, 10})
            line(canvas, {{4, y}, {10, y}}, kGrey, 1);
        shape(canvas, {{11, 8}, {15, 11}, {11, 14}}, kYellow, kInk);
        break;
    case 10:  // open a list file
        shape(canvas, {{1, 4}, {6, 4}, {7, 6}, {14, 6}, {14, 13}, {1, 13}}, kYellow, kInk);
        break;
    case 11:  // save the list
        box(canvas, 2, 2, 14, 14, kBlue, kInk);
        fill_rect(canvas, 4, 3, 12, 8, kPaper);
        fill_rect(canvas, 5, 10, 11, 14, kLightBlue);
        break;
    default:
        break;
    }
}

}

void ChooserPictures::fill(TcxImageList* images)
{
    images->Clear();
    images->SetWidth(16);
    images->SetHeight(16);
    for (int index = 0; index < kCount; ++index) {
        TBitmap picture;
        picture.SetSize(16, 16);
        TCanvas* canvas = picture.Canvas();
        fill_rect(canvas, 0, 0, 16, 16, kTransparent);
        draw(canvas, index);
        canvas->SetPixels(0, 15, kTransparent);
        images->Add(&picture, nullptr);
    }
}
