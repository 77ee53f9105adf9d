// The flat tool button: automatic size, image and caption areas, the painters chosen for each
// state, the drop-down part and its menu; the splitter's four looks. Pictures of both land in
// custom_buttons.png.

#include "controls/ButtonRow.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_editors_grid.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_splitter.h"
#include "controls/UpdateDesign.h"
#include "host/ViewerApi.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TAction.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/viewer/Viewer.h"
#include "tests/controls/DefaultGridFonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

std::unique_ptr<TImageList> solid_images(TColor color, int size = 16)
{
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetWidth(size);
    list->SetHeight(size);
    TBitmap image;
    image.SetSize(size, size);
    image.Canvas()->Brush()->SetColor(color);
    image.Canvas()->FillRect(TRect(0, 0, size, size));
    // The bottom-left pixel gives the transparent colour: keep it apart.
    image.Canvas()->SetPixels(0, size - 1, clWhite);
    list->Add(&image, nullptr);
    list->Add(&image, nullptr);
    list->Add(&image, nullptr);
    list->Add(&image, nullptr);
    return list;
}

class CustomButtonTest : public WindowTest {
protected:
    CustomButtonTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 120);
        m_form.Show();
        m_button = add(10);
    }
    ~CustomButtonTest() override
    {
        KV_custom_button::m_draw_normal = nullptr;
        KV_custom_button::m_draw_hover = nullptr;
        KV_custom_button::m_draw_down = nullptr;
    }

    KV_custom_button* add(int left)
    {
        auto* button = new KV_custom_button(&m_form);
        button->SetParent(&m_form);
        button->SetBounds(left, 10, 60, 28);
        return button;
    }

    // Painters that note their name and fill the face blue.
    void install_recording_painters()
    {
        auto painter = [this](const char* name) {
            return [this, name](KV_custom_button* button, TCanvas* canvas) {
                m_painted.push_back(name);
                canvas->Brush()->SetColor(clBlue);
                canvas->FillRect(button->ClientRect());
            };
        };
        KV_custom_button::m_draw_normal = painter("normal");
        KV_custom_button::m_draw_hover = painter("hover");
        KV_custom_button::m_draw_down = painter("down");
    }

    // Paints the button alone on a white bitmap and answers its middle pixel.
    TColor paint(KV_custom_button& button)
    {
        m_painted.clear();
        TBitmap bitmap;
        bitmap.SetSize(button.Width(), button.Height());
        button.PaintTo(bitmap.Canvas(), 0, 0);
        TRect image = button.getImageRect();
        return bitmap.Canvas()->Pixels((image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2);
    }

    TForm m_form{nullptr, 0};
    KV_custom_button* m_button{nullptr};
    std::vector<std::string> m_painted;
};

}

TEST_F(CustomButtonTest, AutoSizeFollowsImageCaptionAndDropDown)
{
    test_support::FixedFontMetrics fixed;
    auto images = solid_images(clRed);
    KV_custom_button& b = *m_button;
    b.Font()->SetHeight(-11);
    b.SetAutoSize(true);
    b.setImageList(images.get());
    b.setShowCaption(false);
    b.SetCaption(u"Ten chars!");
    b.setImageIndex(0);
    EXPECT_EQ(b.Width(), 34);
    b.setShowCaption(true);
    ASSERT_EQ(b.Canvas()->TextWidth(u"Ten chars!"), 60);
    EXPECT_EQ(b.Width(), 94);
    TPopupMenu menu(nullptr);
    b.SetPopupMenu(&menu);
    b.AdjustSize();
    EXPECT_EQ(b.Width(), 106);

    // An index change resizes only when the image comes or goes.
    b.SetWidth(50);
    b.setImageIndex(2);
    EXPECT_EQ(b.Width(), 50);
    b.setImageIndex(-1);
    EXPECT_EQ(b.Width(), 12 + 60 + 12);
    b.SetPopupMenu(nullptr);
    b.SetWholeBtnDropDown(true);
    b.setShowCaption(false);
    EXPECT_EQ(b.Width(), 12 + 12);

    b.setSeparator(true);
    EXPECT_EQ(b.Width(), 8);
    b.setSeparator(false);
    EXPECT_EQ(b.Width(), 24);

    // Read from a form resource, the button waits for its properties.
    b.BeginLoading();
    b.setImageIndex(1);
    EXPECT_EQ(b.Width(), 24);
}

TEST_F(CustomButtonTest, GlyphStandsInForAMissingListImage)
{
    KV_custom_button& b = *m_button;
    TBitmap glyph;
    glyph.SetSize(10, 10);
    glyph.Canvas()->Brush()->SetColor(clLime);
    glyph.Canvas()->FillRect(TRect(0, 0, 10, 10));
    b.SetGlyph(&glyph);
    b.SetAutoSize(true);
    EXPECT_TRUE(b.hasAnyImage());
    EXPECT_EQ(b.Width(), (3 * (28 - 10)) / 2 + 10);
    EXPECT_EQ(paint(b), clLime);

    // A list without a chosen image leaves the glyph's width in charge.
    auto list = solid_images(clBlue, 20);
    b.setImageList(list.get());
    b.setImageIndex(-1);
    b.AdjustSize();
    EXPECT_EQ(b.Width(), (3 * (28 - 10)) / 2 + 10);
    EXPECT_EQ(paint(b), clLime);
    b.setImageIndex(0);
    EXPECT_EQ(b.Width(), (3 * (28 - 20)) / 2 + 20);
    b.setImageList(nullptr);
}

