#pragma once
// What the pictures of the drawn controls share: an image list of plain squares and a panel that
// draws markup texts one under the other.

#include "controls/DrawHTML.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TImageList.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// An image list of `size` squares, one in each colour, on a masked fuchsia ground.
inline std::unique_ptr<TImageList> shapes(int size, std::initializer_list<TColor> colors)
{
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetWidth(size);
    list->SetHeight(size);
    for (TColor color : colors) {
        TBitmap image;
        image.SetSize(size, size);
        TCanvas* c = image.Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(TRect(0, 0, size, size));
        c->Brush()->SetColor(color);
        c->Pen()->SetColor(color);
        c->Rectangle(2, 2, size - 2, size - 2);
        list->AddMasked(&image, clFuchsia);
    }
    return list;
}

// Draws markup texts one under the other.
class MarkupPanel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<std::u16string> texts;

protected:
    void Paint() override
    {
        HDC dc = Canvas()->Handle();
        SetBkMode(dc, TRANSPARENT);
        int top = 4;
        for (const auto& text : texts) {
            RECT r{6, top, Width() - 6, top + 200};
            RECT measured = r;
            int height = DrawHTML(dc, text.c_str(), -1, &measured, DT_WORDBREAK | DT_CALCRECT);
            DrawHTML(dc, text.c_str(), -1, &r, DT_WORDBREAK);
            top += height + 4;
        }
    }
};

}
