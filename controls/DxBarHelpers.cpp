/*
 * Removes bar-item links, draws images past the library's painter and loads PNG resources. The
 * functions share no state; the two that delete in a loop walk from the last link down, because a
 * deletion shifts the positions after it.
 */
#include "controls/DxBarHelpers.h"

#include "platform/dx/TcxImageList.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/dx/TdxPNGImage.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TResourceStream.h"
#include "platform/win/Resources.h"

#include <algorithm>

void delete_links_with_items(TdxBarItemLinks* links)
{
    // Freeing an item removes all its links, so the position is clamped to what is left.
    for (int i = links->Count() - 1; i >= 0; --i) {
        // With links to A, B, A, freeing A at 2 also takes link 0; i goes on to 1, is clamped to 0
        // and frees B. With A, A nothing is left after the first round, and the clamp gives -1.
        i = std::min(i, links->Count() - 1);
        if (i < 0)
            break;
        free_object(links->Items(i)->Item());
    }
    links->Clear();
}

void delete_item_links_without_name(TdxBarItemLinks* links)
{
    for (int i = links->Count() - 1; i >= 0; --i) {
        TdxBarItem* item = links->Items(i)->Item();
        // A link without an item is kept.
        if (item != nullptr && item->Name().IsEmpty())
            links->Delete(i);
    }
}

void remove_item_link_from_item_links(TdxBarItemLinks* links, TdxBarItem* item)
{
    if (TdxBarItemLink* link = links->FindByItem(item))
        links->Delete(link->Index());
}

void fast_draw_image(TcxImageList* images, TCanvas* canvas, int x, int y, int index, bool enabled)
{
    struct PainterOff {
        TcxImageList* images;
        bool was;
        // Puts the old setting back even when Draw raises.
        ~PainterOff() { images->SetDrawsThroughPainter(was); }
    } off{images, images->DrawsThroughPainter()};
    images->SetDrawsThroughPainter(false);
    images->Draw(canvas, x, y, index, enabled);
}

void assign_bitmap_from_resource(TBitmap* bitmap, const UnicodeString& name, const char16_t* type)
{
    // Any address inside this module names the module, wherever it was loaded from.
    static const char anchor = 0;
    TResourceStream stream(win::module_of(&anchor), name, type);
    TdxPNGImage image;
    image.LoadFromStream(&stream);
    bitmap->Assign(*image.GetAsBitmap());
}