TEST_F(CustomButtonTest, ImageStandsInTheMiddleOfItsAreaWithTheOddPixelAfterIt)
{
    // A 27-pixel square for a 16-pixel image: 11 pixels to share, 6 before it and 5 after.
    auto images = solid_images(clRed);
    TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(clLime);
    glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
    glyph.Canvas()->SetPixels(0, 15, clWhite);
    KV_custom_button& b = *m_button;
    b.SetBounds(10, 10, 60, 27);
    b.SetCaption(u"Go");
    for (bool fromList : {true, false}) {
        SCOPED_TRACE(fromList ? "list image" : "glyph");
        const TColor ink = fromList ? clRed : clLime;
        if (fromList) {
            b.setImageList(images.get());
            b.setImageIndex(0);
        } else {
            b.setImageList(nullptr);
            b.SetGlyph(&glyph);
        }
        TBitmap bitmap;
        bitmap.SetSize(b.Width(), b.Height());
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(TRect(0, 0, b.Width(), b.Height()));
        b.PaintTo(bitmap.Canvas(), 0, 0);
        auto at = [&](int x, int y) { return bitmap.Canvas()->Pixels(x, y); };
        EXPECT_EQ(at(6, 6), ink);
        EXPECT_EQ(at(21, 21), ink);
        EXPECT_NE(at(5, 6), ink);
        EXPECT_NE(at(6, 5), ink);
        EXPECT_NE(at(22, 21), ink);
        EXPECT_NE(at(21, 22), ink);
    }
}

TEST_F(CustomButtonTest, ImageAndCaptionAreas)
{
    KV_custom_button& b = *m_button;
    auto images = solid_images(clRed);
    TPopupMenu menu(nullptr);
    b.SetPopupMenu(&menu);
    // No image, no caption: the image area is what the drop-down part leaves.
    EXPECT_EQ(b.getImageRect(), TRect(0, 0, 50, 28));
    b.SetVertical(true);
    EXPECT_EQ(b.getImageRect(), TRect(0, 0, 60, 18));
    b.SetVertical(false);
    b.SetCaption(u"Go");
    b.setImageList(images.get());
    b.setImageIndex(0);
    EXPECT_EQ(b.getImageRect(), TRect(0, 0, 28, 28));
    EXPECT_EQ(b.getCaptionRect(), TRect(28, 0, 50, 28));
    b.setImageIndex(-1);
    EXPECT_EQ(b.getCaptionRect(), TRect(0, 0, 50, 28));
}

TEST_F(CustomButtonTest, DisabledCaptionIsGreyWhereTheEnabledOneTakesItsFontColour)
{
    // The darkest pixel of a caption is where its glyphs cover a pixel fully: the ink's own colour.
    auto darkest_ink = [](KV_custom_button& button) {
        TBitmap bitmap;
        bitmap.SetSize(button.Width(), button.Height());
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(TRect(0, 0, button.Width(), button.Height()));
        button.PaintTo(bitmap.Canvas(), 0, 0);
        TColor darkest = clWhite;
        auto sum = [](TColor c) {
            COLORREF v = COLORREF(c);
            return GetRValue(v) + GetGValue(v) + GetBValue(v);
        };
        for (int y = 0; y < button.Height(); ++y)
            for (int x = 0; x < button.Width(); ++x)
                if (TColor c = bitmap.Canvas()->Pixels(x, y); sum(c) < sum(darkest))
                    darkest = c;
        return darkest;
    };
    KV_custom_button* enabled = m_button;
    KV_custom_button* disabled = add(100);
    for (KV_custom_button* b : {enabled, disabled}) {
        b->SetBounds(b->Left(), 10, 90, 40);
        b->Font()->SetHeight(-24);
        b->Font()->SetStyle(TFontStyles{fsBold});
        b->Font()->SetColor(TColor(0x800000));
        b->SetCaption(u"WM");
    }
    disabled->SetEnabled(false);
    EXPECT_EQ(darkest_ink(*enabled), TColor(0x800000));
    EXPECT_EQ(darkest_ink(*disabled), TColor(0x808080));

    // A painter may leave a font of its own on the canvas: the caption still takes the button's.
    KV_custom_button::m_draw_normal = [](KV_custom_button* button, TCanvas* canvas) {
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(button->ClientRect());
        canvas->Font()->SetColor(clBlack);
        canvas->Font()->SetHeight(-8);
    };
    EXPECT_EQ(darkest_ink(*enabled), TColor(0x800000));
}

