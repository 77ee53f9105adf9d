#pragma once
// A 16-byte identifier in the layout of the system's GUID record.

#include <cstdint>

namespace kv {

struct Guid {
    std::uint32_t data1{0};
    std::uint16_t data2{0};
    std::uint16_t data3{0};
    std::uint8_t data4[8]{};

    friend bool operator==(const Guid&, const Guid&) = default;
};

static_assert(sizeof(Guid) == 16);

}  // namespace kv
