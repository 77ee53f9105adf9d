/*
 * Keeps a strip of tabs, measures them when asked, paints them and follows the mouse. A change to
 * a tab reaches KV_Tabs::Update through the collection, and from there recalcAndRefresh, which
 * drops the kept sizes (-1 means not measured), places the embedded control and asks for a
 * repaint. KV_Tabs::draw stores each tab's rectangle, and clicks and hovering are tested against
 * those, so the pointer works on what was painted last. The strip holds plain pointers to the
 * selected and hovered tabs, which have to be cleared when a tab leaves the collection.
 */
#include "controls/KV_TabSet.h"

#include "controls/ComponentLink.h"
#include "controls/DrawingHelpers.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/win/Drawing.h"
#include "platform/win/WindowPainting.h"

namespace {

constexpr TColor kSelectedInner = TColor(0xFFFAC0);
constexpr TColor kSelectedHoveredInner = TColor(0x5ED1FE);

}

// ---- KV_Tab

KV_Tab::KV_Tab(TCollection* collection) : TCollectionItem(collection) {}

void KV_Tab::setCaption(const UnicodeString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // KV_Tabs::Update ignores which item changed, so the whole strip is measured again.
    Changed(false);
}

void KV_Tab::setImageIndex(int index)
{
    if (index == m_image_index)
        return;
    m_image_index = index;
    Changed(false);
}

void KV_Tab::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Changed(false);
}

void KV_Tab::setSelected(bool selected)
{
    // The strip owns the selection, so m_selected is left to setSelectedTab, which keeps the flag
    // and the strip's pointer in step.
    if (selected && tabSet() != nullptr)
        tabSet()->setSelectedTab(this);
}

KV_Tabs* KV_Tab::getTabs() const { return static_cast<KV_Tabs*>(Collection()); }

KV_TabSet* KV_Tab::tabSet() const { return getTabs() != nullptr ? getTabs()->tabSet() : nullptr; }

bool KV_Tab::isHovered() const { return tabSet() != nullptr && tabSet()->HoveredTab() == this; }

bool KV_Tab::hasImage() const { return m_image_index != -1 && tabSet() != nullptr && tabSet()->ImageList() != nullptr; }

bool KV_Tab::hasCustomDrawEvent() const { return tabSet() != nullptr && bool(tabSet()->OnDrawTab); }

int KV_Tab::getWidth()
{
    // Tested before the kept width, so a hidden tab takes no room even if it was measured earlier.
    if (!m_visible)
        return 0;
    if (m_width == -1)
        m_width = calculateWidth();
    return m_width;
}

int KV_Tab::calculateWidth()
{
    KV_TabSet* strip = tabSet();
    if (strip == nullptr)
        return 0;
    int text = strip->Canvas()->TextWidth(m_caption);
    // The padding is 7 pixels at each side and 7 between image and text. With a 16 pixel image and
    // 40 pixels of text the tab is 77 wide; without the image it is 54. The 7s in drawImage and
    // getTextOffset belong to the same sum: the text is centred in the 54 pixels from 23 to 77,
    // which leaves 7 on both sides.
    return hasImage() ? strip->ImageList()->Width() + 21 + text : 14 + text;
}

int KV_Tab::getTextOffset() const { return hasImage() ? tabSet()->ImageList()->Width() + 7 : 0; }

void KV_Tab::draw(TCanvas* canvas, const TRect& rect)
{
    if (hasCustomDrawEvent())
        tabSet()->OnDrawTab(canvas, rect, this);
    else
        standardDraw(canvas, rect);
}

void KV_Tab::standardDraw(TCanvas* canvas, const TRect& rect)
{
    if (m_selected)
        selectedDrawBackground(canvas, rect);
    else if (isHovered())
        hoveredDrawBackground(canvas, rect);
    else
        normalDrawBackground(canvas, rect);
    if (hasImage())
        drawImage(canvas, rect);
    drawText(canvas, rect);
}

void KV_Tab::normalDrawBackground(TCanvas* canvas, const TRect& rect)
{
    KV_TabSet* strip = tabSet();
    KV_TabColors* colors = strip->Colors();
    FastFillRect(canvas, rect, colors->Background());
    FastHorzLine(canvas, rect.Left, strip->border_y(rect), rect.Right, colors->Border());
}

