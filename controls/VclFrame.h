#pragma once
// The root of the plug-in's windows: a form with a hook for restyling it.

#include "platform/vcl/TForm.h"

namespace vcl {

class Frame : public TForm {
public:
    // A form without owner. Forms are built in code here, so the designed form and the empty one
    // start alike; the integer only marks the second.
    Frame();
    explicit Frame(int);

    // Restyles the window; the frame itself has no look of its own.
    virtual void updateLook() {}
    // Ends the edits open in the window's grids on the rows they were typed for.
    void EndEdits();

protected:
    // A window about to hide (closed, hidden by the plug-in, freed) first ends the edits open in
    // its grids, on the rows they were typed for.
    void VisibleChanging() override;
};

}
