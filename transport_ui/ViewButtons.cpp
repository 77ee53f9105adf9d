/*
 * Builds two fixed-size buttons in a row, sets the caller's pointers to them and returns the row.
 */
#include "transport_ui/ViewButtons.h"

#include "transport_ui/TransportPictures.h"

#include <utility>

ButtonRow view_buttons(TComponent* owner, TWinControl* parent, TImageList* images, KV_custom_button*& highlight,
                       TNotifyEvent onHighlight, KV_custom_button*& zoomTo, TNotifyEvent onZoomTo)
{
    ButtonRow view(owner, parent, images);
    view.setAutoSize(false);
    view.setButtonSize(30, 30);
    // The picture numbers index `images`, so that list needs the order
    // TransportPictures::fill_view gives it.
    highlight = view.add(u"btn_highlight", alTop, view_picture::kSelect, u"", u"btn_highight.hint", std::move(onHighlight));
    zoomTo = view.add(u"btn_zoom_to", alTop, view_picture::kZoomTo, u"", u"btn_highight_zoom_to.hint", std::move(onZoomTo));
    return view;
}
