#pragma once
// A string list with most-recently-used behaviour, meant as a published list of a configuration
// component: new values go to the top (or into their place when the list is sorted), an equal
// entry moves instead of doubling, and a maximum count drops the oldest.

#include "platform/vcl/TStrings.h"

class KV_config_list : public TStringList {
public:
    // 0: no limit.
    int MaxCount() const { return m_max_count; }
    void SetMaxCount(int count) { m_max_count = count; }

    // Trims the value; an empty one does nothing. Removes an equal entry (as the list compares),
    // inserts the value (in order when sorted, else at the top) and drops the last entry when
    // the count exceeds the maximum.
    void AddValue(const UnicodeString& value);
    // Removes the entry equal to the value, if any.
    void DeleteValue(const UnicodeString& value);
    // AddValue of every entry of `other`, first to last; null does nothing.
    void AddValues(KV_config_list* other);
    // Deletes top entries while they name no existing file; stops at the first that does.
    void DeleteInvalidFiles();

private:
    int m_max_count{0};
};
