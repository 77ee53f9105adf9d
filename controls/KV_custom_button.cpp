/*
 * Draws a flat tool button and opens its popup menu. Paint lays down the face, then the image and
 * the caption, placed by getImageRect and getCaptionRect. The width comes from AdjustSize, which
 * acts only with AutoSize and outside loading. A left press on an enabled button first ends edits
 * in grids on the form; over the drop-down part it then goes to open_drop_down, which refills the
 * menu from the linked menu item, if there is one, and shows it. Other presses get the inherited
 * handling.
 */
#include "controls/KV_custom_button.h"

#include "controls/ComponentLink.h"
#include "controls/KV_editors_grid.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/TWinControl.h"
#include "platform/win/Drawing.h"

KV_custom_button::Painter KV_custom_button::m_draw_normal;
KV_custom_button::Painter KV_custom_button::m_draw_hover;
KV_custom_button::Painter KV_custom_button::m_draw_down;

KV_custom_button::KV_custom_button(TComponent* owner) : TSpeedButton(owner) {}

KV_custom_button::~KV_custom_button() = default;

void KV_custom_button::setImageList(TImageList* list)
{
    if (!relink(*this, m_image_list, list))
        return;
    AdjustSize();
    Invalidate();
}

void KV_custom_button::setImageIndex(int index)
{
    if (index == m_image_index)
        return;
    // Only an image that comes or goes changes the size.
    bool resize = index == -1 || m_image_index == -1;
    // AdjustSize reads the index through hasAnyImage, so it is stored first. Going from -1 to 5
    // resizes; going from 3 to 5 only repaints.
    m_image_index = index;
    if (resize)
        AdjustSize();
    Invalidate();
}

void KV_custom_button::setMenuItem(TMenuItem* item) { relink(*this, m_menu_item, item); }

void KV_custom_button::setSeparator(bool separator)
{
    if (separator == m_separator)
        return;
    m_separator = separator;
    // The separator width is set even without AutoSize; the way back goes through AdjustSize.
    if (separator)
        SetWidth(8);
    else
        AdjustSize();
}

void KV_custom_button::setShowCaption(bool show)
{
    if (show == m_show_caption)
        return;
    m_show_caption = show;
    if (AutoSize())
        AdjustSize();
    Invalidate();
}

void KV_custom_button::set_selected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    Invalidate();
}

void KV_custom_button::SetAutoSize(bool autoSize)
{
    if (autoSize == AutoSize())
        return;
    TSpeedButton::SetAutoSize(autoSize);
    AdjustSize();
}

bool KV_custom_button::canDrawCaption() const { return m_show_caption && !Caption().IsEmpty(); }

bool KV_custom_button::hasAnyImage()
{
    return (m_image_list != nullptr && m_image_index >= 0) || Glyph() != nullptr;
}

TRect KV_custom_button::getImageRect()
{
    // In a client area of 100 by 24 with a caption, the image gets 0 to 24. Without a caption, a
    // popup menu and a drop-down width of 10 leave it 0 to 90.
    TRect r = ClientRect();
    if (canDrawCaption())
        r.Right = r.Bottom;
    else if (PopupMenu() != nullptr)
        cut_drop_down_part(r);
    return r;
}

TRect KV_custom_button::getCaptionRect()
{
    // With an image and a popup menu, the same 100 by 24 area leaves the caption 24 to 90.
    TRect r = ClientRect();
    if (hasAnyImage())
        r.Left = r.Bottom;
    if (PopupMenu() != nullptr)
        cut_drop_down_part(r);
    return r;
}

void KV_custom_button::cut_drop_down_part(TRect& r) const
{
    if (m_vertical)
        r.Bottom -= m_drop_down_width;
    else
        r.Right -= m_drop_down_width;
}

void KV_custom_button::Paint()
{
    drawBackground();
    if (!m_separator) {
        drawImage();
        drawCaption();
    }
    // A disabled button gets the normal face once: before its content when it is down and
    // DownWhenDisabled holds, after it otherwise.
    if (!Enabled() && m_draw_normal && !(m_down_when_disabled && Down()))
        m_draw_normal(this, Canvas());
}

