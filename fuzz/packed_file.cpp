// Memory and packed files with their header. A file that opens is saved and opens again as the
// same image; a file that does not open, or whose image cannot be saved, is left as it was. The header of any file reads, and its
// version is a number or an error.
#include "fuzz/FuzzSupport.h"

#include "common/FileHandles.h"
#include "common/KV_HEADER.h"
#include "common/MemoryFiles.h"

#include <cstring>

namespace {

std::string image_of(int handle)
{
    auto length = static_cast<std::size_t>(mmsm_filelength(handle));
    return length != 0 ? std::string(mmsm_get_file_buffer(handle, 0), length) : std::string();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view content = fuzz::text_of(data, size);
    auto path = fuzz::write_file("file.kv", content);
    std::u16string name = fuzz::wide(path);

    KV_HEADER header{};
    if (get_kv_header(name.c_str(), &header, 0, KVFL_ANY) == 0)
        (void)get_header_version(&header);
    if (size >= sizeof(KV_HEADER)) {
        std::memcpy(&header, data, sizeof(KV_HEADER));
        (void)get_header_version(&header);
        (void)test_kv_header(&header, 4, 0, KVFL_ANY);
        char description[4 * 56 + 8];
        kvfl_unpack_header_description(description, header.description);
    }

    for (MMSM_FILE_type type : {MMSM_FILE_MEMORY, MMSM_FILE_KV}) {
        int handle = mmsm_open(name.c_str(), type, KVFL_O_RDWR, 0);
        if (handle < 0) {
            FUZZ_CHECK(fuzz::read_file(path) == content);
            continue;
        }
        std::string image = image_of(handle);
        mmsm_set_dirty(handle);
        bool saved = mmsm_save_file(handle);
        if (!saved)
            mmsm_set_clean(handle);
        mmsm_close(handle);
        if (!saved) {
            // An image that cannot be saved (one too short to pack) leaves the file as it was.
            FUZZ_CHECK(fuzz::read_file(path) == content);
            continue;
        }
        // A library file is saved packed, so its header comes back with the packed mark set.
        if (type == MMSM_FILE_KV)
            image[8] = static_cast<char>(image[8] | KV_HEADER::kPacked);
        int again = mmsm_open(name.c_str(), type, KVFL_O_RDONLY, 0);
        FUZZ_CHECK(again >= 0);
        FUZZ_CHECK(image_of(again) == image);
        mmsm_close(again);
        fuzz::write_file("file.kv", content);
    }
    return 0;
}
