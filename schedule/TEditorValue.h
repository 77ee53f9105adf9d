#pragma once
// The value of a plan cell and of its in-place editor.

#include "platform/vcl/TDateTime.h"
#include "platform/vcl/UnicodeString.h"

namespace KV {

enum TEditorType { etNone, etText, etMultiLine, etNumber, etDateTime, etBool };

struct TEditorValue {
    explicit TEditorValue(TEditorType type = etNone) : Type(type) {}

    // Values of different types differ; texts, numbers, dates and check states compare by the
    // field of their type; two values of type etNone always differ.
    friend bool operator!=(const TEditorValue& a, const TEditorValue& b);
    friend bool operator==(const TEditorValue& a, const TEditorValue& b) { return !(a != b); }

    TEditorType Type{etNone};
    UnicodeString Text;
    int Number{0};
    TDateTime Date;
    bool Checked{false};
};

}
