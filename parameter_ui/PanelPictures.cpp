#include "parameter_ui/PanelPictures.h"

#include "controls/Sketch.h"
#include "platform/dx/TcxImageList.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"

namespace {

using namespace sketch;

void fill_rect(TCanvas* canvas, int left, int top, int right, int bottom, TColor color)
{
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(TRect(left, top, right, bottom));
}

void docked_sign(TCanvas* canvas)
{
    // The window: a frame with a blue title bar.
    fill_rect(canvas, 0, 3, 9, 12, kInk);
    fill_rect(canvas, 1, 6, 8, 11, kPaper);
    fill_rect(canvas, 1, 4, 8, 6, kBlue);
    // The arrow from its middle out past the top-right corner.
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(kInk);
    canvas->Pen()->SetWidth(1);
    for (int step = 0; step < 6; ++step)
        fill_rect(canvas, 4 + step, 7 - step, 6 + step, 8 - step, kInk);
    fill_rect(canvas, 7, 0, 12, 1, kInk);
    fill_rect(canvas, 11, 0, 12, 5, kInk);
}

}

void PanelPictures::fill(TcxImageList* images)
{
    images->Clear();
    images->SetWidth(kSize);
    images->SetHeight(kSize);
    TBitmap picture;
    picture.SetSize(kSize, kSize);
    fill_rect(picture.Canvas(), 0, 0, kSize, kSize, kTransparent);
    docked_sign(picture.Canvas());
    picture.Canvas()->SetPixels(0, kSize - 1, kTransparent);
    images->Add(&picture, nullptr);
}
