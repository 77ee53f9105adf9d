#pragma once
// A one-line text editor; TCustomEdit is what edit-like controls share.

#include "platform/vcl/TWinControl.h"

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);

    using TControl::SetText;
    using TControl::Text;
    bool ReadOnly() const { return m_read_only; }
    void SetReadOnly(bool readOnly) { m_read_only = readOnly; }
    int MaxLength() const { return m_max_length; }
    void SetMaxLength(int length) { m_max_length = length; }

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void TextChanged() override;
    void KeyPress(char16_t& key) override;
    void paint_control(TCanvas& canvas) override;

private:
    bool m_read_only{false};
    int m_max_length{0};
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};
