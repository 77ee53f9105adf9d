#pragma once
// An entry of a menu, with its own sub-entries, which it frees.

#include "platform/vcl/Events.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/Types.h"

#include <functional>

class TCanvas;

enum TOwnerDrawStateItem { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel, odNoFocusRect };
using TOwnerDrawState = Set<TOwnerDrawStateItem>;
using TAdvancedMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State)>;

#include <vector>

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const UnicodeString& Caption() const { return m_caption; }
    void SetCaption(const UnicodeString& caption) { m_caption = caption; }
    const UnicodeString& Hint() const { return m_hint; }
    void SetHint(const UnicodeString& hint) { m_hint = hint; }
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // The image of the menu's image list shown beside the caption; -1 none.
    int ImageIndex() const { return m_image_index; }
    void SetImageIndex(int index) { m_image_index = index; }

    int Count() const { return static_cast<int>(m_items.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return m_parent; }
    // Takes the entry as the last sub-entry.
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);

    virtual void Click();

    TNotifyEvent OnClick;
    // Draws the item in place of the default look.
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

private:
    UnicodeString m_caption;
    UnicodeString m_hint;
    bool m_checked{false};
    bool m_enabled{true};
    bool m_visible{true};
    int m_image_index{-1};
    TMenuItem* m_parent{nullptr};
    std::vector<TMenuItem*> m_items;
};

// Draws the item through its OnAdvancedDrawItem or, without one, the default way: the menu
// colours (the highlight when selected), grey text when disabled, a check mark when checked.
void DrawMenuItem(TMenuItem* item, TCanvas* canvas, const TRect& rect, TOwnerDrawState state);
