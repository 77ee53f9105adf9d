#include "controls/Sketch.h"

#include "platform/dx/TcxImageList.h"
#include "platform/vcl/TBitmap.h"
#include "platform/win/Drawing.h"

void Sketch::fill(int left, int top, int right, int bottom, TColor color)
{
    m_canvas->Brush()->SetStyle(bsSolid);
    m_canvas->Brush()->SetColor(color);
    m_canvas->FillRect(TRect(left, top, right, bottom));
}

void Sketch::box(int left, int top, int right, int bottom, TColor face, TColor edge)
{
    use(face, edge, 1);
    m_canvas->Rectangle(left, top, right, bottom);
}

void Sketch::line(std::initializer_list<TPoint> points, TColor color, int width)
{
    use(color, color, width);
    const TPoint* p = points.begin();
    m_canvas->MoveTo(p->X, p->Y);
    for (++p; p != points.end(); ++p)
        m_canvas->LineTo(p->X, p->Y);
}

void Sketch::shape(std::initializer_list<TPoint> points, TColor face, TColor edge)
{
    use(face, edge, 1);
    std::vector<POINT> corners;
    for (const TPoint& p : points)
        corners.push_back(POINT{p.X, p.Y});
    Polygon(m_canvas->Handle(), corners.data(), static_cast<int>(corners.size()));
}

void Sketch::ellipse(int left, int top, int right, int bottom, TColor face, TColor edge, bool hollow)
{
    use(face, edge, 1);
    if (hollow)
        m_canvas->Brush()->SetStyle(bsClear);
    Ellipse(m_canvas->Handle(), left, top, right, bottom);
}

void Sketch::plus()
{
    fill(7, 2, 10, 15, sketch::kGreen);
    fill(2, 7, 15, 10, sketch::kGreen);
}

void Sketch::cross()
{
    line({{4, 4}, {13, 13}}, sketch::kRed, 3);
    line({{13, 4}, {4, 13}}, sketch::kRed, 3);
}

void Sketch::arrow(bool up)
{
    if (up)
        shape({{8, 2}, {14, 8}, {10, 8}, {10, 14}, {6, 14}, {6, 8}, {2, 8}}, sketch::kBlue, sketch::kInk);
    else
        shape({{8, 14}, {14, 8}, {10, 8}, {10, 2}, {6, 2}, {6, 8}, {2, 8}}, sketch::kBlue, sketch::kInk);
}

void Sketch::folder() { shape({{1, 4}, {6, 4}, {7, 6}, {14, 6}, {14, 13}, {1, 13}}, sketch::kYellow, sketch::kInk); }

void Sketch::disk()
{
    box(2, 2, 14, 14, sketch::kBlue, sketch::kInk);
    fill(4, 3, 12, 8, sketch::kPaper);
    fill(5, 10, 11, 14, sketch::kLightBlue);
}

void Sketch::sheet()
{
    box(3, 1, 13, 15, sketch::kPaper, sketch::kInk);
    for (int y : {4, 7, 10})
        line({{5, y}, {11, y}}, sketch::kGrey);
}

void Sketch::eye()
{
    ellipse(1, 4, 15, 12, sketch::kPaper, sketch::kInk);
    ellipse(5, 5, 11, 11, sketch::kBlue, sketch::kInk);
    fill(7, 7, 9, 9, sketch::kInk);
}

void Sketch::fill_list(TcxImageList* images, const std::vector<Drawing>& drawings, int size)
{
    images->Clear();
    images->SetWidth(size);
    images->SetHeight(size);
    for (const Drawing& drawing : drawings) {
        TBitmap picture;
        picture.SetSize(size, size);
        Sketch sketch(picture.Canvas());
        sketch.fill(0, 0, size, size, sketch::kTransparent);
        drawing(sketch);
        picture.Canvas()->SetPixels(0, size - 1, sketch::kTransparent);
        images->Add(&picture, nullptr);
    }
}

void Sketch::use(TColor face, TColor edge, int width)
{
    m_canvas->Brush()->SetStyle(bsSolid);
    m_canvas->Brush()->SetColor(face);
    m_canvas->Pen()->SetStyle(psSolid);
    m_canvas->Pen()->SetColor(edge);
    m_canvas->Pen()->SetWidth(width);
}
