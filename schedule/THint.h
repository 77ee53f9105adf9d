#pragma once
// The plan's window for the full text of a cell: white, without a border, with a frame drawn in
// the pen's colour and the text centred below a 2-pixel top gap.

#include "platform/vcl/THintWindow.h"

namespace KV {

class THint : public THintWindow {
public:
    explicit THint(TComponent* owner);

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
};

}
