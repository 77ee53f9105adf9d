// Painting forms into images.

#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/WindowImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Paints a red square of 4 by 4 pixels, from 2 up to but not including 6 both ways, and leaves the
// rest to the control's own colour. A test can so tell the background from what Paint drew, and
// see that Paint works in the control's own coordinates.
class Swatch : public TCustomControl {
public:
    explicit Swatch(TComponent* owner) : TCustomControl(owner) {}

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(TRect(2, 2, 6, 6));
    }
};

}

TEST(RenderTest, FormImageHoldsWhatItsChildrenPainted)
{
    TForm form(nullptr, 0);
    // Without a border the client area starts at 0, 0, so pixels of the image can be read at the
    // children's form coordinates.
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 100, 80);
    form.SetColor(clWhite);
    // The form is passed as owner and deletes the controls made with new; SetParent is a separate
    // step that decides where they are painted.
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 40, 30);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clBlue);
    auto* swatch = new Swatch(&form);
    swatch->SetParent(panel);  // nested: its origin is the panel's
    // In form coordinates the swatch starts at 10 + 20, 10 + 5, that is 30, 15. The pixel at 31,
    // 16 is therefore its background, and 33, 18 lies inside the red square.
    swatch->SetBounds(20, 5, 10, 10);
    swatch->SetColor(clLime);
    auto* hidden = new TPanel(&form);
    hidden->SetParent(&form);
    hidden->SetBounds(60, 40, 20, 20);
    // Black appears nowhere else, and 70, 50 is in the middle of this panel, so painting it by
    // mistake would show there.
    hidden->SetColor(clBlack);
    hidden->Hide();

    TBitmap image;
    image.SetSize(100, 80);
    form.PaintTo(image.Canvas(), 0, 0);
    TCanvas* c = image.Canvas();
    EXPECT_EQ(c->Pixels(5, 5), clWhite);
    EXPECT_EQ(c->Pixels(11, 11), clBlue);
    EXPECT_EQ(c->Pixels(31, 16), clLime);
    EXPECT_EQ(c->Pixels(33, 18), clRed);  // the swatch's own painting, 2 pixels in
    // The panel covers 10 to 49 across and 10 to 39 down, which makes this its last pixel.
    EXPECT_EQ(c->Pixels(49, 39), clBlue);
    EXPECT_EQ(c->Pixels(50, 40), clWhite);  // right and bottom edges lie outside
    EXPECT_EQ(c->Pixels(70, 50), clWhite);  // hidden controls are not painted
}

TEST(RenderTest, ChildrenAreClippedToTheirParentAndFormsKeepAFrame)
{
    TForm form(nullptr, 0);
    form.SetBorderStyle(bsDialog);
    // Sets the inner size; the bitmap below takes the outer Width and Height so that the frame has
    // room.
    form.SetClientWidth(60);
    form.SetClientHeight(40);
    form.SetColor(clWhite);
    EXPECT_EQ(form.ClientWidth(), 60);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(50, 0, 100, 10);  // sticks out on the right
    panel->SetColor(clRed);

    TBitmap image;
    image.SetSize(form.Width(), form.Height());
    form.PaintTo(image.Canvas(), 0, 0);
    // The image starts at the frame's corner, so client coordinates must be shifted by this offset
    // before a pixel is read.
    TPoint origin = form.ClientOffset();
    EXPECT_EQ(image.Canvas()->Pixels(origin.X + 55, origin.Y + 5), clRed);
    // The panel would reach to 149, but the client area ends at 59, so nothing red may appear at
    // 61.
    EXPECT_NE(image.Canvas()->Pixels(origin.X + 61, origin.Y + 5), clRed);
    EXPECT_EQ(image.Canvas()->Pixels(origin.X + 5, origin.Y + 5), clWhite);
}

TEST(RenderTest, FixedMetricsMakeTextWidthsExactAndLabelsSizeToThem)
{
    // Must be in place before the label is made, because the label measures its text when the
    // caption or font changes.
    test_support::FixedFontMetrics fixed;
    TForm form(nullptr, 0);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption(u"Długość");  // 7 characters of a -11 pixel font: 6 pixels each
    EXPECT_EQ(label->Width(), 42);
    EXPECT_EQ(label->Height(), 11);
    // A new height makes the label measure again: 7 characters at 10 pixels give 70. Changing the
    // font also ends following the parent's font, which the last check shows.
    label->Font()->SetHeight(-20);
    EXPECT_EQ(label->Width(), 70);
    EXPECT_FALSE(label->ParentFont());
}

TEST(RenderTest, SavesAReadablePng)
{
    test_support::TemporaryFolder folder;
    TForm form(nullptr, 0);
    form.SetCaption(u"Okno");
    form.SetBounds(0, 0, 120, 80);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetCaption(u"OK");
    std::string path = (folder.path() / "form.png").string();
    ASSERT_TRUE(save_window_png(form, path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file starts with a byte that is not text, followed by the three letters, hence the
    // offset of 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // The target folder does not exist; saving reports this by its result and does not throw.
    EXPECT_FALSE(save_window_png(form, (folder.path() / "missing" / "form.png").string()));
}

// A group box frames its area in grey and shows its parent's colour inside; a check box fills
// its own colour beside its mark. Both beside a white form.
TEST(RenderTest, AGroupBoxFramesInGreyAndACheckBoxFillsItsOwnColour)
{
    TForm form(nullptr, 0);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 300, 120);
    form.SetColor(clWhite);
    auto* box = new TGroupBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 120, 80);
    auto* check = new TCheckBox(&form);
    check->SetParent(&form);
    check->SetBounds(150, 10, 100, 20);
    check->SetColor(clYellow);

    TBitmap image;
    image.SetSize(300, 120);
    form.PaintTo(image.Canvas(), 0, 0);
    TCanvas* c = image.Canvas();
    EXPECT_EQ(c->Pixels(10, 60), clGray);   // the frame's left edge
    EXPECT_EQ(c->Pixels(129, 60), clGray);  // and its right one
    // Well inside the box, where the form's white shows through.
    EXPECT_EQ(c->Pixels(60, 60), clWhite);
    // The check box covers 150 to 249, so 240 is close to its right end, far from the mark, and
    // 260 is already the form.
    EXPECT_EQ(c->Pixels(240, 20), clYellow);
    EXPECT_EQ(c->Pixels(260, 20), clWhite);
}

TEST(RenderTest, ControlsStartAtTheirOwnSizes)
{
    // No bounds are set and there is no owner, so the sizes can come only from the constructors.
    TImage image(nullptr);
    EXPECT_EQ(image.Width(), 105);
    EXPECT_EQ(image.Height(), 105);
    TGroupBox box(nullptr);
    EXPECT_EQ(box.Width(), 185);
    EXPECT_EQ(box.Height(), 105);
}
