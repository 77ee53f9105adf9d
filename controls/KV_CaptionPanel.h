#pragma once
// A panel with a caption bar on top; a click in the bar collapses the panel to the bar and
// expands it again. Collapsing and expanding can be vetoed.

#include "controls/KV_Colors.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TPanel.h"

#include <functional>
#include <vector>

using TExpandEvent = std::function<void(TObject* Sender, bool& Allow)>;

class KV_CaptionPanel : public TPanel {
public:
    explicit KV_CaptionPanel(TComponent* owner);

    int CaptionHeight() const { return m_caption_height; }
    void set_caption_height(int height);
    TColor CaptionColor() const { return m_caption_color; }
    void set_caption_color(TColor color);
    bool Expanded() const { return m_expanded; }
    void set_expanded(bool value);
    bool QuickRepaint() const { return m_quick_repaint; }
    void SetQuickRepaint(bool quick) { m_quick_repaint = quick; }
    int CollapsedImage() const { return m_collapsed_image; }
    int ExpandedImage() const { return m_expanded_image; }
    // 0: the collapsed image, 1: the expanded one.
    void set_images(int index, int image);
    // The images the bar shows before its caption (not owned; a list that is freed is let go).
    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);
    TFont* CaptionFont() { return &m_caption_font; }
    void set_caption_font(const TFont* font);
    KV_Colors* Colors() { return &m_colors; }
    void set_colors(const KV_Colors* colors);

    void Loaded() override;
    void WndProc(TMessage& message) override;
    // Below the bar and inside a one-pixel frame.
    void AdjustClientRect(TRect& rect) override;

    TExpandEvent OnCollapse;
    TExpandEvent OnExpand;

protected:
    void Click() override;
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    int m_saved_height{0};
    bool m_saved_auto_size{false};
    int m_caption_height{22};
    TColor m_caption_color{clActiveCaption};
    bool m_expanded{true};
    bool m_quick_repaint{true};
    int m_collapsed_image{-1};
    int m_expanded_image{-1};
    TBitmap m_caption;
    TImageList* m_images{nullptr};
    TFont m_caption_font;
    KV_Colors m_colors;
    // The children that collapsing hid, which expanding shows again.
    std::vector<TControl*> m_hidden;
};
