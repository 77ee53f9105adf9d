/*
 * Replaces the folder dialog with a call to an installed function and wraps its answer in an item
 * list. The function must be set before browsing, or each request counts as cancelled. The caller
 * owns the list, reads its path through SHGetPathFromIDListW and frees it with CoTaskMemFree.
 */
#include "platform/win/FolderBrowser.h"

#include <algorithm>

namespace {

win::FolderBrowser& browser()
{
    static win::FolderBrowser answer;
    return answer;
}

int g_major_version = 0;

}

PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info)
{
    if (info == nullptr || !browser())
        return nullptr;
    std::u16string folder;
    if (!browser()(info->lpszTitle != nullptr ? info->lpszTitle : u"", folder) || folder.empty())
        return nullptr;
    if (info->pszDisplayName != nullptr) {
        // Keeps what follows the last slash: "/home/docs" gives "docs".
        std::u16string name = folder.substr(folder.find_last_of(u'/') == std::u16string::npos ? 0 : folder.find_last_of(u'/') + 1);
        name.resize(std::min<size_t>(name.size(), MAX_PATH - 1));
        std::copy(name.begin(), name.end(), info->pszDisplayName);
        info->pszDisplayName[name.size()] = u'\0';
    }
    return new ITEMIDLIST{folder};
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path)
{
    // A path of exactly MAX_PATH characters is refused, since the NUL needs a place.
    if (list == nullptr || path == nullptr || list->path.size() >= MAX_PATH)
        return FALSE;
    std::copy(list->path.begin(), list->path.end(), path);
    path[list->path.size()] = u'\0';
    return TRUE;
}

void CoTaskMemFree(LPVOID memory) { ILFree(static_cast<PIDLIST_ABSOLUTE>(memory)); }

DWORD GetVersion()
{
    // 0 means no override.
    int major = g_major_version != 0 ? g_major_version : 10;
    return static_cast<DWORD>(major & 0xFF);
}

namespace win {
void set_folder_browser(FolderBrowser answer) { browser() = std::move(answer); }
}

namespace win_testing {
void set_major_version(int major) { g_major_version = major; }
}
