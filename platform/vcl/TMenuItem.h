#pragma once
// An entry of a menu, with its own sub-entries, which it frees.

#include "platform/vcl/Events.h"
#include "platform/vcl/OwnerDraw.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/Types.h"

#include <functional>

class TAction;
class TCanvas;

// A key with its Shift, Ctrl and Alt bits (scShift, scCtrl, scAlt); 0 for none.
using TShortCut = unsigned short;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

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
    void SetChecked(bool checked);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // The image of the menu's image list shown beside the caption; -1 none.
    int ImageIndex() const { return m_image_index; }
    void SetImageIndex(int index) { m_image_index = index; }

    TShortCut ShortCut() const { return m_short_cut; }
    void SetShortCut(TShortCut shortCut) { m_short_cut = shortCut; }
    // Drawn bold; the entry a double click would choose.
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault) { m_default = isDefault; }
    // Radio items of one group index exclude each other: checking one unchecks the others.
    BYTE GroupIndex() const { return m_group_index; }
    void SetGroupIndex(BYTE index) { m_group_index = index; }
    bool RadioItem() const { return m_radio_item; }
    void SetRadioItem(bool radio) { m_radio_item = radio; }
    int HelpContext() const { return m_help_context; }
    void SetHelpContext(int context) { m_help_context = context; }
    // The action the entry runs on a click in place of OnClick (not owned; let go when freed).
    TAction* Action() const { return m_action; }
    void SetAction(TAction* action);

    int Count() const { return static_cast<int>(m_items.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return m_parent; }
    // Takes the entry as the last sub-entry.
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);

    // Runs the action when there is one, else OnClick; nothing when disabled.
    virtual void Click();

    TNotifyEvent OnClick;
    // Draws the item in place of the default look.
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    UnicodeString m_caption;
    UnicodeString m_hint;
    bool m_checked{false};
    bool m_enabled{true};
    bool m_visible{true};
    int m_image_index{-1};
    TShortCut m_short_cut{0};
    bool m_default{false};
    BYTE m_group_index{0};
    bool m_radio_item{false};
    int m_help_context{0};
    TAction* m_action{nullptr};
    TMenuItem* m_parent{nullptr};
    std::vector<TMenuItem*> m_items;
};

// Draws the item through its OnAdvancedDrawItem or, without one, the default way: the menu
// colours (the highlight when selected), grey text when disabled, a check mark when checked.
void DrawMenuItem(TMenuItem* item, TCanvas* canvas, const TRect& rect, TOwnerDrawState state);