TEST_F(CustomButtonTest, PaintersChosenByState)
{
    install_recording_painters();
    auto images = solid_images(clRed);
    KV_custom_button& b = *m_button;
    b.setImageList(images.get());
    b.setImageIndex(0);
    b.SetGroupIndex(1);

    struct Case {
        const char* name;
        bool enabled, down, selected, downWhenDisabled;
        std::vector<std::string> painters;
        bool contentOnTop;
    };
    const Case cases[] = {
        {"enabled", true, false, false, true, {"normal"}, true},
        {"enabled and down", true, true, false, true, {"normal"}, true},
        {"selected", true, false, true, true, {"hover"}, true},
        {"disabled", false, false, false, true, {"normal"}, false},
        {"disabled and selected", false, false, true, true, {"normal"}, false},
        {"disabled, down", false, true, false, true, {"normal"}, true},
        {"disabled, down, not DownWhenDisabled", false, true, false, false, {"normal"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.SetEnabled(true);
        b.SetAllowAllUp(true);
        b.SetDown(c.down);
        b.set_selected(c.selected);
        b.SetDownWhenDisabled(c.downWhenDisabled);
        b.SetEnabled(c.enabled);
        TColor middle = paint(b);
        EXPECT_EQ(m_painted, c.painters);
        // The face covers the image only when it is painted after it.
        EXPECT_EQ(middle != clBlue, c.contentOnTop);
    }

    // Pressed and held: the down face; the pointer over it: the hover face.
    b.SetEnabled(true);
    b.SetDown(false);
    b.set_selected(false);
    user_input::move_to(b, {5, 5});
    process_messages();
    paint(b);
    EXPECT_EQ(m_painted, std::vector<std::string>{"hover"});
    user_input::press();
    process_messages();
    paint(b);
    EXPECT_EQ(m_painted, std::vector<std::string>{"down"});
    user_input::release();
    process_messages();

    // Without painters only the content is drawn.
    KV_custom_button::m_draw_normal = nullptr;
    KV_custom_button::m_draw_hover = nullptr;
    KV_custom_button::m_draw_down = nullptr;
    EXPECT_EQ(paint(b), clRed);
    b.setSeparator(true);
    EXPECT_NE(paint(b), clRed);
}

TEST_F(CustomButtonTest, PressInTheDropDownPartOpensTheMenu)
{
    KV_custom_button& b = *m_button;
    TPopupMenu menu(&m_form);
    menu.SetName(u"tools");
    TMenuItem source(nullptr);
    int chosen = 0;
    for (const char16_t* caption : {u"One", u"Two"}) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(caption);
        item->SetTag(7);
        item->SetShortCut(scCtrl | 'T');
        item->OnClick = [&](TObject* sender) { chosen = int(static_cast<TMenuItem*>(sender)->Tag()); };
        source.Add(item);
    }
    b.SetPopupMenu(&menu);
    b.setMenuItem(&source);
    int clicks = 0;
    b.OnClick = [&](TObject*) { ++clicks; };
    // While the menu is open the button looks pressed, shows no hint and the form has the mouse.
    b.SetShowHint(true);
    bool hintDuring = true;
    TControl* captureDuring = nullptr;
    TButtonState stateDuring = bsUp;
    menu.OnPopup = [&](TObject*) {
        hintDuring = b.ShowHint();
        captureDuring = GetCaptureControl();
        stateDuring = b.State();
    };

    m_user.answer_popup(UnicodeString(u"Two"));
    user_input::click(b, {60 - 10, 5});
    process_messages();
    EXPECT_EQ(chosen, 7);
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(menu.Items()->Count(), 2);
    EXPECT_EQ(menu.Items()->Items(1)->Caption(), u"Two");
    EXPECT_EQ(menu.Items()->Items(1)->ShortCut(), scCtrl | 'T');
    EXPECT_EQ(b.State(), bsUp);
    EXPECT_EQ(stateDuring, bsDown);
    EXPECT_FALSE(hintDuring);
    EXPECT_EQ(captureDuring, &m_form);
    EXPECT_TRUE(b.ShowHint());

    // One pixel further left is an ordinary press.
    user_input::click(b, {60 - 11, 5});
    process_messages();
    EXPECT_EQ(clicks, 1);

    // Upright, the bottom decides.
    b.SetVertical(true);
    b.SetHeight(40);
    m_user.answer_popup(std::nullopt);
    user_input::click(b, {59, 30});
    process_messages();
    user_input::click(b, {59, 29});
    process_messages();
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(m_user.questions().size(), 2u);
}

TEST_F(CustomButtonTest, TheMenuCopiesEveryFieldOfEachItem)
{
    KV_custom_button& b = *m_button;
    TPopupMenu menu(&m_form);
    TAction first(&m_form), second(&m_form);
    TMenuItem source(nullptr);
    std::vector<std::string> events;
    // Two items that differ in every field, each field off its default in one of them.
    struct Fields {
        const char16_t* caption;
        TAction* action;
        TShortCut shortCut;
        bool checked, isDefault;
        BYTE group;
        int help;
        bool enabled;
        const char16_t* hint;
        int tag, image;
        bool radio, visible;
    };
    const Fields fields[] = {
        {u"Jeden", &first, TShortCut(scCtrl | 'J'), true, true, 3, 11, false, u"pierwszy", 5, 2, true, false},
        {u"Dwa", &second, TShortCut(scAlt | 'D'), false, false, 4, 12, true, u"drugi", 6, 3, false, true},
    };
    for (const Fields& f : fields) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(f.caption);
        item->SetAction(f.action);
        item->SetShortCut(f.shortCut);
        item->SetRadioItem(f.radio);
        item->SetGroupIndex(f.group);
        item->SetChecked(f.checked);
        item->SetDefault(f.isDefault);
        item->SetHelpContext(f.help);
        item->SetEnabled(f.enabled);
        item->SetHint(f.hint);
        item->SetTag(f.tag);
        item->SetImageIndex(f.image);
        item->SetVisible(f.visible);
        std::string name = std::to_string(f.tag);
        item->OnClick = [&events, name](TObject*) { events.push_back("click " + name); };
        item->OnAdvancedDrawItem = [&events, name](TObject*, TCanvas*, const TRect&, TOwnerDrawState) {
            events.push_back("draw " + name);
        };
        source.Add(item);
    }
    b.SetPopupMenu(&menu);
    b.setMenuItem(&source);
    // Opened twice: the copies of the first opening give way to new ones.
    for (int opening = 0; opening < 2; ++opening) {
        m_user.answer_popup(std::nullopt);
        user_input::click(b, {55, 5});
        process_messages();
    }
    ASSERT_EQ(menu.Items()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const Fields& f = fields[i];
        TMenuItem* copy = menu.Items()->Items(i);
        SCOPED_TRACE(f.tag);
        EXPECT_NE(copy, source.Items(i));
        EXPECT_EQ(copy->Caption(), UnicodeString(f.caption));
        EXPECT_EQ(copy->Action(), f.action);
        EXPECT_EQ(copy->ShortCut(), f.shortCut);
        EXPECT_EQ(copy->Checked(), f.checked);
        EXPECT_EQ(copy->Default(), f.isDefault);
        EXPECT_EQ(copy->GroupIndex(), f.group);
        EXPECT_EQ(copy->HelpContext(), f.help);
        EXPECT_EQ(copy->Enabled(), f.enabled);
        EXPECT_EQ(copy->Hint(), UnicodeString(f.hint));
        EXPECT_EQ(copy->Tag(), f.tag);
        EXPECT_EQ(copy->ImageIndex(), f.image);
        EXPECT_EQ(copy->RadioItem(), f.radio);
        EXPECT_EQ(copy->Visible(), f.visible);
        ASSERT_TRUE(copy->OnClick);
        ASSERT_TRUE(copy->OnAdvancedDrawItem);
        copy->OnClick(copy);
        copy->OnAdvancedDrawItem(copy, nullptr, TRect(), TOwnerDrawState());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"click 5", "draw 5", "click 6", "draw 6"}));
}

