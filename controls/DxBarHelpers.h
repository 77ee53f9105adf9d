#pragma once
// Helpers for bar-item links, image lists and picture resources.

#include "platform/vcl/UnicodeString.h"

class TBitmap;
class TCanvas;
class TcxImageList;
class TdxBarItem;
class TdxBarItemLinks;

// Frees the item of every link, the last first, then clears the links.
void delete_links_with_items(TdxBarItemLinks* links);
// Deletes, the last first, every link whose item has an empty name.
void delete_item_links_without_name(TdxBarItemLinks* links);
// Deletes the item's first link, found by its current position; nothing when there is none.
void remove_item_link_from_item_links(TdxBarItemLinks* links, TdxBarItem* item);
// Draws the image with the plain image-list drawing, never through the library's painter.
void fast_draw_image(TcxImageList* images, TCanvas* canvas, int x, int y, int index, bool enabled);
// Loads the PNG resource of the name and type from this module's own resources into the bitmap.
// EResNotFound for a missing resource, EInvalidGraphic for one that is no PNG; the bitmap is kept
// then.
void assign_bitmap_from_resource(TBitmap* bitmap, const UnicodeString& name, const char16_t* type);
