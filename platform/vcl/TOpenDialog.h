#pragma once
// The open- and save-file dialogs, answered by the user at the screen (the scripted user in
// tests, the session script in talmera); without one they are cancelled.

#include "platform/vcl/Set.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TMessage.h"
#include "platform/vcl/UserInteraction.h"

enum TOpenOption { ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing };
using TOpenOptions = Set<TOpenOption>;

// While it runs, a dialog has a window (Handle) that holds the controls of its template and whose
// messages reach WndProc; it gets WM_SHOWWINDOW when it opens and WM_COMMAND from its controls.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}
    ~TOpenDialog() override;

    // "description|mask" pairs joined by '|'.
    const UnicodeString& Filter() const { return m_filter; }
    void SetFilter(const UnicodeString& filter) { m_filter = filter; }
    // 1-based, as the pairs of the filter.
    int FilterIndex() const { return m_filter_index; }
    void SetFilterIndex(int index) { m_filter_index = index; }
    const UnicodeString& Title() const { return m_title; }
    void SetTitle(const UnicodeString& title) { m_title = title; }
    const UnicodeString& FileName() const { return m_file_name; }
    void SetFileName(const UnicodeString& name) { m_file_name = name; }
    // Without a dot: "xml". Added to a chosen name that has no extension.
    const UnicodeString& DefaultExt() const { return m_default_ext; }
    void SetDefaultExt(const UnicodeString& ext) { m_default_ext = ext; }
    const UnicodeString& InitialDir() const { return m_initial_dir; }
    void SetInitialDir(const UnicodeString& dir) { m_initial_dir = dir; }
    TOpenOptions Options() const { return m_options; }
    void SetOptions(TOpenOptions options) { m_options = options; }
    // The name of a registered dialog template (DialogItems.h) whose controls the dialog adds;
    // empty for none. A name no template has adds nothing.
    const UnicodeString& Template() const { return m_template; }
    void SetTemplate(const UnicodeString& name) { m_template = name; }
    // The dialog's window while it runs, else null.
    HWND Handle() const { return m_handle; }

    // True when the user chose a file, which FileName then holds. The user is shown the title, or
    // the filter when there is no title. An open dialog adds the default extension only when the
    // name as chosen names no file.
    virtual bool Execute();

protected:
    // The messages of the dialog's window; the base answers 0.
    virtual void WndProc(TMessage& message);
    // Asks the user, offering the current file name and filter, in the dialog's window (made on
    // the first question and shown then); false when the user cancels. The chosen filter is kept.
    bool ask(CommonDialog kind, UnicodeString& chosen);
    // Destroys the window; the end of every Execute.
    void close_window();
    // The name with the default extension added when it has none.
    UnicodeString with_default_ext(const UnicodeString& name) const;

private:
    UnicodeString m_filter;
    int m_filter_index{1};
    UnicodeString m_title;
    UnicodeString m_file_name;
    UnicodeString m_default_ext;
    UnicodeString m_initial_dir;
    TOpenOptions m_options{ofHideReadOnly, ofEnableSizing};
    UnicodeString m_template;
    HWND m_handle{nullptr};
};

// With ofOverwritePrompt, choosing a file that exists asks whether to replace it; "no" returns to
// the dialog.
class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    bool Execute() override;
};
