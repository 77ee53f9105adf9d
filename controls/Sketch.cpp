/*
 * Draws small pictures from a few primitives and builds image lists out of them. fill_list gives
 * each drawing a fresh bitmap, wraps its canvas in a Sketch, runs the drawing and adds the result
 * to the list. Each primitive sets the brush or pen it needs, so none depends on what was drawn
 * before. Shapes paint over earlier ones, so the order of calls within a picture matters.
 */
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
    // The first point is read without a test, so the list needs at least one; a single point only
    // moves the pen.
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
    // Polygon joins the last corner to the first by itself, so callers list each corner once.
    Polygon(m_canvas->Handle(), corners.data(), static_cast<int>(corners.size()));
}

void Sketch::ellipse(int left, int top, int right, int bottom, TColor face, TColor edge, bool hollow)
{
    use(face, edge, 1);
    // This has to follow use(), which sets the brush solid; the next primitive makes it solid
    // again.
    if (hollow)
        m_canvas->Brush()->SetStyle(bsClear);
    Ellipse(m_canvas->Handle(), left, top, right, bottom);
}

void Sketch::plus()
{
    // FillRect leaves out the right and bottom edges: this bar covers columns 7 to 9 and rows 2 to
    // 14, and the other is its mirror, so both centre on pixel 8.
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
    // The down arrow is the up arrow with each y replaced by 16 - y: the tip moves from 2 to 14
    // and the shoulders stay at 8.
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
    // LineTo stops short of its end point, so these one-pixel lines cover columns 5 to 10.
    for (int y : {4, 7, 10})
        line({{5, y}, {11, y}}, sketch::kGrey);
}

void Sketch::sheet_out()
{
    sheet();
    // Drawn after the sheet, the arrow covers part of it, and its tip at x = 15 reaches past the
    // sheet's right edge at 13.
    shape({{8, 9}, {12, 9}, {12, 6}, {15, 11}, {12, 15}, {12, 13}, {8, 13}}, sketch::kGreen, sketch::kInk);
}

void Sketch::pages()
{
    box(2, 1, 10, 11, sketch::kPaper, sketch::kInk);
    box(6, 5, 14, 15, sketch::kPaper, sketch::kInk);
}

void Sketch::pencil()
{
    line({{3, 13}, {13, 3}}, sketch::kYellow, 3);
    line({{2, 14}, {4, 12}}, sketch::kInk, 2);
}

void Sketch::pointer(TColor face)
{
    shape({{3, 1}, {12, 10}, {8, 10}, {10, 15}, {8, 15}, {6, 11}, {3, 13}}, face, sketch::kInk);
}

void Sketch::eye()
{
    ellipse(1, 4, 15, 12, sketch::kPaper, sketch::kInk);
    ellipse(5, 5, 11, 11, sketch::kBlue, sketch::kInk);
    fill(7, 7, 9, 9, sketch::kInk);
}

void Sketch::eye_struck()
{
    eye();
    line({{2, 14}, {14, 2}}, sketch::kRed, 2);
}

void Sketch::magnifier()
{
    ellipse(1, 1, 11, 11, sketch::kLightBlue, sketch::kInk);
    line({{9, 9}, {14, 14}}, sketch::kInk, 3);
}

void Sketch::palette()
{
    box(1, 1, 15, 15, sketch::kPaper, sketch::kInk);
    fill(3, 3, 8, 8, sketch::kRed);
    fill(8, 3, 13, 8, sketch::kGreen);
    fill(3, 8, 8, 13, sketch::kBlue);
    fill(8, 8, 13, 13, sketch::kYellow);
}

void Sketch::no_colour()
{
    box(2, 2, 14, 14, sketch::kPaper, sketch::kInk);
    line({{3, 13}, {13, 3}}, sketch::kRed, 2);
}

void Sketch::overlap()
{
    box(1, 1, 11, 11, sketch::kLightBlue, sketch::kGrey);
    // The second box hides the first where they meet, which puts it in front.
    box(5, 5, 15, 15, sketch::kPaper, sketch::kGrey);
}

void Sketch::isolated()
{
    box(1, 1, 15, 15, sketch::kPaper, sketch::kGrey);
    fill(5, 5, 11, 11, sketch::kBlue);
}

void Sketch::circle_arrow()
{
    ellipse(2, 2, 14, 14, sketch::kPaper, sketch::kGreen);
    shape({{9, 1}, {14, 4}, {9, 7}}, sketch::kGreen, sketch::kGreen);
}

void Sketch::wheel()
{
    ellipse(2, 2, 14, 14, sketch::kGrey, sketch::kInk);
    ellipse(5, 5, 11, 11, sketch::kPaper, sketch::kInk);
}

void Sketch::play() { shape({{4, 2}, {13, 8}, {4, 14}}, sketch::kGreen, sketch::kInk); }

void Sketch::rows()
{
    // Marks three pixels high at a step of 5 leave two blank rows between them, and the last one
    // ends at row 14.
    for (int y : {2, 7, 12}) {
        fill(2, y, 5, y + 3, sketch::kBlue);
        line({{7, y + 1}, {14, y + 1}}, sketch::kInk, 2);
    }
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
        // The whole square starts in the transparent colour, so whatever the drawing leaves
        // untouched stays see-through.
        sketch.fill(0, 0, size, size, sketch::kTransparent);
        drawing(sketch);
        // A drawing may have painted over the bottom-left corner, pixel (0, 15) at size 16, so its
        // colour is set again before the picture is added without a mask.
        picture.Canvas()->SetPixels(0, size - 1, sketch::kTransparent);
        images->Add(&picture, nullptr);
    }
}

void Sketch::use(TColor face, TColor edge, int width)
{
    // The styles are set each time because a hollow ellipse leaves the brush clear.
    m_canvas->Brush()->SetStyle(bsSolid);
    m_canvas->Brush()->SetColor(face);
    m_canvas->Pen()->SetStyle(psSolid);
    m_canvas->Pen()->SetColor(edge);
    m_canvas->Pen()->SetWidth(width);
}
