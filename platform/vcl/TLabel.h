#pragma once
// A text on its parent.

#include "platform/vcl/TGraphicControl.h"


class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    using TControl::Caption;
    using TControl::SetCaption;
    // While AutoSize is set (from the start), the label takes the size of its text.
    void SetAutoSize(bool autoSize) override;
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

    TAlignment m_alignment{taLeftJustify};
    bool m_transparent{false};
};
