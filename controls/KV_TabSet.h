#pragma once
// A flat strip of tabs like a workbook's sheet tabs: the tabs stand side by side from the left,
// hanging down from a border line (toBottom) or standing on it (toTop); one is selected, the one
// under the pointer is highlighted, and an optional embedded control fills the strip right of
// the tabs. Tabs are drawn by the strip or by OnDrawTab. Widths and the height are measured once
// and kept until something that changes them happens.

#include "platform/vcl/TCollection.h"
#include "platform/vcl/TCustomControl.h"

#include <array>
#include <functional>
#include <memory>

class TImageList;
class KV_TabSet;
class KV_Tabs;
class KV_Tab;

enum TabsOrientation { toBottom, toTop };

using DrawTabEvent = std::function<void(TCanvas* canvas, const TRect& rect, KV_Tab* tab)>;

class KV_Tab : public TCollectionItem {
public:
    explicit KV_Tab(TCollection* collection);

    const UnicodeString& Caption() const { return m_caption; }
    const UnicodeString& Hint() const { return m_hint; }
    int ImageIndex() const { return m_image_index; }
    bool Visible() const { return m_visible; }
    // Each stores a changed value and tells the collection, so the strip measures again.
    void setCaption(const UnicodeString& caption);
    void setImageIndex(int index);
    void setVisible(bool visible);
    void setHint(const UnicodeString& hint) { m_hint = hint; }
    bool Selected() const { return m_selected; }
    // True selects the tab in its strip; false does nothing.
    void setSelected(bool selected);

    KV_Tabs* getTabs() const;
    KV_TabSet* tabSet() const;
    bool isHovered() const;
    // An image index other than -1 and a strip image list.
    bool hasImage() const;
    bool hasCustomDrawEvent() const;
    // Where the tab was drawn last; empty before the first paint and for an invisible tab.
    const TRect& Rect() const { return m_rect; }

    // The kept width, measured when needed; 0 for an invisible tab.
    int getWidth();
    int calculateWidth();
    // How far the caption moves right for the image.
    int getTextOffset() const;
    // Through OnDrawTab when the strip has one, else standardDraw.
    void draw(TCanvas* canvas, const TRect& rect);
    void standardDraw(TCanvas* canvas, const TRect& rect);
    void selectedDrawBackground(TCanvas* canvas, const TRect& rect);
    void hoveredDrawBackground(TCanvas* canvas, const TRect& rect);
    void normalDrawBackground(TCanvas* canvas, const TRect& rect);
    void drawImage(TCanvas* canvas, const TRect& rect);
    void drawText(TCanvas* canvas, const TRect& rect);

    // "id - caption".
    UnicodeString GetDisplayName() const override;

private:
    friend class KV_Tabs;
    friend class KV_TabSet;
    // The gradient from hi to lo with the outline both raised looks share.
    void draw_raised(TCanvas* canvas, TRect& r, TColor hi, TColor lo);

    UnicodeString m_caption;
    UnicodeString m_hint;
    int m_image_index{-1};
    bool m_visible{true};
    TRect m_rect;
    bool m_selected{false};
    int m_width{-1};
};

class KV_Tabs : public TOwnedCollection {
public:
    explicit KV_Tabs(KV_TabSet* tabSet);

    KV_TabSet* tabSet() const { return m_tab_set; }
    // A new last tab; the first tab of the strip becomes its selected tab.
    KV_Tab* Add(const UnicodeString& caption, int imageIndex = -1);
    KV_Tab* getTab(int index) const { return static_cast<KV_Tab*>(Items(index)); }
    // The first tab whose last drawn rectangle holds the point, or null.
    KV_Tab* getTabFromPoint(int x, int y) const;
    // The kept sum of the tab widths, and the strip height the font needs.
    int getWidth();
    int calculateWidth();
    int getHeight();
    int calculateHeight();
    // Every tab and the sum are measured again when next asked.
    void requestRecalcSize();
    void draw(TCanvas* canvas, const TRect& rect);

protected:
    void Update(TCollectionItem* item) override;
    void Notify(TCollectionItem* item, TCollectionNotification action) override;

private:
    friend class KV_TabSet;
    KV_TabSet* m_tab_set;
    int m_width{-1};
    int m_height{-1};
};

