#pragma once
// The field-table entry for a colour kept in a child element (see host/XmlField.h). A file keeps
// a colour's 32 bits as a decimal number, signed or unsigned as that file always has.

#include "host/ColorValue.h"
#include "host/XmlField.h"

#include <cstdint>

namespace xml {

enum class ColorNumber { Signed, Unsigned };

// A colour reached from the record through the chain of data members.
template <auto... Members>
Field<detail::RecordOf<Members...>> color_field(const char* name, ColorNumber number)
{
    using Record = detail::RecordOf<Members...>;
    return {name,
            [number](const ChildNodes& values, const char* n, Record& record) {
                ColorValue& color = member_of<Members...>(record);
                if (number == ColorNumber::Signed) {
                    int stored = static_cast<int>(color.value());
                    values.tryGetInt(n, stored);
                    color = ColorValue(static_cast<std::uint32_t>(stored));
                } else {
                    unsigned int stored = color.value();
                    values.tryGetUInt(n, stored);
                    color = ColorValue(stored);
                }
            },
            [number](ChildNodes& values, const char* n, const Record& record) {
                const ColorValue color = member_of<Members...>(record);
                if (number == ColorNumber::Signed)
                    values.setInt(n, static_cast<int>(color.value()));
                else
                    values.setUInt(n, color.value());
            }};
}

}
