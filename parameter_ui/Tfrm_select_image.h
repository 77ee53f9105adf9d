#pragma once
// The parameter editor's icon chooser: every picture of the editor's icon list in one list view,
// item i showing picture i. A click on a picture ends the modal run with OK.

#include "platform/vcl/TForm.h"

class TListItem;
class TListView;
class TImageList;

class Tfrm_select_image : public TForm {
public:
    explicit Tfrm_select_image(TComponent* owner);
    ~Tfrm_select_image() override;

    // Shows the pictures of the list, one item each, in picture order.
    void setImages(TImageList* images);

    // Any change of the selection ends the run with OK.
    void lv_imagesSelectItem(TObject* Sender, TListItem* Item, bool Selected);

    TListView* lv_images{nullptr};
};

// The editor's chooser while the editor exists; null otherwise.
extern Tfrm_select_image* frm_select_image;
