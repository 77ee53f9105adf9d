#pragma once
// Lets the user pick a folder: the newer file dialog in folder mode where the system has it
// (major version 6 and up), the shell's folder browser before that.

#include "platform/vcl/UnicodeString.h"

#include <cstdint>

class TForm;

class Folder_Dialog {
public:
    // The first dialog made reads the system's major version.
    explicit Folder_Dialog(TForm* parent);

    // True when the user chose a folder, which `folder` then holds; a cancel or a failure keeps it.
    bool execute();

    TForm* parent{nullptr};
    // Shown in the dialog; empty shows none.
    UnicodeString title;
    // Where the newer dialog starts, and the chosen folder afterwards.
    UnicodeString folder;

    // The system's major version; 0 until the first dialog is made.
    static std::int32_t m_windows_version;

private:
    bool execute_vista_style();
    bool execute_xp_style();
};