// Changes r for the caller: it comes back without the two background rows at the free edge, and
// selectedDrawBackground places its inner lines by it. For a hanging tab from 0 to 29, Bottom
// becomes 27, the gradient fills rows 0 to 26 and the background rows 27 and 28.
void KV_Tab::draw_raised(TCanvas* canvas, TRect& r, TColor hi, TColor lo)
{
    KV_TabSet* strip = tabSet();
    KV_TabColors* colors = strip->Colors();
    bool hanging = strip->Orientation() == toBottom;
    // The free edge keeps two pixels of the strip's background.
    if (hanging)
        r.Bottom -= 2;
    else
        r.Top += 2;
    DrawGradient(canvas->Handle(), r, hi, lo);
    if (hanging)
        FastFillRect(canvas, TRect(r.Left, r.Bottom, r.Right, r.Bottom + 2), colors->Background());
    else
        FastFillRect(canvas, TRect(r.Left, r.Top - 2, r.Right, r.Top), colors->Background());
    TColor border = colors->Border();
    FastVertLine(canvas, r.Left, r.Top, r.Bottom, border);
    FastVertLine(canvas, r.Right - 1, r.Top, r.Bottom, border);
    // On a hanging tab this line lies in the first background row, so it has to come after the
    // fill. It stops one pixel short of both sides, which softens the corners.
    FastHorzLine(canvas, r.Left + 1, hanging ? r.Bottom : r.Top, r.Right - 1, border);
    // The strip's border line, carried on across the tab at the same y as border_y gives.
    FastHorzLine(canvas, r.Left, hanging ? r.Top : r.Bottom - 1, r.Right, border);
}

void KV_Tab::selectedDrawBackground(TCanvas* canvas, const TRect& rect)
{
    KV_TabColors* colors = tabSet()->Colors();
    TRect r = rect;
    draw_raised(canvas, r, colors->SelectedHi(), colors->SelectedLo());
    TColor inner = isHovered() ? kSelectedHoveredInner : kSelectedInner;
    FastVertLine(canvas, r.Left + 1, r.Top + 2, r.Bottom - 2, inner);
    FastVertLine(canvas, r.Right - 2, r.Top + 2, r.Bottom - 2, inner);
    // One pixel inside the outline of the free edge: row 26 when a hanging tab's outline is at 27,
    // row 3 when a standing tab's is at 2.
    int y = tabSet()->Orientation() == toBottom ? r.Bottom - 1 : r.Top + 1;
    FastHorzLine(canvas, r.Left + 4, y, r.Right - 4, inner);
}

void KV_Tab::hoveredDrawBackground(TCanvas* canvas, const TRect& rect)
{
    KV_TabColors* colors = tabSet()->Colors();
    TRect r = rect;
    draw_raised(canvas, r, MixColors(colors->SelectedHi(), colors->Background(), 0),
                MixColors(colors->SelectedLo(), colors->Background(), 0));
}

void KV_Tab::drawImage(TCanvas* canvas, const TRect& rect)
{
    TImageList* images = tabSet()->ImageList();
    images->Draw(canvas, rect.Left + 7, (rect.Top + rect.Bottom - images->Height()) / 2, m_image_index, true);
}

void KV_Tab::drawText(TCanvas* canvas, const TRect& rect)
{
    RECT r = rect;
    r.left += getTextOffset();
    HDC dc = canvas->Handle();
    int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, m_caption.c_str(), -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SetBkMode(dc, mode);
}

UnicodeString KV_Tab::GetDisplayName() const { return IntToStr(ID()) + u" - " + m_caption; }

// ---- KV_Tabs

KV_Tabs::KV_Tabs(KV_TabSet* tabSet) : TOwnedCollection(tabSet, collection_item_class<KV_Tab>()), m_tab_set(tabSet) {}

KV_Tab* KV_Tabs::Add(const UnicodeString& caption, int imageIndex)
{
    // Holds back Update until the image and caption are set, so the strip measures the finished
    // tab.
    BeginUpdate();
    auto* tab = static_cast<KV_Tab*>(TCollection::Add());
    tab->m_image_index = imageIndex;
    tab->m_caption = caption;
    // This can call OnTabChange before EndUpdate, so a handler sees the caption but the strip has
    // not been measured again yet.
    if (Count() == 1 && m_tab_set != nullptr)
        m_tab_set->setSelectedTab(tab);
    EndUpdate();
    return tab;
}

KV_Tab* KV_Tabs::getTabFromPoint(int x, int y) const
{
    for (int i = 0; i < Count(); ++i)
        if (getTab(i)->m_rect.Contains(TPoint{x, y}))
            return getTab(i);
    return nullptr;
}

