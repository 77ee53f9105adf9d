#pragma once
// The shell's item lists and its file manager. There is no file manager: a request to show a
// folder with items selected is recorded, so tests can see what was asked for.

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// An item list names one file or folder by its full path.
struct ITEMIDLIST {
    std::u16string path;
};
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCUITEMID_CHILD;

// The item list of an existing file or folder, which ILFree frees; null for a null, empty or
// missing path.
PIDLIST_ABSOLUTE ILCreateFromPathW(LPCWSTR path);
void ILFree(PIDLIST_ABSOLUTE list);
// Opens the folder of `folder` in the file manager with the given items (or the folder itself
// when there are none) selected. S_OK, or E_FAIL for a null folder.
HRESULT SHOpenFolderAndSelectItems(PCIDLIST_ABSOLUTE folder, UINT count, const PCUITEMID_CHILD* items, DWORD flags);

namespace win_testing {
// The paths of the folders and items shown, oldest first (an item's path, or the folder's).
const std::vector<std::u16string>& shown_in_file_manager();
void clear_shown_in_file_manager();
}
