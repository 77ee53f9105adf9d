#pragma once
// A text on its parent.

#include "platform/vcl/TGraphicControl.h"


class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    using TControl::Caption;
    using TControl::SetCaption;
    // While AutoSize is set (from the start), the label takes the size of its text: with
    // WordWrap it keeps its width and takes the height of the text wrapped to it.
    void SetAutoSize(bool autoSize) override;
    bool WordWrap() const { return m_word_wrap; }
    void SetWordWrap(bool wrap);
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
    bool m_word_wrap{false};
};