int KV_Tabs::getWidth()
{
    if (m_width == -1)
        m_width = calculateWidth();
    return m_width;
}

int KV_Tabs::calculateWidth()
{
    int width = 0;
    for (int i = 0; i < Count(); ++i)
        width += getTab(i)->getWidth();
    return width;
}

int KV_Tabs::getHeight()
{
    if (m_height == -1)
        m_height = calculateHeight();
    return m_height;
}

int KV_Tabs::calculateHeight()
{
    TCanvas* canvas = m_tab_set->Canvas();
    canvas->Font()->Assign(*m_tab_set->Font());
    // A line height of 15 gives a strip 29 pixels high.
    return canvas->TextHeight(u"Mgy") + 14;
}

// Leaves m_height alone; after a font change the height has to be dropped too, as recalcAndRefresh
// does.
void KV_Tabs::requestRecalcSize()
{
    m_width = -1;
    for (int i = 0; i < Count(); ++i)
        getTab(i)->m_width = -1;
}

void KV_Tabs::draw(TCanvas* canvas, const TRect& rect)
{
    int left = rect.Left;
    for (int i = 0; i < Count(); ++i) {
        KV_Tab* tab = getTab(i);
        TRect r(left, rect.Top, left + tab->getWidth(), rect.Bottom);
        // Stored before drawing, so an OnDrawTab handler can read the current Rect(). With an
        // offset of 10 and widths 54 and 77 the tabs take 10 to 64 and 64 to 141.
        tab->m_rect = r;
        tab->draw(canvas, r);
        left = r.Right;
    }
}

void KV_Tabs::Update(TCollectionItem*)
{
    if (m_tab_set != nullptr)
        m_tab_set->recalcAndRefresh();
}

void KV_Tabs::Notify(TCollectionItem* item, TCollectionNotification action)
{
    // An action other than adding means the item is leaving, so the strip has to drop its pointers
    // before they dangle.
    if (action != cnAdded && m_tab_set != nullptr)
        m_tab_set->forget_tab(item);
}

// ---- KV_TabColors

namespace {
constexpr std::array<TColor, 5> kDefaultTabColors{TColor(0xE3B28D), TColor(0xFFFFFF), TColor(0xF6EAE1), TColor(0xFFDBBF),
                                                  TColor(0x8B4215)};
}

TColor KV_TabColors::getColor(int index) const
{
    return index >= 0 && index < 5 ? m_colors[std::size_t(index)] : clNone;
}

void KV_TabColors::setColor(int index, TColor color)
{
    if (index < 0 || index >= 5 || m_colors[std::size_t(index)] == color)
        return;
    m_colors[std::size_t(index)] = color;
    if (OnChange)
        OnChange();
}

void KV_TabColors::SetDefaultColors() { m_colors = kDefaultTabColors; }

// ---- KV_TabSet

KV_TabSet::KV_TabSet(TComponent* owner)
    : TCustomControl(owner), m_tabs(std::make_unique<KV_Tabs>(this)), m_colors(std::make_unique<KV_TabColors>())
{
    SetBounds(0, 0, 150, 29);
    SetAlign(alBottom);
    // The base version, called by name, sets the flag without the measuring that the strip's own
    // SetAutoSize adds.
    TCustomControl::SetAutoSize(true);
    Canvas()->Font()->Assign(*Font());
    m_colors->OnChange = [this] { fontChanged(this); };
}

KV_TabSet::~KV_TabSet()
{
    // The tabs go first, while the strip can still be told.
    m_tabs->m_tab_set = nullptr;
    // With its link to the strip cleared, the collection's Update and Notify leave the strip alone
    // while the tabs are destroyed.
    m_tabs.reset();
    m_colors->OnChange = nullptr;
}

void KV_TabSet::setTabs(KV_Tabs* tabs)
{
    // Copying the strip's own collection would clear the source before it was read.
    if (tabs == nullptr || tabs == m_tabs.get())
        return;
    m_tabs->BeginUpdate();
    // Clearing drops the selection through Notify, so the first Add below selects the first copied
    // tab, whichever one was selected in the source. The outer update pair lets the strip measure
    // once, at the end.
    m_tabs->Clear();
    for (int i = 0; i < tabs->Count(); ++i) {
        KV_Tab* from = tabs->getTab(i);
        KV_Tab* to = m_tabs->Add(from->Caption(), from->ImageIndex());
        to->m_hint = from->m_hint;
        to->m_visible = from->m_visible;
    }
    m_tabs->EndUpdate();
}

