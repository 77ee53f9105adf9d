#pragma once
// A text on its parent.

#include "platform/vcl/TGraphicControl.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    using TControl::Caption;
    using TControl::SetCaption;
    // While set, the label takes the size of its text.
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool autoSize);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

protected:
    void Paint() override;
    void TextChanged() override;
    void WndProc(TMessage& message) override;

private:
    void adjust_size();

    bool m_auto_size{true};
    TAlignment m_alignment{taLeftJustify};
    bool m_transparent{false};
};