TEST_F(CustomButtonTest, DropDownHoverRepaintsOnlyWhenItChanges)
{
    KV_custom_button& b = *m_button;
    TPopupMenu menu(nullptr);
    b.SetPopupMenu(&menu);
    user_input::move_to(b, {10, 5});
    process_messages();
    int before = b.InvalidationCount();
    user_input::move_to(b, {52, 5});
    user_input::move_to(b, {55, 5});
    process_messages();
    EXPECT_TRUE(b.dropDownHovered());
    EXPECT_EQ(b.InvalidationCount(), before + 1);
    user_input::move_to(b, {20, 5});
    process_messages();
    EXPECT_FALSE(b.dropDownHovered());
    EXPECT_EQ(b.InvalidationCount(), before + 2);
}

TEST_F(CustomButtonTest, DropDownHoverTurnsOnAndOffExactlyAtThePartsEdge)
{
    // 60 x 28 with the default width of 10: the part begins at x 50, or at y 18 when vertical.
    struct Move {
        bool vertical;
        TPoint at;
        bool hovered;
    };
    const Move kMoves[] = {
        {false, {55, 5}, true},   {false, {50, 5}, true},   {false, {49, 5}, false},
        {false, {50, 27}, true},  {false, {49, 27}, false}, {true, {5, 18}, true},
        {true, {55, 18}, true},   {true, {55, 17}, false},  {true, {5, 18}, true},
    };
    KV_custom_button& b = *m_button;
    TPopupMenu menu(nullptr);
    b.SetPopupMenu(&menu);
    for (const Move& m : kMoves) {
        SCOPED_TRACE(testing::Message() << m.vertical << " " << m.at.X << "," << m.at.Y);
        b.SetVertical(m.vertical);
        user_input::move_to(b, m.at);
        process_messages();
        EXPECT_EQ(b.dropDownHovered(), m.hovered);
    }
}

TEST_F(CustomButtonTest, FreedImageListAndMenuItemAreForgotten)
{
    KV_custom_button& b = *m_button;
    auto images = solid_images(clRed);
    auto item = std::make_unique<TMenuItem>(nullptr);
    b.setImageList(images.get());
    b.setImageIndex(0);
    b.setMenuItem(item.get());
    EXPECT_EQ(paint(b), clRed);
    // Each is forgotten when it goes, and only it.
    item.reset();
    EXPECT_EQ(b.MenuItem(), nullptr);
    EXPECT_EQ(b.ImageList(), images.get());
    EXPECT_EQ(paint(b), clRed);
    auto other = std::make_unique<TMenuItem>(nullptr);
    b.setMenuItem(other.get());
    images.reset();
    EXPECT_EQ(b.ImageList(), nullptr);
    EXPECT_EQ(b.MenuItem(), other.get());
    EXPECT_FALSE(b.hasAnyImage());
    EXPECT_NE(paint(b), clRed);
}

