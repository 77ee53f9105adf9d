#pragma once
// A group box listing title/value pairs in two aligned columns: bold titles up to MaxTitleWidth
// wide on the left, the values beside them, one row per visible item; with AutoSize it takes the
// height of the list. Each item keeps its two labels on the group.

#include "controls/KV_GroupBox.h"
#include "platform/vcl/TCollection.h"
#include "platform/vcl/TLabel.h"

#include <memory>

class KV_label_group;

class LabelItem : public TCollectionItem {
public:
    explicit LabelItem(TCollection* collection);
    ~LabelItem() override;

    const UnicodeString& Title() const { return m_title; }
    const UnicodeString& Text() const { return m_text; }
    bool Visible() const { return m_visible; }
    // Each stores a changed value, passes it to its label and re-aligns the list.
    void setTitle(const UnicodeString& title);
    void setText(const UnicodeString& text);
    void setVisible(bool visible);

    void requestAlign();
    // Makes the labels on `group` when missing and gives them the item's look and values.
    void createLabels(KV_label_group* group);
    // Null until createLabels ran.
    TLabel* titleLabel() const { return m_title_label.get(); }
    TLabel* textLabel() const { return m_text_label.get(); }

    UnicodeString GetDisplayName() const override { return m_title; }
    // Takes the title, text and visibility of another item.
    void Assign(const TPersistent& source) override;

private:
    UnicodeString m_title;
    UnicodeString m_text;
    bool m_visible{true};
    std::unique_ptr<TLabel> m_title_label;
    std::unique_ptr<TLabel> m_text_label;
};

class LabelCollection : public TCollection {
public:
    explicit LabelCollection(KV_label_group* group);

    LabelItem* Add() { return static_cast<LabelItem*>(TCollection::Add()); }
    LabelItem* getItem(int index) const { return static_cast<LabelItem*>(Items(index)); }

    void createLabels();
    void calculateVisibleItemCount();
    // The widest visible title in the group's bold font plus 2, at most the group's MaxTitleWidth.
    void calculateTitleWidths();
    // Places the visible items' labels row by row and sizes the group to the list.
    void realignControls();
    void Update(TCollectionItem* item) override;

    int totalHeight() const { return m_height; }
    int visibleItemCount() const { return m_visible_count; }
    int titleWidth() const { return m_title_width; }

private:
    KV_label_group* m_group{nullptr};
    int m_height{0};
    int m_visible_count{0};
    int m_title_width{0};
};

class KV_label_group : public KV_GroupBox {
public:
    explicit KV_label_group(TComponent* owner);
    ~KV_label_group() override;

    LabelCollection* Labels() { return m_labels.get(); }
    // Copies the items of `labels`.
    void setLabels(const LabelCollection* labels);
    int MaxTitleWidth() const { return m_max_title_width; }
    void setMaxTitleWidth(int width);
    // The height of a row: the text height of "Wy" + 4 in the group's font.
    int lineHeight() const { return m_line_height; }

    void fontChangedHandler();
    void WndProc(TMessage& message) override;

protected:
    void Resize() override;
    // Keeps the width and answers the height of the list.
    bool CanAutoSize(int& newWidth, int& newHeight) override;

private:
    friend class LabelCollection;

    std::unique_ptr<LabelCollection> m_labels;
    int m_max_title_width{120};
    int m_line_height{0};
};
