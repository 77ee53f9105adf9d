#include "transport_ui/TransportPictures.h"

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TImageList.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

constexpr TColor kTransparent = static_cast<TColor>(0xFF00FF);
constexpr TColor kGreen = static_cast<TColor>(0x2E9A2E);
constexpr TColor kRed = static_cast<TColor>(0x2A2AD0);
constexpr TColor kBlue = static_cast<TColor>(0xB86A1E);
constexpr TColor kDark = static_cast<TColor>(0x404040);
constexpr TColor kPaper = static_cast<TColor>(0xF4F4F4);
constexpr TColor kAmber = static_cast<TColor>(0x1EA0F0);

using Painter = std::function<void(TCanvas&)>;

void fill(TCanvas& c, TColor color, int left, int top, int right, int bottom)
{
    c.Brush()->SetColor(color);
    c.FillRect(TRect(left, top, right, bottom));
}

void box(TCanvas& c, TColor line, TColor face, int left, int top, int right, int bottom)
{
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(line);
    c.Brush()->SetColor(face);
    c.Rectangle(left, top, right, bottom);
}

void polyline(TCanvas& c, TColor color, int width, std::initializer_list<std::pair<int, int>> points)
{
    c.Pen()->SetColor(color);
    c.Pen()->SetWidth(width);
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            c.MoveTo(x, y);
        else
            c.LineTo(x, y);
        first = false;
    }
}

// An arrow along the column x from y1 to y2, its head at y2.
void vertical_arrow(TCanvas& c, TColor color, int x, int y1, int y2)
{
    fill(c, color, x - 1, std::min(y1, y2), x + 2, std::max(y1, y2));
    const int step = y2 > y1 ? -1 : 1;
    for (int i = 0; i < 5; ++i)
        fill(c, color, x - 4 + i, y2 + step * (4 - i), x + 5 - i, y2 + step * (4 - i) + 1);
}

// A truck seen from the side, the base of several pictures.
void truck(TCanvas& c, TColor body)
{
    fill(c, body, 1, 5, 10, 11);
    fill(c, body, 10, 7, 14, 11);
    fill(c, kPaper, 11, 8, 13, 9);
    fill(c, kDark, 3, 11, 6, 14);
    fill(c, kDark, 10, 11, 13, 14);
}

void add(TImageList* list, const Painter& paint)
{
    TBitmap picture;
    picture.SetSize(16, 16);
    TCanvas* canvas = picture.Canvas();
    fill(*canvas, kTransparent, 0, 0, 16, 16);
    if (paint)
        paint(*canvas);
    // The bottom-left pixel gives the transparent colour, so it must stay transparent.
    canvas->SetPixels(0, 15, kTransparent);
    list->Add(&picture, nullptr);
}

void add_all(TImageList* list, int count, std::initializer_list<std::pair<int, Painter>> pictures)
{
    list->Clear();
    for (int index = 0; index < count; ++index) {
        Painter paint;
        for (const auto& [at, painter] : pictures)
            if (at == index)
                paint = painter;
        add(list, paint);
    }
}

}

void TransportPictures::FillImages(TImageList* list)
{
    add_all(list, 16,
            {
                {0,
                 [](TCanvas& c) {
                     truck(c, kBlue);
                     fill(c, kGreen, 11, 0, 13, 6);
                     fill(c, kGreen, 9, 2, 15, 4);
                 }},
                {1,
                 [](TCanvas& c) {
                     truck(c, kBlue);
                     fill(c, kRed, 9, 1, 16, 4);
                 }},
                {5,
                 [](TCanvas& c) {
                     box(c, kDark, kPaper, 1, 1, 11, 15);
                     for (int y = 4; y < 13; y += 3)
                         fill(c, kGreen, 3, y, 9, y + 1);
                     polyline(c, kBlue, 2, {{8, 8}, {14, 8}});
                     polyline(c, kBlue, 2, {{11, 5}, {14, 8}, {11, 11}});
                 }},
                {7, [](TCanvas& c) { vertical_arrow(c, kBlue, 7, 14, 2); }},
                {8, [](TCanvas& c) { vertical_arrow(c, kBlue, 7, 1, 13); }},
                {9,
                 [](TCanvas& c) {
                     for (int row = 0; row < 3; ++row) {
                         fill(c, kBlue, 1, 2 + row * 5, 4, 4 + row * 5);
                         fill(c, kDark, 6, 2 + row * 5, 15, 4 + row * 5);
                     }
                 }},
                {10,
                 [](TCanvas& c) {
                     for (int i = 0; i < 6; ++i)
                         fill(c, kGreen, 4 + i, 2 + i, 5 + i, 14 - i);
                 }},
                {11,
                 [](TCanvas& c) {
                     box(c, kDark, kPaper, 1, 1, 15, 15);
                     for (int y = 4; y < 13; y += 3) {
                         fill(c, kBlue, 3, y, 5, y + 2);
                         fill(c, kDark, 6, y, 13, y + 1);
                     }
                 }},
                {12,
                 [](TCanvas& c) {
                     truck(c, kBlue);
                     fill(c, kAmber, 3, 0, 7, 4);
                     vertical_arrow(c, kGreen, 12, 0, 5);
                 }},
                {14,
                 [](TCanvas& c) {
                     fill(c, kRed, 1, 1, 8, 8);
                     fill(c, kGreen, 8, 1, 15, 8);
                     fill(c, kBlue, 1, 8, 8, 15);
                     fill(c, kAmber, 8, 8, 15, 15);
                 }},
            });
}

void TransportPictures::FillViewImages(TImageList* list)
{
    add_all(list, 9,
            {
                {1,
                 [](TCanvas& c) {
                     box(c, kDark, kPaper, 2, 5, 14, 12);
                     polyline(c, kRed, 2, {{2, 14}, {14, 2}});
                 }},
                {2,
                 [](TCanvas& c) {
                     box(c, kDark, kAmber, 2, 4, 14, 12);
                     polyline(c, kDark, 1, {{1, 1}, {4, 1}});
                     polyline(c, kDark, 1, {{1, 1}, {1, 4}});
                     polyline(c, kDark, 1, {{12, 15}, {15, 15}});
                     polyline(c, kDark, 1, {{15, 12}, {15, 15}});
                 }},
                {3,
                 [](TCanvas& c) {
                     box(c, kBlue, kPaper, 1, 1, 11, 11);
                     fill(c, kAmber, 4, 4, 8, 8);
                     polyline(c, kDark, 3, {{10, 10}, {15, 15}});
                 }},
            });
}
