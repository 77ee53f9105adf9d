#pragma once
// Searching a folder: FindFirst, FindNext and FindClose over a TSearchRec. The pattern's last part
// may hold '*' (any run of characters) and '?' (one character), as Windows matches them: "*.*"
// matches every name, "name." a name without an extension. Letters compare as the file system
// compares them (case counts). Attributes: faDirectory for folders, faHidden for names beginning
// with '.', faReadOnly for files the user may not write, faArchive for other files. "." and ".."
// are never found.

#include "platform/vcl/TDateTime.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

struct TSearchRec {
    std::int64_t Size{0};
    int Attr{0};
    UnicodeString Name;
    int ExcludeAttr{0};
    void* FindHandle{nullptr};
    // The modification time, local.
    TDateTime TimeStamp;
};

// 0 with the first match in `record`; otherwise ERROR_FILE_NOT_FOUND (2), or ERROR_PATH_NOT_FOUND
// (3) for a missing folder, and nothing to close. Hidden files, system files and folders are found
// only when `attributes` includes faHidden, faSysFile or faDirectory; plain files always.
int FindFirst(const UnicodeString& path, int attributes, TSearchRec& record);
// 0 with the next match; ERROR_NO_MORE_FILES (18) at the end.
int FindNext(TSearchRec& record);
void FindClose(TSearchRec& record);