void KV_custom_button::drawBackground()
{
    // Stays null for a disabled button unless it is down and DownWhenDisabled holds; Paint gives
    // such a button its face after the content.
    const Painter* painter = nullptr;
    if (State() == bsDown && Enabled())
        painter = &m_draw_down;
    else if ((MouseInControl() || m_selected) && Enabled())
        painter = &m_draw_hover;
    else if (Enabled() || (Down() && m_down_when_disabled))
        painter = &m_draw_normal;
    // Calling an empty std::function throws, so the painter itself is tested as well as the
    // pointer.
    if (painter != nullptr && *painter)
        (*painter)(this, Canvas());
    if (ComponentState().Contains(csDesigning)) {
        TCanvas* canvas = Canvas();
        canvas->Brush()->SetColor(m_separator ? TColor(0x808080) : TColor(0xFFFFFF));
        canvas->FrameRect(ClientRect());
    }
}

void KV_custom_button::drawImage()
{
    if (!hasAnyImage())
        return;
    TRect r = getImageRect();
    if (m_image_list != nullptr && m_image_index >= 0) {
        // The image area starts at 0,0, so no origin is added. The extra 1 rounds an odd gap up:
        // an image 17 wide in 24 starts at (24 - 17 + 1) / 2 = 4.
        int x = (r.Right - r.Left - m_image_list->Width() + 1) / 2;
        int y = (r.Bottom - r.Top - m_image_list->Height() + 1) / 2;
        m_image_list->Draw(Canvas(), x, y, m_image_index, Enabled());
    } else {
        TBitmap* glyph = Glyph();
        int x = (r.Right + 1 - r.Left - glyph->Width()) / 2;
        int y = (r.Bottom + 1 - r.Top - glyph->Height()) / 2;
        Canvas()->Draw(x, y, glyph);
    }
}

void KV_custom_button::drawCaption()
{
    if (!canDrawCaption())
        return;
    TRect r = getCaptionRect();
    TCanvas* canvas = Canvas();
    // The canvas gets a copy of the font, so the grey below does not alter the button's own Font.
    canvas->Font()->Assign(*Font());
    if (!Enabled())
        canvas->Font()->SetColor(TColor(0x808080));
    canvas->Brush()->SetStyle(bsClear);
    HDC dc = canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    RECT rect = r;
    UINT format = DT_SINGLELINE | DT_VCENTER | (hasAnyImage() ? DT_LEFT : DT_CENTER);
    ::DrawTextW(dc, Caption().c_str(), -1, &rect, format);
}

void KV_custom_button::AdjustSize()
{
    if (ComponentState().Contains(csLoading) || !AutoSize())
        return;
    int h = ClientHeight();
    int w = 8;
    if (!m_separator) {
        int t = 0;
        if (canDrawCaption()) {
            Canvas()->Font()->Assign(*Font());
            t = Canvas()->TextWidth(Caption());
        }
        if (hasAnyImage()) {
            bool fromList = m_image_list != nullptr && m_image_index >= 0;
            int imageWidth = fromList ? m_image_list->Width() : Glyph()->Width();
            // With a height of 24 and an image 16 wide, w is 3 * 8 / 2 + 16 = 28; a caption of 40
            // makes it 68, and a drop-down part of 10 makes it 80.
            w = (3 * (h - imageWidth)) / 2 + imageWidth;
        } else {
            w = 12;
        }
        w += t;
        if (PopupMenu() != nullptr || m_whole_drop_down)
            w += m_drop_down_width + 2;
    }
    SetBounds(Left(), Top(), w, h);
}

void KV_custom_button::WndProc(TMessage& message)
{
    TSpeedButton::WndProc(message);
    if (message.Msg == CM_FONTCHANGED || message.Msg == CM_TEXTCHANGED)
        AdjustSize();
}

