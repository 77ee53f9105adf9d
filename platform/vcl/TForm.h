#pragma once
// The form class that windows derive from.

#include "platform/vcl/TCustomForm.h"

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
    TForm(TComponent* owner, int dummy) : TCustomForm(owner, dummy) {}
};
