// The component stream. Its conversion to configuration XML stays within a fixed multiple of the
// stream's size or raises. A component that reads the stream (every value it cannot apply
// skipped, as the configuration does) writes itself back as a stream that reads into the same
// values.
#include "fuzz/FuzzSupport.h"

#include "common/KV_print_config.h"
#include "common/KvBuff.h"
#include "common/ObjectBinaryToXml.h"
#include "common/XmlWriter.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TObject.h"
#include "platform/vcl/TReader.h"
#include "platform/vcl/TWriter.h"

#include <memory>

namespace {

using PrintPtr = std::unique_ptr<KV_print_config, TObjectFree>;

std::string saved(KV_print_config& config)
{
    KvBuff buffer;
    config.save_config(&buffer);
    return buffer.data != nullptr ? std::string(reinterpret_cast<const char*>(buffer.data), buffer.length) : std::string();
}

// Reads the stream into a fresh component; false when the stream is refused.
bool read_into(TMemoryStream& stream, KV_print_config& config)
{
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.OnError = [](TReader*, const UnicodeString&, bool& handled) { handled = true; };
    try {
        reader.ReadRootComponent(&config);
    } catch (...) {
        return false;
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<std::int64_t>(size));
    {
        stream.SetPosition(0);
        set_encoding_type(ENCD_NONE);
        KvBuff buffer;
        buffer.xml_set_buffer_for_save(nullptr, 0);
        try {
            ObjectBinaryToXml(&stream, 0);
        } catch (...) {
        }
        xml_free_buffer_for_save();
        FUZZ_CHECK(buffer.length <= 1024 * size + 4096);
    }

    PrintPtr first(make_object<KV_print_config>(UnicodeString()));
    if (!read_into(stream, *first))
        return 0;
    TMemoryStream written;
    {
        TWriter writer(&written);
        writer.WriteRootComponent(first.get());
    }
    PrintPtr second(make_object<KV_print_config>(UnicodeString()));
    FUZZ_CHECK(read_into(written, *second));
    FUZZ_CHECK(saved(*second) == saved(*first));
    return 0;
}