// The setters of what the button shows repaint it on a change, and only then; a menu item is
// read only when the drop-down opens, so handing one over repaints nothing.
TEST_F(CustomButtonTest, SettersRepaintOnlyWhatChanges)
{
    KV_custom_button& b = *m_button;
    auto images = solid_images(clRed);
    auto others = solid_images(clGreen);
    TMenuItem item(nullptr);
    const struct {
        const char* name;
        std::function<void()> set;
        bool repaints;
    } kCases[] = {
        {"image list", [&] { b.setImageList(images.get()); }, true},
        {"same image list", [&] { b.setImageList(images.get()); }, false},
        {"another image list", [&] { b.setImageList(others.get()); }, true},
        {"image index", [&] { b.setImageIndex(2); }, true},
        {"another image index", [&] { b.setImageIndex(3); }, true},
        {"same image index", [&] { b.setImageIndex(3); }, false},
        {"caption hidden", [&] { b.setShowCaption(false); }, true},
        {"caption still hidden", [&] { b.setShowCaption(false); }, false},
        {"selected", [&] { b.set_selected(true); }, true},
        {"still selected", [&] { b.set_selected(true); }, false},
        {"not selected", [&] { b.set_selected(false); }, true},
        {"menu item", [&] { b.setMenuItem(&item); }, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const int before = b.InvalidationCount();
        c.set();
        EXPECT_EQ(b.InvalidationCount() > before, c.repaints);
    }
    EXPECT_EQ(b.ImageList(), others.get());
    EXPECT_EQ(b.ImageIndex(), 3);
    EXPECT_FALSE(b.ShowCaption());
    EXPECT_FALSE(b.Selected());
    EXPECT_EQ(b.MenuItem(), &item);
    b.setMenuItem(nullptr);
}

namespace {

struct SplitterPicture {
    TBitmap bitmap;
    explicit SplitterPicture(KV_splitter& s)
    {
        bitmap.SetSize(s.Width(), s.Height());
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(TRect(0, 0, s.Width(), s.Height()));
        s.PaintTo(bitmap.Canvas(), 0, 0);
    }
    TColor at(int x, int y) { return bitmap.Canvas()->Pixels(x, y); }
};

}

TEST_F(CustomButtonTest, ButtonRowSeparatorsTakeTheRowsAutoSizeLikeItsButtons)
{
    const bool settings[] = {true, false};
    for (bool autoSize : settings) {
        SCOPED_TRACE(autoSize ? "auto-size row" : "fixed-size row");
        ButtonRow row(&m_form, &m_form, nullptr);
        row.setButtonSize(30, 29);
        row.setAutoSize(autoSize);
        KV_custom_button* button = row.add(autoSize ? u"autoButton" : u"fixedButton", alLeft, -1, u"", u"");
        KV_custom_button* separator = row.addSeparator(autoSize ? u"autoSeparator" : u"fixedSeparator");
        EXPECT_EQ(button->AutoSize(), autoSize);
        EXPECT_EQ(separator->AutoSize(), autoSize);
        EXPECT_TRUE(separator->Separator());
        EXPECT_FALSE(separator->Enabled());
        EXPECT_EQ(separator->Width(), 8);
    }
}

TEST(KVSplitterTest, BevelsShowOnlyAlongTheBar)
{
    KV_splitter s(nullptr);
    s.SetBounds(0, 0, 6, 30);
    s.SetColor(clYellow);
    s.setColorBorderLo(clBlue);
    s.setColorBorderHi(clRed);
    s.SetBeveled(true);
    SplitterPicture lowered(s);
    std::vector<TColor> row;
    for (int x = 0; x < 6; ++x)
        row.push_back(lowered.at(x, 15));
    EXPECT_EQ(row, (std::vector<TColor>{clBlue, clYellow, clRed, clBlue, clYellow, clRed}));
    // The frames' ends lie beyond the bar's ends.
    EXPECT_EQ(lowered.at(1, 0), clYellow);
    s.setBevelType(bvtRaised);
    EXPECT_EQ(SplitterPicture(s).at(0, 15), clRed);

    // Across the form, the long edges are the top and bottom.
    s.SetAlign(alTop);
    s.SetBounds(0, 0, 30, 6);
    SplitterPicture across(s);
    EXPECT_EQ(across.at(15, 0), clRed);
    EXPECT_EQ(across.at(15, 2), clBlue);
}

TEST(KVSplitterTest, DotsSitInTheMiddle)
{
    KV_splitter s(nullptr);
    s.SetBounds(0, 0, 9, 200);
    s.SetColor(clYellow);
    s.setColorBorderLo(clBlue);
    s.setBevelType(bvtDots);
    s.SetBeveled(true);
    SplitterPicture p(s);
    std::vector<int> dotRows;
    for (int y = 0; y < 200; ++y)
        if (p.at(3, y) == clBlue && p.at(4, y) == clBlue && p.at(2, y) == clYellow && p.at(5, y) == clYellow)
            dotRows.push_back(y);
    EXPECT_EQ(dotRows, (std::vector<int>{89, 90, 93, 94, 97, 98, 101, 102, 105, 106}));
    s.setDotCount(0);
    SplitterPicture none(s);
    EXPECT_EQ(none.at(3, 99), clYellow);
}

// Across the bar the two frames show the same six lines from one end of the bar to the other: the
// frames' ends lie beyond the bar's, in both orientations.
TEST(KVSplitterTest, BevelLinesRunTheWholeLengthOfTheBar)
{
    const std::vector<TColor> lowered{clBlue, clYellow, clRed, clBlue, clYellow, clRed};
    const std::vector<TColor> raised{clRed, clYellow, clBlue, clRed, clYellow, clBlue};
    for (TAlign align : {alLeft, alRight, alTop, alBottom}) {
        for (TBevelType type : {bvtLowered, bvtRaised}) {
            SCOPED_TRACE(testing::Message() << "align " << int(align) << " type " << int(type));
            KV_splitter s(nullptr);
            s.SetAlign(align);
            const bool vertical = align == alLeft || align == alRight;
            s.SetBounds(0, 0, vertical ? 6 : 30, vertical ? 30 : 6);
            s.SetColor(clYellow);
            s.setColorBorderLo(clBlue);
            s.setColorBorderHi(clRed);
            s.setBevelType(type);
            s.SetBeveled(true);
            SplitterPicture p(s);
            for (int along : {0, 15, 29}) {
                std::vector<TColor> across;
                for (int k = 0; k < 6; ++k)
                    across.push_back(vertical ? p.at(k, along) : p.at(along, k));
                EXPECT_EQ(across, type == bvtLowered ? lowered : raised) << "at " << along;
            }
        }
    }
}

// Across the form the dots run from left to right, 4 pixels apart, centred.
TEST(KVSplitterTest, DotsOfAHorizontalBarRunAlongIt)
{
    KV_splitter s(nullptr);
    s.SetAlign(alTop);
    s.SetBounds(0, 0, 200, 9);
    s.SetColor(clYellow);
    s.setColorBorderLo(clBlue);
    s.setBevelType(bvtDots);
    s.SetBeveled(true);
    SplitterPicture p(s);
    std::vector<int> dotColumns;
    for (int x = 0; x < 200; ++x)
        if (p.at(x, 3) == clBlue && p.at(x, 4) == clBlue && p.at(x, 2) == clYellow && p.at(x, 5) == clYellow)
            dotColumns.push_back(x);
    EXPECT_EQ(dotColumns, (std::vector<int>{89, 90, 93, 94, 97, 98, 101, 102, 105, 106}));
}

TEST(KVSplitterTest, StripesFollowAColourChangedLater)
{
    KV_splitter s(nullptr);
    s.SetBounds(0, 0, 8, 8);
    s.SetColor(clYellow);
    s.SetBeveled(true);
    s.setBevelType(bvtStripes);
    s.setColorBorderHi(clRed);
    s.setColorBorderLo(clBlue);
    SplitterPicture p(s);
    EXPECT_EQ(p.at(0, 0), clBlue);
    EXPECT_EQ(p.at(5, 5), clBlue);
    EXPECT_EQ(p.at(1, 0), clRed);
    EXPECT_EQ(p.at(0, 3), clRed);
    EXPECT_EQ(p.at(2, 0), clYellow);
}

TEST(KVSplitterTest, ReadFromAFormItsStripesTakeTheColourReadAfterTheLook)
{
    KV_splitter s(nullptr);
    s.SetBounds(0, 0, 8, 8);
    // A stored form sets the look before the colour; the stripes are made again once all is read.
    s.BeginLoading();
    s.SetBeveled(true);
    s.setBevelType(bvtStripes);
    s.SetColor(clYellow);
    static_cast<TComponent&>(s).Loaded();
    EXPECT_FALSE(s.ComponentState().Contains(csLoading));
    SplitterPicture p(s);
    EXPECT_EQ(p.at(2, 0), clYellow);
    EXPECT_EQ(p.at(6, 4), clYellow);
}

TEST(KVSplitterTest, WithoutBevelOnlyThePaintEventDraws)
{
    KV_splitter s(nullptr);
    s.SetBounds(0, 0, 6, 20);
    s.SetColor(clYellow);
    int painted = 0;
    s.OnPaint = [&](TObject*) { ++painted; };
    SplitterPicture p(s);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(p.at(3, 10), clWhite);
}

TEST(KVSplitterTest, WithoutBevelABarBeingDesignedShowsItsOutline)
{
    KV_splitter s(nullptr);
    s.SetBounds(0, 0, 6, 20);
    s.SetDesigning(true);
    SplitterPicture p(s);
    // Drawn over whatever lies below it, so it shows on any background; the inside stays as it was.
    EXPECT_NE(p.at(0, 10), clWhite);
    EXPECT_NE(p.at(5, 10), clWhite);
    EXPECT_NE(p.at(3, 0), clWhite);
    EXPECT_EQ(p.at(3, 10), clWhite);
}

TEST_F(CustomButtonTest, Picture)
{
    // The look manager's painters, with the skin of the host's light theme.
    load_viewer_functions();
    test_support::TemporaryFolder folder;
    test_support::FakeModule module((folder.path() / "plugins" / "example.so").u16string());
    talmera::Viewer viewer;
    talmera::LoadedPlugin& host = viewer.add_plugin(talmera::PluginModule::running_program(module.handle()));
    vcl_kv::UpdateDesign design(host.handle());
    m_form.SetColor(clBtnFace);
    m_form.SetBounds(0, 0, 320, 110);
    auto images = solid_images(TColor(0x2080F0));
    TPopupMenu menu(nullptr);
    delete m_button;
    struct Spec {
        const char16_t* caption;
        int image;
        bool down, hovered, drop;
    };
    const Spec specs[] = {{u"Open", 0, false, false, false}, {u"Filter", 1, true, false, false},
                          {u"", 2, false, true, false},       {u"Export", 3, false, true, true}};
    int left = 4;
    for (const Spec& spec : specs) {
        KV_custom_button* b = add(left);
        b->SetTop(4);
        if (spec.drop)
            b->SetPopupMenu(&menu);
        b->SetAutoSize(true);
        b->SetGroupIndex(spec.down ? 1 : 0);
        b->setImageList(images.get());
        b->setImageIndex(spec.image);
        b->SetCaption(spec.caption);
        b->SetDown(spec.down);
        b->set_selected(spec.hovered);
        if (spec.drop) {
            user_input::move_to(*b, {b->Width() - 3, 5});
            process_messages();
        }
        left += b->Width() + 2;
        if (&spec == &specs[1]) {
            auto* sep = add(left);
            sep->SetTop(4);
            sep->setSeparator(true);
            left += 10;
        }
    }
    const TBevelType looks[] = {bvtLowered, bvtRaised, bvtStripes, bvtDots};
    for (int i = 0; i < 4; ++i) {
        auto* s = new KV_splitter(&m_form);
        s->SetParent(&m_form);
        // Across the form: horizontal bars.
        s->SetAlign(alNone);
        s->SetBounds(10 + 75 * i, 60, 60, 9);
        s->SetBeveled(true);
        s->setBevelType(looks[i]);
    }
    ASSERT_TRUE(save_window_png(m_form, std::string(BRENSO_PICTURE_DIR) + "/custom_buttons.png"));

    TBitmap image;
    image.SetSize(m_form.Width(), m_form.Height());
    m_form.PaintTo(image.Canvas(), 0, 0);
    std::vector<KV_custom_button*> buttons;
    for (int i = 0; i < m_form.ControlCount(); ++i)
        if (auto* b = dynamic_cast<KV_custom_button*>(m_form.Controls(i)); b != nullptr && !b->Separator())
            buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 4u);
    auto at = [&](const KV_custom_button* b, int x, int y) { return image.Canvas()->Pixels(b->Left() + x, b->Top() + y); };
    // A plain button has no face: the form shows around its image, drawn in the square at the left.
    EXPECT_EQ(at(buttons[0], 2, 2), TColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(at(buttons[0], 14, 14), TColor(0x2080F0));
    // The skin's faces: checked for the button held down, hot for the selected one; the split
    // button with the pointer over its drop part shows that part hot and the main part checked.
    const TColor frame(0xC6C6C6), checked(0xF1D7B5), hot(0xF7E6CD);
    EXPECT_EQ(at(buttons[1], 0, 14), frame);
    EXPECT_EQ(at(buttons[1], 2, 2), checked);
    EXPECT_EQ(at(buttons[2], 2, 2), hot);
    EXPECT_EQ(at(buttons[3], 2, 2), checked);
    EXPECT_EQ(at(buttons[3], buttons[3]->Width() - 4, 3), hot);
    // The captions right of the images: dark ink there, none on the image-only button.
    auto ink = [&](const KV_custom_button* b) {
        for (int y = 4; y < b->Height() - 4; ++y)
            for (int x = b->Height(); x < b->Width() - 12; ++x)
                if (GetRValue(COLORREF(at(b, x, y))) < 0x60)
                    return true;
        return false;
    };
    EXPECT_TRUE(ink(buttons[0]));
    EXPECT_TRUE(ink(buttons[1]));
    EXPECT_TRUE(ink(buttons[3]));
    // Every other pixel as the reference has it; only the glyphs' edges may shift a little.
    EXPECT_TRUE(test_support::matches_reference(image, std::string(BRENSO_TEST_DATA_DIR) + "/controls/pictures/custom_buttons.png",
                                                BRENSO_PICTURE_DIR, {24, 0.0002}));
}

// Each button goes past the last one made on its side; without a row size a button keeps the
// size it is made with, and the row's settings reach the buttons made after them.
TEST_F(CustomButtonTest, ButtonRowPlacesEachButtonPastTheLastOnItsSide)
{
    auto images = solid_images(clRed);
    const KV_custom_button made(nullptr);
    const int w = made.Width();
    const int h = made.Height();
    auto panel = [this](int top) {
        auto* made_panel = new TPanel(&m_form);
        made_panel->SetParent(&m_form);
        made_panel->SetBevelOuter(bvNone);
        made_panel->SetBounds(0, top, 280, 60);
        return made_panel;
    };

    TPanel* plain = panel(0);
    ButtonRow row(&m_form, plain, images.get());
    row.setAutoSize(false);
    int clicks = 0;
    KV_custom_button* first = row.add(u"first", alNone, 2, u"Add", u"add.hint", [&](TObject*) { ++clicks; });
    KV_custom_button* second = row.add(u"second", alNone, -1, u"", u"");
    row.setButtonSize(30, 29);
    row.setShowCaptions(false);
    row.setShowHints(false);
    KV_custom_button* third = row.add(u"third", alNone, 0, u"Del", u"del.hint");
    EXPECT_EQ(first->BoundsRect(), TRect(0, 0, w, h));
    EXPECT_EQ(second->BoundsRect(), TRect(w, 0, 2 * w, h));
    EXPECT_EQ(third->BoundsRect(), TRect(2 * w, 0, 2 * w + 30, 29));
    for (KV_custom_button* button : {first, second, third}) {
        EXPECT_EQ(button->Owner(), &m_form);
        EXPECT_EQ(button->Parent(), plain);
        EXPECT_FALSE(button->AutoSize());
    }
    EXPECT_EQ(first->Name(), UnicodeString(u"first"));
    EXPECT_EQ(first->ImageIndex(), 2);
    EXPECT_EQ(first->ImageList(), images.get());
    EXPECT_TRUE(first->ShowCaption());
    EXPECT_TRUE(first->ShowHint());
    EXPECT_EQ(first->Hint(), UnicodeString(u"add.hint"));
    EXPECT_FALSE(second->ShowHint());
    EXPECT_FALSE(third->ShowCaption());
    EXPECT_FALSE(third->ShowHint());
    EXPECT_EQ(third->Caption(), UnicodeString(u"Del"));
    first->Click();
    EXPECT_EQ(clicks, 1);

    // Aligned to the right or the top, the later button stands inside the earlier one.
    ButtonRow right_row(&m_form, panel(60), nullptr);
    right_row.setAutoSize(false);
    KV_custom_button* outer = right_row.add(u"outer", alRight, -1, u"", u"");
    right_row.setButtonSize(30, 29);
    KV_custom_button* inner = right_row.add(u"inner", alRight, -1, u"", u"");
    EXPECT_EQ(outer->Align(), alRight);
    EXPECT_EQ(outer->Left(), 280 - w);
    EXPECT_EQ(outer->Width(), w);
    EXPECT_EQ(inner->Left(), 280 - w - 30);
    EXPECT_EQ(inner->Width(), 30);

    ButtonRow top_row(&m_form, panel(120), nullptr);
    top_row.setAutoSize(false);
    KV_custom_button* upper = top_row.add(u"upper", alTop, -1, u"", u"");
    top_row.setButtonSize(30, 29);
    KV_custom_button* lower = top_row.add(u"lower", alTop, -1, u"", u"");
    EXPECT_EQ(upper->Align(), alTop);
    EXPECT_EQ(upper->Top(), 0);
    EXPECT_EQ(upper->Height(), h);
    EXPECT_EQ(lower->Top(), h);
    EXPECT_EQ(lower->Height(), 29);
}

// With AutoSize the width follows every change of what the button shows: its caption, its font
// and the width of the image list's images.
TEST_F(CustomButtonTest, AutoSizeFollowsCaptionFontAndImageListChanges)
{
    test_support::FixedFontMetrics fixed;
    auto narrow = solid_images(clRed, 16);
    auto wide = solid_images(clRed, 20);
    KV_custom_button& b = *m_button;
    b.Font()->SetHeight(-10);
    b.setImageList(narrow.get());
    b.setImageIndex(0);
    b.SetCaption(u"Ab");
    b.SetAutoSize(true);
    // 28 high: the image part is (3 * (28 - 16)) / 2 + 16 = 34; a 10-pixel font is 5 per character.
    EXPECT_EQ(b.Width(), 34 + 10);
    b.SetCaption(u"Abcd");
    EXPECT_EQ(b.Width(), 34 + 20);
    b.Font()->SetHeight(-20);
    EXPECT_EQ(b.Width(), 34 + 40);
    b.setImageList(wide.get());
    EXPECT_EQ(b.Width(), (3 * (28 - 20)) / 2 + 20 + 40);
}

// Being designed, the button shows its outline over the client area: grey for a separator, white
// otherwise; at run time there is none.
TEST_F(CustomButtonTest, ABeingDesignedButtonShowsItsOutline)
{
    KV_custom_button& b = *m_button;
    TBitmap bitmap;
    auto paint_on_black = [&] {
        bitmap.SetSize(b.Width(), b.Height());
        bitmap.Canvas()->Brush()->SetColor(clBlack);
        bitmap.Canvas()->FillRect(TRect(0, 0, b.Width(), b.Height()));
        b.PaintTo(bitmap.Canvas(), 0, 0);
    };
    auto at = [&](int x, int y) { return bitmap.Canvas()->Pixels(x, y); };
    paint_on_black();
    EXPECT_EQ(at(0, 14), clBlack);
    b.SetDesigning(true);
    paint_on_black();
    EXPECT_EQ(at(0, 14), clWhite);
    EXPECT_EQ(at(59, 27), clWhite);
    EXPECT_EQ(at(30, 14), clBlack);
    b.setSeparator(true);
    paint_on_black();
    EXPECT_EQ(at(0, 14), TColor(0x808080));
    EXPECT_EQ(at(7, 27), TColor(0x808080));
}

// With WholeBtnDropDown a press anywhere on a button with a popup menu opens the menu, and no part
// of the button is hovered apart; without a menu the press is an ordinary one.
TEST_F(CustomButtonTest, WholeButtonDropDownOpensTheMenuFromAnywhere)
{
    KV_custom_button& b = *m_button;
    TPopupMenu menu(&m_form);
    auto* item = new TMenuItem(&menu);
    item->SetCaption(u"One");
    menu.Items()->Add(item);
    int clicks = 0;
    b.OnClick = [&](TObject*) { ++clicks; };
    b.SetWholeBtnDropDown(true);
    user_input::click(b, {5, 5});
    process_messages();
    EXPECT_EQ(clicks, 1);

    b.SetPopupMenu(&menu);
    m_user.answer_popup(std::nullopt);
    user_input::click(b, {5, 5});
    process_messages();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m_user.questions().size(), 1u);
    user_input::move_to(b, {55, 5});
    process_messages();
    EXPECT_FALSE(b.dropDownHovered());
}

