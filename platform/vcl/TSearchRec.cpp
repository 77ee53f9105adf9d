/*
 * Searches a folder in one go: FindFirst splits the path at its last slash, collects the matching
 * entries in a Search on the heap and hands out the first. The record's FindHandle owns that list,
 * FindNext steps through it and FindClose frees it. Entries made or deleted after FindFirst
 * therefore do not change the results. A FindFirst that returns 0 must be paired with one
 * FindClose on the same record.
 */
#include "platform/vcl/TSearchRec.h"

#include "platform/win/CodePages.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <string>
#include <memory>
#include <vector>

namespace {

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kNoMoreFiles = 18;

struct Search {
    std::vector<TSearchRec> matches;
    // Index of the match that FindNext hands out next; FindFirst has already given out match 0.
    std::size_t next{0};
};

// On a mismatch the last '*' takes one more character and the rest of the pattern is tried again.
// With "a*bc" and "abbc", the star first takes nothing, 'c' fails against the second 'b', the star
// then takes the first 'b', and "bc" matches the end.
bool wildcard_match(const char16_t* pattern, const char16_t* name)
{
    // Iterative matching with one back-tracking point for the last '*'.
    const char16_t* star = nullptr;
    const char16_t* resume = nullptr;
    while (*name != u'\0') {
        if (*pattern == u'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == u'?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match an empty rest, so "ab*" matches "ab".
    while (*pattern == u'*')
        ++pattern;
    return *pattern == u'\0';
}

bool name_matches(const std::u16string& pattern, const std::u16string& name)
{
    // Matched character by character, "*.*" would demand a dot and miss a name such as "makefile".
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // A pattern ending in a dot asks for a name without an extension.
    if (!pattern.empty() && pattern.back() == u'.')
        return name.find(u'.') == std::u16string::npos && wildcard_match(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str());
    return wildcard_match(pattern.c_str(), name.c_str());
}

TDateTime local_time_of(time_t seconds)
{
    std::tm local{};
    localtime_r(&seconds, &local);
    // Counted from the local day rather than encoded, so that a stamp beyond the years of dates
    // does not stop a search of the folder.
    constexpr double kUnixEpochDay = 25569;  // 1 January 1970
    // The floor keeps stamps before 1970 on the right day: one hour before the epoch, in UTC,
    // gives day 25568 and 23:00, not day 25569.
    const double day = kUnixEpochDay + std::floor((static_cast<double>(seconds) + local.tm_gmtoff) / 86400.0);
    return day + (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
}

// The record of an entry, or false when the entry is not to be found with these attributes.
bool record_of(const std::string& folder, const std::u16string& name, int attributes, TSearchRec& record)
{
    std::string path = folder + win::utf16_to_utf8(name);
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder and a link to nothing
    // is skipped.
    if (stat(path.c_str(), &info) != 0)
        return false;
    int attr = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
    if (!name.empty() && name[0] == u'.')
        attr |= faHidden;
    if (!S_ISDIR(info.st_mode) && access(path.c_str(), W_OK) != 0)
        attr |= faReadOnly;
    // Only these three attributes can keep an entry out; a read-only file is found even with
    // `attributes` 0. A hidden folder needs both faHidden and faDirectory.
    int special = attr & (faHidden | faSysFile | faDirectory);
    if ((special & ~attributes) != 0)
        return false;
    record.Name = UnicodeString(name);
    record.Attr = attr;
    record.Size = static_cast<std::int64_t>(info.st_size);
    record.TimeStamp = local_time_of(info.st_mtime);
    return true;
}

bool has_wildcards(const std::u16string& text) { return text.find_first_of(u"*?") != std::u16string::npos; }

}

int FindFirst(const UnicodeString& path, int attributes, TSearchRec& record)
{
    const std::u16string& all = path.str();
    std::size_t slash = all.find_last_of(u"/\\");
    std::u16string folder = slash == std::u16string::npos ? u"" : all.substr(0, slash + 1);
    std::u16string pattern = all.substr(slash == std::u16string::npos ? 0 : slash + 1);
    std::string folder_path = win::utf16_to_utf8(folder);
    auto search = std::make_unique<Search>();
    if (!has_wildcards(pattern)) {
        // Windows drops the dots that end a name: "plan." names the file "plan".
        while (pattern.size() > 1 && pattern.back() == u'.' && pattern != u"..")
            pattern.pop_back();
        TSearchRec found;
        if (pattern != u"." && pattern != u".." && record_of(folder_path, pattern, attributes, found))
            search->matches.push_back(found);
    } else {
        DIR* dir = opendir(folder_path.empty() ? "." : folder_path.c_str());
        if (dir == nullptr)
            return kPathNotFound;
        while (dirent* entry = readdir(dir)) {
            std::string narrow = entry->d_name;
            if (narrow == "." || narrow == "..")
                continue;
            std::u16string name = win::utf8_to_utf16(narrow);
            TSearchRec found;
            if (name_matches(pattern, name) && record_of(folder_path, name, attributes, found))
                search->matches.push_back(found);
        }
        closedir(dir);
    }
    // The list is freed on this return, so a search without a match leaves no handle behind.
    if (search->matches.empty())
        return kFileNotFound;
    TSearchRec first = search->matches[0];
    search->next = 1;
    // This copy sets ExcludeAttr to 0 and FindHandle to null, so both must be filled in after it.
    // With only faDirectory asked for, ExcludeAttr becomes 0x06, hidden and system.
    record = first;
    record.ExcludeAttr = ~attributes & (faHidden | faSysFile | faDirectory);
    record.FindHandle = search.release();
    return 0;
}

int FindNext(TSearchRec& record)
{
    auto* search = static_cast<Search*>(record.FindHandle);
    if (search == nullptr || search->next >= search->matches.size())
        return kNoMoreFiles;
    const TSearchRec& found = search->matches[search->next++];
    // Copied field by field, because assigning the whole entry would replace FindHandle with null
    // and leak the list.
    record.Name = found.Name;
    record.Attr = found.Attr;
    record.Size = found.Size;
    record.TimeStamp = found.TimeStamp;
    return 0;
}

// Clearing the handle makes a second close harmless and lets a later FindNext answer kNoMoreFiles.
// A copy of the record shares the handle, so only one of the two may be closed.
void FindClose(TSearchRec& record)
{
    delete static_cast<Search*>(record.FindHandle);
    record.FindHandle = nullptr;
}
