/*
 * Makes item lists that hold a path and records what a file manager would have been asked to show.
 * ILCreateFromPathW allocates a list that the caller must hand to ILFree;
 * SHOpenFolderAndSelectItems copies the paths, so the record outlives the lists.
 */
#include "platform/win/ShellItems.h"

#include "platform/win/Files.h"

#include <filesystem>
#include <system_error>

namespace {

std::vector<std::u16string> g_shown;

}

PIDLIST_ABSOLUTE ILCreateFromPathW(LPCWSTR path)
{
    if (path == nullptr || *path == 0)
        return nullptr;
    std::error_code error;
    // With the error code, a failed lookup answers false instead of throwing.
    if (!std::filesystem::exists(win::file_system_path(path), error))
        return nullptr;
    return new ITEMIDLIST{path};
}

void ILFree(PIDLIST_ABSOLUTE list) { delete list; }

HRESULT SHOpenFolderAndSelectItems(PCIDLIST_ABSOLUTE folder, UINT count, const PCUITEMID_CHILD* items, DWORD flags)
{
    (void)flags;
    if (folder == nullptr)
        return E_FAIL;
    if (count == 0 || items == nullptr) {
        g_shown.push_back(folder->path);
        return S_OK;
    }
    // Null items are skipped, so an array of nothing but nulls records nothing and still succeeds.
    for (UINT i = 0; i < count; ++i)
        if (items[i] != nullptr)
            g_shown.push_back(items[i]->path);
    return S_OK;
}

namespace win_testing {

const std::vector<std::u16string>& shown_in_file_manager() { return g_shown; }
void clear_shown_in_file_manager() { g_shown.clear(); }

}