// The button takes no focus, so a left press on it ends an edit open in a grid of its window first,
// storing the value; a right press leaves the edit open.
TEST_F(CustomButtonTest, ALeftPressEndsTheEditOpenInItsWindow)
{
    DefaultGridFonts fonts;
    auto* grid = new KV_editors_grid(&m_form);
    grid->setFontTable(fonts.table);
    grid->setTextElemTable(default_text_elem);
    grid->SetParent(&m_form);
    grid->SetBounds(80, 40, 200, 70);
    grid->SetColCount(2);
    grid->SetRowCount(2);
    TGridOptions options = grid->Options();
    options << goEditing;
    grid->SetOptions(options);
    grid->OnCellData = [](TObject*, GridCellData&) {};
    grid->setValidData(true);
    auto* editor = new KV_line_edit(&m_form);
    editor->SetParent(&m_form);
    grid->setColEditors(1, editor);
    UnicodeString stored;
    editor->OnExit = [&](TObject*, bool&) { stored = editor->Text(); };
    grid->SetFocus();
    grid->SetCol(1);
    grid->SetRow(1);
    user_input::type(u"ab");
    process_messages();
    ASSERT_TRUE(editor->Visible());

    user_input::click(*m_button, {5, 5}, mbRight);
    process_messages();
    EXPECT_TRUE(editor->Visible());
    EXPECT_TRUE(stored.IsEmpty());
    user_input::click(*m_button, {5, 5});
    process_messages();
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(stored, UnicodeString(u"ab"));
    // The grid goes before the fonts it draws with.
    delete grid;
}