void KV_TabSet::setImageList(TImageList* list)
{
    // The image width is part of the tab width: 16 pixel images make a tab 23 pixels wider, so a
    // new list needs new measurements.
    if (relink(*this, m_image_list, list))
        recalcAndRefresh();
}

void KV_TabSet::setEmbededControl(TControl* control)
{
    if (control == m_embedded || control == this)
        return;
    if (m_embedded != nullptr) {
        m_embedded->RemoveFreeNotification(this);
        m_embedded->SetAlign(alNone);
        // The replaced control isn't destroyed; it moves to the form without alignment.
        m_embedded->SetParent(GetParentForm(this));
    }
    m_embedded = control;
    if (m_embedded != nullptr) {
        // Asks to be told when the control is destroyed, so that Notification can clear
        // m_embedded.
        m_embedded->FreeNotification(this);
        m_embedded->SetParent(this);
        m_embedded->SetAlign(alClient);
        realignEmbededControl();
    }
    Invalidate();
}

void KV_TabSet::setOffsetLeft(int offset)
{
    if (offset == m_offset_left)
        return;
    m_offset_left = offset;
    recalcAndRefresh();
}

void KV_TabSet::setOrientation(TabsOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    recalcAndRefresh();
}

void KV_TabSet::SetAutoSize(bool autoSize)
{
    if (autoSize == AutoSize())
        return;
    TCustomControl::SetAutoSize(autoSize);
    recalcAndRefresh();
}

void KV_TabSet::setSelectedTab(KV_Tab* tab)
{
    if (tab == m_selected)
        return;
    if (m_selected != nullptr)
        m_selected->m_selected = false;
    // The pointer changes before the event and the flag after it, so in OnTabChange SelectedTab()
    // is already the new tab while its Selected() is still false. If the handler for B selects C,
    // the nested call finishes first and the flag below goes to C. Null leaves no tab selected.
    m_selected = tab;
    if (OnTabChange)
        OnTabChange(this);
    // The handler may have chosen another tab.
    if (m_selected != nullptr)
        m_selected->m_selected = true;
    Invalidate();
}

int KV_TabSet::getSelectedIndex() const { return m_selected != nullptr ? m_selected->Index() : -1; }

void KV_TabSet::setSelectedIndex(int index)
{
    // With nothing selected, -1 matches here and returns before getTab could raise.
    if (index == getSelectedIndex())
        return;
    setSelectedTab(m_tabs->getTab(index));
}

void KV_TabSet::recalcAndRefresh()
{
    if (m_tabs == nullptr)
        return;
    // The kept sizes have to go first, since the next two calls ask for the width and height
    // again.
    m_tabs->m_height = -1;
    m_tabs->requestRecalcSize();
    realignEmbededControl();
    updateAutoSizeHeight();
    Invalidate();
}

void KV_TabSet::fontChanged(TObject*)
{
    // Tab widths are measured with the canvas font, so it has to be replaced before the
    // recalculation.
    Canvas()->Font()->Assign(*Font());
    recalcAndRefresh();
}

void KV_TabSet::AdjustClientRect(TRect& rect)
{
    // The incoming rectangle is ignored. With 131 pixels of tabs and an offset of 10 the area
    // starts at 141; in a strip 29 high it runs from 1 to 29 when the tabs hang and from 0 to 28
    // when they stand.
    rect.Left = m_tabs->getWidth() + m_offset_left;
    rect.Right = Width();
    rect.Top = m_orientation == toBottom ? 1 : 0;
    rect.Bottom = m_orientation == toBottom ? Height() : Height() - 1;
}

void KV_TabSet::realignEmbededControl()
{
    if (m_embedded == nullptr)
        return;
    TRect area = ClientRect();
    AdjustClientRect(area);
    m_embedded->SetBoundsRect(area);
}

void KV_TabSet::updateAutoSizeHeight()
{
    if (!AutoSize() || !HandleAllocated())
        return;
    SetHeight(m_tabs->getHeight());
    // The new height moves the neighbours, so the parent aligns its controls again, but not while
    // the strip is still loading.
    if (!ComponentState().Contains(csLoading) && Parent() != nullptr)
        Parent()->Realign();
}

