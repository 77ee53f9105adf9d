#pragma once
// The open-file dialog, answered by the user at the screen (the scripted user in tests, the
// session script in talmera); without one it is cancelled.

#include "platform/vcl/TComponent.h"

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

    // "description|mask" pairs joined by '|'.
    const UnicodeString& Filter() const { return m_filter; }
    void SetFilter(const UnicodeString& filter) { m_filter = filter; }
    const UnicodeString& Title() const { return m_title; }
    void SetTitle(const UnicodeString& title) { m_title = title; }
    const UnicodeString& FileName() const { return m_file_name; }
    void SetFileName(const UnicodeString& name) { m_file_name = name; }

    // True when the user chose a file, which FileName then holds. The user is shown the title, or
    // the filter when there is no title.
    bool Execute();

private:
    UnicodeString m_filter;
    UnicodeString m_title;
    UnicodeString m_file_name;
};
