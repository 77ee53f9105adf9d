/*
 * Keeps recently used values by deleting an equal entry before adding the new one, then trimming
 * the list's end.
 */
#include "common/KV_config_list.h"

#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/SysUtils.h"

void KV_config_list::AddValue(const UnicodeString& value)
{
    UnicodeString text = Trim(value);
    if (text.IsEmpty())
        return;
    DeleteValue(text);
    if (Sorted())
        Add(text);
    else
        Insert(0, text);
    // With a limit of 3, adding d to a, b, c leaves d, a, b. A sorted list may drop the new value
    // itself.
    if (m_max_count > 0 && Count() > m_max_count)
        Delete(Count() - 1);
}

void KV_config_list::DeleteValue(const UnicodeString& value)
{
    int index = IndexOf(value);
    if (index >= 0)
        Delete(index);
}

void KV_config_list::AddValues(KV_config_list* other)
{
    if (other == nullptr || other == this)
        return;
    for (int i = 0; i < other->Count(); ++i)
        AddValue(other->Strings(i));
}

void KV_config_list::DeleteInvalidFiles()
{
    while (Count() > 0 && !FileExists(Strings(0)))
        Delete(0);
}