void KV_TabSet::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    r.Left = m_offset_left;
    // Set at each paint, because fontChanged and calculateHeight assign Font() to the canvas and
    // its colour comes along.
    canvas->Font()->SetColor(m_colors->Text());
    m_tabs->draw(canvas, r);
    int y = border_y(r);
    // The tabs have drawn their own stretch of the border line. The parts beside them are filled
    // first and get their line afterwards, or the fill would cover it.
    FastFillRect(canvas, TRect(0, 0, m_offset_left, r.Bottom), m_colors->Background());
    FastHorzLine(canvas, 0, y, m_offset_left, m_colors->Border());
    int x = m_tabs->getWidth() + m_offset_left;
    // An embedded control covers this area itself; the border line below is still needed, since
    // AdjustClientRect leaves its row free.
    if (m_embedded == nullptr)
        FastFillRect(canvas, TRect(x, r.Top, r.Right, r.Bottom), m_colors->Background());
    FastHorzLine(canvas, x, y, r.Right, m_colors->Border());
}

void KV_TabSet::invalidate_tab(KV_Tab* tab)
{
    if (tab == nullptr || !HandleAllocated())
        return;
    RECT r = tab->m_rect;
    InvalidateRect(Handle(), &r, FALSE);
}

void KV_TabSet::forget_tab(const TCollectionItem* tab)
{
    // The item may be only a TCollectionItem by now: compare, never downcast.
    auto same = [tab](KV_Tab* kept) { return kept != nullptr && static_cast<const TCollectionItem*>(kept) == tab; };
    // Removing the selected tab leaves none selected and doesn't call OnTabChange.
    if (same(m_selected))
        m_selected = nullptr;
    if (same(m_hovered))
        m_hovered = nullptr;
    if (same(m_prev_hovered))
        m_prev_hovered = nullptr;
}

void KV_TabSet::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The selection changes before the inherited call, so a mouse handler run from there sees the
    // new tab. Any button selects.
    if (KV_Tab* tab = m_tabs->getTabFromPoint(x, y))
        setSelectedTab(tab);
    TCustomControl::MouseDown(button, shift, x, y);
}

void KV_TabSet::MouseMove(TShiftState shift, int x, int y)
{
    m_hovered = m_tabs->getTabFromPoint(x, y);
    SetHint(m_hovered != nullptr ? m_hovered->Hint() : UnicodeString());
    // Repaints just the two tabs involved, and nothing while the pointer stays within one tab.
    if (m_hovered != m_prev_hovered) {
        invalidate_tab(m_prev_hovered);
        invalidate_tab(m_hovered);
        m_prev_hovered = m_hovered;
        // The hint of the tab left behind goes, so the new one can show.
        Application->CancelHint();
    }
    TCustomControl::MouseMove(shift, x, y);
}

bool KV_TabSet::DoMouseWheelDown(TShiftState, TPoint)
{
    if (!m_wheel_change_tab || m_selected == nullptr)
        return false;
    int next = m_selected->Index() + 1;
    if (next < m_tabs->Count())
        setSelectedTab(m_tabs->getTab(next));
    // Also true at the last tab: with three tabs and index 2 selected nothing changes, but the
    // wheel message counts as handled.
    return true;
}

bool KV_TabSet::DoMouseWheelUp(TShiftState, TPoint)
{
    if (!m_wheel_change_tab || m_selected == nullptr)
        return false;
    int previous = m_selected->Index() - 1;
    if (previous >= 0)
        setSelectedTab(m_tabs->getTab(previous));
    return true;
}

void KV_TabSet::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        // Tells Windows the background is done; Paint and the embedded control cover the strip, so
        // erasing would flicker.
        message.Result = 1;
        return;
    case CM_MOUSELEAVE:
        // Invalidated before the pointer is cleared, because the tab's rectangle is needed.
        // Clearing m_prev_hovered too lets a return to the same tab count as a change and
        // highlight it again.
        invalidate_tab(m_hovered);
        m_hovered = nullptr;
        m_prev_hovered = nullptr;
        break;
    default:
        break;
    }
    TCustomControl::WndProc(message);
    if (message.Msg == CM_FONTCHANGED)
        fontChanged(this);
}

void KV_TabSet::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == m_image_list) {
        m_image_list = nullptr;
        recalcAndRefresh();
    }
    // The control is already being removed, so just the pointer goes, with no change to its parent
    // or alignment.
    if (component == m_embedded)
        m_embedded = nullptr;
}
