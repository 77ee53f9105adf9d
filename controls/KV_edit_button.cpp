/*
 * Draws a small button through the system's theme library when its handles could be opened, and
 * with DrawFrameControl otherwise. The theme data is shared by every button in g_themes and
 * counted: the first constructor opens it, the last destructor closes it. Paint picks the drawing
 * path for the frame and then puts the image on top, while the setters store their value and ask
 * for a repaint.
 */
#include "controls/KV_edit_button.h"

#include "common/Localization.h"
#include "controls/ComponentLink.h"
#include "platform/win/FrameControls.h"
#include "platform/win/Modules.h"

namespace {

using OpenThemeData = void* (*)(HWND, const char16_t*);
using CloseThemeData = long (*)(void*);
using DrawThemeBackground = long (*)(void*, HDC, int, int, const RECT*, const RECT*);

// The theme resources all edit buttons share, from the first one made until the last one goes.
struct Themes {
    int buttons{0};
    HMODULE library{nullptr};
    OpenThemeData open{nullptr};
    CloseThemeData close{nullptr};
    DrawThemeBackground draw{nullptr};
    void* combobox{nullptr};
    void* button{nullptr};
};

Themes g_themes;

// The width of a vertical scroll bar; the edits make their buttons 18 pixels wide anyway.
constexpr int kScrollBarWidth = 17;

template <typename Function>
Function entry(const char* name)
{
    // Gives null when the library has no such export, which is why the callers test the pointers
    // before use.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(g_themes.library, name)));
}

void open_themes()
{
    g_themes.library = LoadLibraryW(u"UXTHEME.DLL");
    // With the library absent the handles stay null, so get_visual_styles_enabled gives false and
    // the classic drawing is used.
    if (g_themes.library == nullptr)
        return;
    g_themes.open = entry<OpenThemeData>("OpenThemeData");
    g_themes.close = entry<CloseThemeData>("CloseThemeData");
    g_themes.draw = entry<DrawThemeBackground>("DrawThemeBackground");
    if (g_themes.open != nullptr) {
        g_themes.combobox = g_themes.open(nullptr, u"combobox");
        g_themes.button = g_themes.open(nullptr, u"button");
    }
}

void close_themes()
{
    // The handles go before the library, because the close function lives inside it.
    if (g_themes.close != nullptr) {
        if (g_themes.combobox != nullptr)
            g_themes.close(g_themes.combobox);
        if (g_themes.button != nullptr)
            g_themes.close(g_themes.button);
    }
    if (g_themes.library != nullptr)
        FreeLibrary(g_themes.library);
    // Back to null pointers and a zero count, so a button made later loads everything afresh.
    g_themes = Themes{};
}

}

KV_edit_button::KV_edit_button(TWinControl* owner) : TSpeedButton(owner)
{
    // The count is tested before it is raised: 0 means this is the first button.
    if (g_themes.buttons++ == 0)
        open_themes();
    SetWidth(kScrollBarWidth);
    SetParent(owner);
    set_menu_hint();
}

KV_edit_button::~KV_edit_button()
{
    if (--g_themes.buttons == 0)
        close_themes();
}

void KV_edit_button::set_menu_hint()
{
    SetHint(UnicodeString(GetLocalizationText("combo.show_menu", u"Wysuń menu")) + u" (F4)");
}

void KV_edit_button::set_type(EDIT_BUTTON_type type)
{
    m_type = type;
    // Changing to EBT_IMAGE leaves the present hint alone; changing back to EBT_COMBO sets the
    // menu hint again.
    if (type == EBT_COMBO)
        set_menu_hint();
    Invalidate();
}

void KV_edit_button::set_images(TImageList* images)
{
    if (relink(*this, m_images, images))
        Invalidate();
}

void KV_edit_button::Notification(TComponent* component, TOperation operation)
{
    TSpeedButton::Notification(component, operation);
    // The button does not own the list, so it must forget the pointer before Paint could use it.
    if (operation == opRemove && component == m_images)
        m_images = nullptr;
}

void KV_edit_button::set_image_index(int index)
{
    m_image_index = index;
    Invalidate();
}

bool KV_edit_button::get_visual_styles_enabled() const { return g_themes.combobox != nullptr && g_themes.button != nullptr; }

void KV_edit_button::Paint()
{
    bool down = State() == bsDown || State() == bsExclusive;
    if (Flat())
        TSpeedButton::Paint();
    else
        drawThemedButton(down);
    if (m_type != EBT_IMAGE || m_images == nullptr)
        return;
    // A pressed button moves its image one pixel right and down. A 16 pixel image on an 18 pixel
    // wide button starts at (18 - 16) / 2 = 1, or at 2 while pressed.
    int shift = down ? 1 : 0;
    m_images->Draw(Canvas(), (Width() - m_images->Width()) / 2 + shift, (Height() - m_images->Height()) / 2 + shift,
                   m_image_index, Enabled());
}

void KV_edit_button::drawThemedButton(bool down)
{
    RECT rect{0, 0, Width(), Height()};
    HDC dc = Canvas()->Handle();
    if (!get_visual_styles_enabled()) {
        UINT state = m_type == EBT_COMBO ? DFCS_SCROLLCOMBOBOX : DFCS_BUTTONPUSH;
        if (down)
            state |= DFCS_PUSHED | DFCS_FLAT;
        if (!Enabled())
            state |= DFCS_INACTIVE;
        DrawFrameControl(dc, &rect, m_type == EBT_COMBO ? DFC_SCROLL : DFC_BUTTON, state);
        return;
    }
    // Disabled wins over pressed, and pressed over hover: a disabled button under the mouse gives
    // 4, not 2.
    int state = !Enabled() ? 4 : down ? 3 : MouseInControl() ? 2 : 1;
    if (m_type == EBT_IMAGE) {
        // The themed push button is drawn one pixel beyond the left, top and bottom edges, but not
        // the right: 18 by 20 becomes the rectangle -1, -1, 18, 21.
        RECT grown{rect.left - 1, rect.top - 1, rect.right, rect.bottom + 1};
        g_themes.draw(g_themes.button, dc, 1, state, &grown, nullptr);
    } else
        g_themes.draw(g_themes.combobox, dc, 1, state, &rect, nullptr);
}
