/*
 * Shows the pictures of an image list as large icons in a modal picker, where selecting an icon
 * closes the window with mrOk. setImages fills the list and has to run before there is anything to
 * pick.
 */
#include "parameter_ui/Tfrm_select_image.h"

#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TListView.h"

Tfrm_select_image* frm_select_image = nullptr;

Tfrm_select_image::Tfrm_select_image(TComponent* owner) : TForm(owner)
{
    SetName(u"frm_select_image");
    SetBorderStyle(bsSizeToolWin);
    SetClientWidth(675);
    SetClientHeight(472);
    SetPosition(poOwnerFormCenter);
    set_window_font(this);

    lv_images = make_named<TListView>(this, u"lv_images");
    lv_images->SetParent(this);
    lv_images->SetAlign(alClient);
    lv_images->SetViewStyle(vsIcon);
    lv_images->SetShowColumnHeaders(false);
    lv_images->SetDoubleBuffered(true);
    lv_images->SetGroupView(true);
    // In group view an item needs an existing group to appear in, so this one, id 0, takes them
    // all.
    lv_images->Groups()->Add()->SetGroupID(0);
    lv_images->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
        lv_imagesSelectItem(sender, item, selected);
    };
}

Tfrm_select_image::~Tfrm_select_image()
{
    // The global is cleared only if it still points at this window, so another instance stays
    // reachable.
    if (frm_select_image == this)
        frm_select_image = nullptr;
}

void Tfrm_select_image::setImages(TImageList* images)
{
    lv_images->SetLargeImages(images);
    TListItems* items = lv_images->Items();
    items->BeginUpdate();
    items->Clear();
    // Item i shows image i, so an item's position is also its image index. A null list leaves the
    // view empty.
    for (int i = 0; images != nullptr && i < images->Count(); ++i) {
        TListItem* item = items->Add();
        item->SetGroupID(0);
        item->SetImageIndex(i);
    }
    items->EndUpdate();
}

void Tfrm_select_image::lv_imagesSelectItem(TObject*, TListItem*, bool) { SetModalResult(mrOk); }
