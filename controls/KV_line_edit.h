#pragma once
// The standard edit that the forms place: it keeps the text of its entry, which Escape puts back,
// and notes on exit whether the text was changed (Modified).

#include "controls/KV_standard_edit.h"

class KV_line_edit : public KV_standard_edit {
public:
    explicit KV_line_edit(TComponent* owner) : KV_standard_edit(owner) {}

    void save_contents() override { m_saved = Text(); }
    void return_contents() override { SetText(m_saved); }

protected:
    void exit_colors() override;

private:
    UnicodeString m_saved;
};
