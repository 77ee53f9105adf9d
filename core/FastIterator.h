#pragma once
// Walks the property sets and properties of one object after another, reusing one buffer of
// host records.

#include "core/ValueConverter.h"
#include "host/ViewerTypes.h"

#include <cstdint>
#include <vector>

namespace property {

class FastIterator {
public:
    explicit FastIterator(void* handle);

    // Loads the records of the object and stands on the first one. `option` goes to the host.
    void begin(std::uint64_t objectId, int option);
    // Passes over records that are not properties, following the set starts on the way; false
    // when the object has no further property.
    bool skipToProperty();
    // Steps past the current record.
    void advance() { ++index; }
    const viewer::PropertySetData& current() const { return records[index]; }

    // The number in the current property's text: commas and dots read as a decimal point, blanks
    // dropped, reading stopped at the first character that cannot continue the number; 0.0 when
    // there is none or the current record is no text property.
    double stringToDouble() const;

    ValueConverter converter;
    const char16_t* setName{nullptr};
    std::vector<viewer::PropertySetData> records;
    std::uint32_t count{0};
    std::uint32_t index{0};
    void* handle;
    std::uint64_t objectId{0};

    static constexpr std::uint32_t kInitialRecords = 1000;
};

}
