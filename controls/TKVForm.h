#pragma once
// The form base of the library's own dialogs.

#include "platform/vcl/TForm.h"

class TKVForm : public TForm {
public:
    // Builds the form as designed.
    explicit TKVForm(TComponent* owner) : TForm(owner) {}
    // Builds an empty form; the flag has no effect.
    TKVForm(TComponent* owner, bool flag) : TForm(owner, flag ? 1 : 0) {}
};
