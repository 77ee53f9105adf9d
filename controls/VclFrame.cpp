/*
 * Ends open grid edits on request and when a visible window is about to change its visibility.
 */
#include "controls/VclFrame.h"

#include "controls/KV_editors_grid.h"

namespace vcl {

Frame::Frame() : TForm(nullptr) {}

Frame::Frame(int) : TForm(nullptr, 0) {}

void Frame::EndEdits() { KV_editors_grid::EndEditsIn(this); }

void Frame::VisibleChanging()
{
    if (Visible())
        KV_editors_grid::EndEditsIn(this);
    TForm::VisibleChanging();
}

}
