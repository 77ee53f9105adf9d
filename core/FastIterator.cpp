/*
 * Loads an object's records into a reused buffer and walks them by index. Call begin first;
 * skipToProperty stops on a property without passing it, so advance must follow before the next
 * search, or the same record comes back. Set rows crossed on the way update setName.
 */
#include "core/FastIterator.h"

#include "host/ViewerApi.h"
#include "platform/win/CodePages.h"

#include <cstdlib>
#include <string>

namespace property {

FastIterator::FastIterator(void* pluginHandle) : records(kInitialRecords), handle(pluginHandle) {}

void FastIterator::begin(std::uint64_t id, int option)
{
    objectId = id;
    auto capacity = static_cast<std::uint32_t>(records.size());
    count = viewer::get_object_properties(handle, id, option, records.data(), capacity);
    // With room for 1000, a count of 1000 may mean exactly that or, say, 2500; then the buffer
    // grows to 2500 and keeps that size for later objects.
    if (count == capacity) {
        // A full buffer may hide more records: ask for the whole number and fetch again.
        std::uint32_t total = viewer::get_object_properties(handle, id, option, nullptr, 0);
        if (total > records.size())
            records.resize(total);
        count = total == 0 ? 0 : viewer::get_object_properties(handle, id, option, records.data(), total);
    }
    // The host never gets to report more records than the buffer holds.
    if (count > records.size())
        count = static_cast<std::uint32_t>(records.size());
    index = 0;
    setName = (count > 0 && records[0].kind == viewer::PropertySetRow) ? records[0].name : nullptr;
}

bool FastIterator::skipToProperty()
{
    while (index < count) {
        const viewer::PropertySetData& row = records[index];
        if (row.kind == viewer::PropertyRow)
            return true;
        if (row.kind == viewer::PropertySetRow)
            setName = row.name;
        ++index;
    }
    return false;
}

double FastIterator::stringToDouble() const
{
    if (index >= count)
        return 0.0;
    const viewer::PropertySetData& row = records[index];
    if (row.kind != viewer::PropertyRow || row.valueType != viewer::TextValue || row.text == nullptr)
        return 0.0;
    // "1 234,5" becomes "1234.5" and gives 1234.5, but "1,234.5" becomes "1.234.5" and gives
    // 1.234, as reading stops at the second point.
    std::u16string text;
    for (const char16_t* c = row.text; *c != u'\0'; ++c) {
        if (*c == u' ')
            continue;
        text += (*c == u',') ? u'.' : *c;
    }
    std::string narrow = win::utf16_to_utf8(text);
    char* end = nullptr;
    double value = std::strtod(narrow.c_str(), &end);
    return end == narrow.c_str() ? 0.0 : value;
}

}