void KV_custom_button::Notification(TComponent* component, TOperation operation)
{
    // The pointers are cleared when their components go, or drawing and the next drop-down would
    // use freed objects.
    if (operation == opRemove) {
        if (component == m_image_list)
            m_image_list = nullptr;
        if (component == m_menu_item)
            m_menu_item = nullptr;
    }
    TSpeedButton::Notification(component, operation);
}

void KV_custom_button::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The button takes no focus, so an edit open in its window would outlive the press: it ends
    // on its own row before the button acts on the rows.
    if (button == mbLeft && Enabled()) {
        if (TCustomForm* form = GetParentForm(this))
            KV_editors_grid::EndEditsIn(form);
    }
    // At a width of 100 and a drop-down width of 10, x = 90 leaves 10 and counts as drop-down; x =
    // 89 leaves 11 and does not.
    bool inDropDown = drop_size() - drop_pos(x, y) <= m_drop_down_width || m_whole_drop_down;
    if (button == mbLeft && PopupMenu() != nullptr && inDropDown)
        open_drop_down(button, shift, x, y);
    else
        TSpeedButton::MouseDown(button, shift, x, y);
}

void KV_custom_button::open_drop_down(TMouseButton button, TShiftState shift, int x, int y)
{
    TPoint p = ClientToScreen(TPoint{0, Height()});
    // The inherited press puts the button in its down state, which shows while the menu is open.
    TSpeedButton::MouseDown(button, shift, x, y);
    if (m_menu_item != nullptr)
        fill_popup_from_menu_item();
    // The menu takes the mouse from here on: the button-up that ends the press goes to the
    // parent, so no click follows.
    if (Parent() != nullptr)
        SetCaptureControl(Parent());
    bool showHint = ShowHint();
    SetShowHint(false);
    PopupMenu()->Popup(p.X, p.Y);
    Invalidate();
    // Popup returns once the menu has closed. The release at -100, -100 lies outside the button,
    // so it ends the down state without a click.
    TSpeedButton::MouseUp(mbLeft, shift, -100, -100);
    SetShowHint(showHint);
}

void KV_custom_button::fill_popup_from_menu_item()
{
    TPopupMenu* popup = PopupMenu();
    TMenuItem* root = popup->Items();
    // Freeing a menu item takes it out of its parent, so Count falls until the menu is empty;
    // items added by other means go too.
    while (root->Count() > 0)
        free_object(root->Items(root->Count() - 1));
    // Only the first level is copied; the sub-items of a source item are not.
    for (int i = 0; i < m_menu_item->Count(); ++i) {
        TMenuItem* source = m_menu_item->Items(i);
        auto* item = new TMenuItem(popup);
        item->SetCaption(source->Caption());
        item->SetAction(source->Action());
        item->SetShortCut(source->ShortCut());
        item->SetRadioItem(source->RadioItem());
        item->SetGroupIndex(source->GroupIndex());
        item->SetChecked(source->Checked());
        item->SetDefault(source->Default());
        item->SetHelpContext(source->HelpContext());
        item->SetEnabled(source->Enabled());
        item->SetHint(source->Hint());
        item->SetTag(source->Tag());
        item->SetImageIndex(source->ImageIndex());
        item->SetVisible(source->Visible());
        item->OnClick = source->OnClick;
        item->OnAdvancedDrawItem = source->OnAdvancedDrawItem;
        root->Add(item);
    }
}

void KV_custom_button::MouseMove(TShiftState shift, int x, int y)
{
    // Crossing the edge of the drop-down part repaints once, and moves within either part repaint
    // nothing here. The edge is the one MouseDown uses.
    if (PopupMenu() != nullptr && !m_whole_drop_down) {
        int rest = drop_size() - drop_pos(x, y);
        if (m_drop_down_hovered && rest > m_drop_down_width) {
            m_drop_down_hovered = false;
            Invalidate();
        } else if (!m_drop_down_hovered && rest <= m_drop_down_width) {
            m_drop_down_hovered = true;
            Invalidate();
        }
    }
    TSpeedButton::MouseMove(shift, x, y);
}
