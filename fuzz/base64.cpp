// Base64: decoding any text and encoding the bytes again decodes to the same bytes; any bytes
// encode to text that decodes to them.
#include "fuzz/FuzzSupport.h"

#include "common/Base64.h"
#include "common/KvBuff.h"

#include <memory>
#include <string>

namespace {

std::string bytes_of(KvBuff* buffer)
{
    std::unique_ptr<KvBuff> owned(buffer);
    FUZZ_CHECK(owned != nullptr);
    return owned->data != nullptr ? std::string(reinterpret_cast<const char*>(owned->data), owned->length) : std::string();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(fuzz::text_of(data, size));
    std::string decoded = bytes_of(base64_decode(text.c_str(), static_cast<unsigned>(text.size())));
    std::string encoded = bytes_of(base64_encode(decoded.data(), static_cast<unsigned>(decoded.size())));
    FUZZ_CHECK(bytes_of(base64_decode(encoded.c_str(), static_cast<unsigned>(encoded.size()))) == decoded);

    std::string raw = bytes_of(base64_encode(data, static_cast<unsigned>(size)));
    FUZZ_CHECK(bytes_of(base64_decode(raw.c_str(), static_cast<unsigned>(raw.size()))) == text);
    return 0;
}
