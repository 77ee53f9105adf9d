#pragma once
// A frame with a caption in its top edge around the controls it holds.

#include "platform/vcl/TCustomControl.h"

class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TComponent* owner);

    using TControl::Caption;
    using TControl::SetCaption;
    // Inside the frame, below the caption.
    void AdjustClientRect(TRect& rect) override;

protected:
    void Paint() override;
};
