#pragma once
// The newer file-open dialog, answered by the user at the screen; with fdoPickFolders it picks a
// folder (CommonDialog::Folder) instead of a file. Without a user it is cancelled.

#include "platform/vcl/Set.h"
#include "platform/vcl/TComponent.h"

enum TFileDialogOption { fdoOverWritePrompt, fdoNoValidate, fdoPickFolders, fdoForceFileSystem, fdoPathMustExist, fdoFileMustExist };
using TFileDialogOptions = Set<TFileDialogOption>;

class TFileOpenDialog : public TComponent {
public:
    explicit TFileOpenDialog(TComponent* owner) : TComponent(owner) {}

    TFileDialogOptions Options() const { return m_options; }
    void SetOptions(TFileDialogOptions options) { m_options = options; }
    const UnicodeString& Title() const { return m_title; }
    void SetTitle(const UnicodeString& title) { m_title = title; }
    // Where the dialog starts.
    const UnicodeString& DefaultFolder() const { return m_default_folder; }
    void SetDefaultFolder(const UnicodeString& folder) { m_default_folder = folder; }
    // The chosen file or folder after Execute answered true.
    const UnicodeString& FileName() const { return m_file_name; }

    // True when the user chose; false, with FileName kept, for a cancel or an empty answer.
    bool Execute();

private:
    TFileDialogOptions m_options{fdoForceFileSystem, fdoPathMustExist, fdoFileMustExist};
    UnicodeString m_title;
    UnicodeString m_default_folder;
    UnicodeString m_file_name;
};
