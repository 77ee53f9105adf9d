/*
 * Keeps a list of title/value items and lays their labels out on the group in rows. A change to an
 * item goes through requestAlign and the collection's Update to realignControls, which counts the
 * visible items, creates or refreshes the labels, measures the titles and then places everything.
 * Font changes, resizing and a new title limit enter at that same method, so the whole layout is
 * recomputed each time. The computed height is stored in the collection, where CanAutoSize reads
 * it when the group is sized.
 */
#include "controls/KV_label_group.h"

#include <algorithm>

LabelItem::LabelItem(TCollection* collection) : TCollectionItem(collection) {}

LabelItem::~LabelItem() = default;

void LabelItem::setTitle(const UnicodeString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    if (m_title_label)
        m_title_label->SetCaption(title);
    requestAlign();
}

void LabelItem::setText(const UnicodeString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_text_label)
        m_text_label->SetCaption(text);
    requestAlign();
}

void LabelItem::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_title_label)
        m_title_label->SetVisible(visible);
    if (m_text_label)
        m_text_label->SetVisible(visible);
    requestAlign();
}

void LabelItem::requestAlign() { Changed(false); }

void LabelItem::createLabels(KV_label_group* group)
{
    // Runs on each re-align, not only at creation, so a changed group font, caption or visibility
    // also reaches labels that already exist.
    auto prepare = [&](std::unique_ptr<TLabel>& label, const UnicodeString& caption, TColor color) {
        if (!label) {
            label.reset(make_object<TLabel>(nullptr));
            label->SetParent(group);
        }
        label->SetAutoSize(false);
        label->SetParentColor(false);
        label->SetColor(color);
        label->SetTransparent(false);
        label->SetFont(group->Font());
        label->SetParentFont(false);
        label->SetCaption(caption);
        label->SetVisible(m_visible);
    };
    prepare(m_title_label, m_title, TColor(0x0000FF));
    // Bold is added only after prepare has given the label the group's font; set earlier, the
    // style would be replaced by the group's.
    m_title_label->Font()->SetStyle(m_title_label->Font()->Style() << fsBold);
    prepare(m_text_label, m_text, TColor(0xFF0000));
}

void LabelItem::Assign(const TPersistent& source)
{
    auto* other = dynamic_cast<const LabelItem*>(&source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    // Only the fields are copied: the re-align requested below passes them to the labels through
    // createLabels.
    m_title = other->m_title;
    m_text = other->m_text;
    m_visible = other->m_visible;
    requestAlign();
}

LabelCollection::LabelCollection(KV_label_group* group)
    : TCollection(collection_item_class<LabelItem>()), m_group(group)
{
}

void LabelCollection::createLabels()
{
    for (int i = 0; i < Count(); ++i)
        getItem(i)->createLabels(m_group);
}

void LabelCollection::calculateVisibleItemCount()
{
    m_visible_count = 0;
    for (int i = 0; i < Count(); ++i)
        if (getItem(i)->Visible())
            ++m_visible_count;
}

void LabelCollection::calculateTitleWidths()
{
    int limit = m_group->MaxTitleWidth();
    TCanvas* canvas = m_group->Canvas();
    canvas->Font()->Assign(*m_group->Font());
    canvas->Font()->SetStyle(canvas->Font()->Style() << fsBold);
    bool any = false;
    int widest = 0;
    for (int i = 0; i < Count(); ++i) {
        LabelItem* item = getItem(i);
        if (!item->Visible())
            continue;
        widest = std::max(widest, canvas->TextWidth(item->Title()) + 2);
        any = true;
    }
    // With bold titles 70 and 140 pixels wide and a limit of 120, widest is 142 and the column
    // gets 120. With no visible item it is 0.
    m_title_width = std::min(any ? widest : 0, limit);
}

void LabelCollection::realignControls()
{
    if (m_group == nullptr)
        return;
    // The order matters: the height below needs the count, and the labels must exist before
    // SetBounds is called on them.
    calculateVisibleItemCount();
    createLabels();
    calculateTitleWidths();
    const int lh = m_group->lineHeight();
    const int width = m_group->Width();
    const int tw = m_title_width;
    int row = 0;
    for (int i = 0; i < Count(); ++i) {
        LabelItem* item = getItem(i);
        if (!item->Visible())
            continue;
        // Hidden items use up no row. With a line height of 17, the first two rows start at 16 and
        // 33; for two items the height is 8 + 34 + 20 = 62, which leaves 12 pixels under the last
        // row.
        int y = row * lh + lh / 2 + 8;
        item->titleLabel()->SetBounds(12, y, tw, lh);
        item->textLabel()->SetBounds(tw + 24, y, width - 36 - tw, lh);
        ++row;
    }
    m_height = lh / 2 + lh * m_visible_count + 20;
    m_group->DoAdjustSize();
}

void LabelCollection::Update(TCollectionItem*) { realignControls(); }

KV_label_group::KV_label_group(TComponent* owner)
    : KV_GroupBox(owner), m_labels(std::make_unique<LabelCollection>(this))
{
    // The font is known from the start; a parent's font that differs arrives as a font change.
    fontChangedHandler();
}

// The items free their labels while the group still holds them as children.
KV_label_group::~KV_label_group() { m_labels.reset(); }

void KV_label_group::setLabels(const LabelCollection* labels)
{
    // Null keeps the present items. The group's own collection is skipped because assigning clears
    // the target before copying, which would empty the source too.
    if (labels != nullptr && labels != m_labels.get())
        m_labels->Assign(*labels);
}

void KV_label_group::setMaxTitleWidth(int width)
{
    if (width == m_max_title_width)
        return;
    m_max_title_width = width;
    m_labels->realignControls();
}

void KV_label_group::fontChangedHandler()
{
    // Assigned anew before measuring, because calculateTitleWidths leaves the canvas font bold.
    Canvas()->Font()->Assign(*Font());
    m_line_height = Canvas()->TextHeight(u"Wy") + 4;
    if (m_labels)
        m_labels->realignControls();
}

void KV_label_group::WndProc(TMessage& message)
{
    KV_GroupBox::WndProc(message);
    if (message.Msg == CM_FONTCHANGED)
        fontChangedHandler();
}

// The values' width follows the group's width, but the list height depends only on line height and
// visible count, so re-aligning here never asks for a different height because of the new size.
void KV_label_group::Resize()
{
    KV_GroupBox::Resize();
    if (m_labels)
        m_labels->realignControls();
}

bool KV_label_group::CanAutoSize(int&, int& newHeight)
{
    newHeight = m_labels->totalHeight();
    return true;
}