// Border, SelectedHi, SelectedLo, Background and Text, by index 0 to 4.
class KV_TabColors : public TPersistent {
public:
    KV_TabColors() { SetDefaultColors(); }

    TColor getColor(int index) const;
    // Stores a changed colour and calls OnChange; an index outside 0 to 4 is ignored.
    void setColor(int index, TColor color);
    // The five defaults, without OnChange.
    void SetDefaultColors();

    TColor Border() const { return m_colors[0]; }
    TColor SelectedHi() const { return m_colors[1]; }
    TColor SelectedLo() const { return m_colors[2]; }
    TColor Background() const { return m_colors[3]; }
    TColor Text() const { return m_colors[4]; }

    std::function<void()> OnChange;

private:
    std::array<TColor, 5> m_colors{};
};

class KV_TabSet : public TCustomControl {
public:
    explicit KV_TabSet(TComponent* owner);
    ~KV_TabSet() override;

    KV_Tabs* Tabs() const { return m_tabs.get(); }
    // Copies the tabs of another collection.
    void setTabs(KV_Tabs* tabs);
    KV_TabColors* Colors() const { return m_colors.get(); }
    TImageList* ImageList() const { return m_image_list; }
    void setImageList(TImageList* list);
    bool WheelChangeTab() const { return m_wheel_change_tab; }
    void setWheelChangeTab(bool value) { m_wheel_change_tab = value; }
    TControl* EmbededControl() const { return m_embedded; }
    // The control moves into the strip and fills the area right of the tabs; the one it
    // replaces goes back to the strip's form.
    void setEmbededControl(TControl* control);
    int OffsetLeft() const { return m_offset_left; }
    void setOffsetLeft(int offset);
    TabsOrientation Orientation() const { return m_orientation; }
    void setOrientation(TabsOrientation orientation);
    void SetAutoSize(bool autoSize) override;

    KV_Tab* SelectedTab() const { return m_selected; }
    KV_Tab* HoveredTab() const { return m_hovered; }
    void setSelectedTab(KV_Tab* tab);
    int getSelectedIndex() const;
    // Raises EListError for an index outside the tabs.
    void setSelectedIndex(int index);

    // Measures everything again, places the embedded control and repaints.
    void recalcAndRefresh();
    void fontChanged(TObject* sender);
    void realignEmbededControl();
    void updateAutoSizeHeight();

    // Right of the tabs, leaving the border line free.
    void AdjustClientRect(TRect& rect) override;
    void WndProc(TMessage& message) override;

    TNotifyEvent OnTabChange;
    DrawTabEvent OnDrawTab;

protected:
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
    bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;

private:
    friend class KV_Tab;
    friend class KV_Tabs;
    // The y of the border line in a rectangle of the strip's height.
    int border_y(const TRect& r) const { return m_orientation == toBottom ? r.Top : r.Bottom - 1; }
    void invalidate_tab(KV_Tab* tab);
    // A tab leaving the collection is forgotten.
    void forget_tab(const TCollectionItem* tab);

    std::unique_ptr<KV_Tabs> m_tabs;
    std::unique_ptr<KV_TabColors> m_colors;
    TImageList* m_image_list{nullptr};
    bool m_wheel_change_tab{false};
    TControl* m_embedded{nullptr};
    int m_offset_left{10};
    TabsOrientation m_orientation{toBottom};
    KV_Tab* m_selected{nullptr};
    KV_Tab* m_hovered{nullptr};
    KV_Tab* m_prev_hovered{nullptr};
};
