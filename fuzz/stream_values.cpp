// Typed stream values. The input is a count n, n kinds of value, then the file. Each value read
// is written to a second file; the values read back from that one and written to a third give
// the same bytes, so no value that was read changes when it is written.
#include "fuzz/FuzzSupport.h"

#include "common/FileHandles.h"
#include "common/KvStr.h"
#include "common/MemoryFiles.h"
#include "common/StreamValues.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdlib>
#include <vector>

namespace {

// Reads one value of the kind from `from` and, when it arrived, writes it to `to`.
bool copy_value(unsigned kind, int from, int to)
{
    bool ok = true;
    switch (kind % 17) {
    case 0: {
        unsigned char v = 0;
        return mmsm_read_byte(from, &v) && mmsm_write_byte(to, v);
    }
    case 1: {
        bool v = false;
        return mmsm_read_bool(from, &v) && mmsm_write_bool(to, v);
    }
    case 2: {
        short v = 0;
        return mmsm_read_short(from, &v) && mmsm_write_short(to, v);
    }
    case 3: {
        int v = 0;
        return mmsm_read_int(from, &v) && mmsm_write_int(to, v);
    }
    case 4: {
        unsigned long long v = 0;
        return mmsm_read_uint64(from, &v) && mmsm_write_uint64(to, v);
    }
    case 5: {
        double v = 0;
        return mmsm_read_double(from, &v) && mmsm_write_double(to, v);
    }
    case 6: {
        char buffer[300];
        return mmsm_read_char_tbl(from, buffer, sizeof buffer) && mmsm_write_char_tbl(to, buffer);
    }
    case 7: {
        char16_t buffer[300];
        return mmsm_read_wchar_tbl(from, buffer, 300) && mmsm_write_wchar_tbl(to, buffer);
    }
    case 8: {
        UnicodeString v;
        return mmsm_read_string(from, v) && mmsm_write_string(to, v);
    }
    case 9: {
        char* v = nullptr;
        bool done = mmsm_read_char_str(from, &v) && mmsm_write_char_str(to, v);
        std::free(v);
        return done;
    }
    case 10: {
        char buffer[300] = {};
        return std_read_len_str(from, buffer, sizeof buffer, &ok) && ok && std_write_len_str(to, buffer, &ok) && ok;
    }
    case 11: {
        char16_t buffer[300] = {};
        return std_read_len_wstr(from, buffer, 300, &ok) && ok && std_write_len_wstr(to, buffer, &ok) && ok;
    }
    case 12: {
        KvStr v;
        bool done = std_read_kvstr(from, &v) && std_write_kvstr(to, &v);
        v.destroy();
        return done;
    }
    case 13: {
        AnsiString v;
        return std_read_string(from, &v) && std_write_string(to, &v);
    }
    case 14: {
        UnicodeString v;
        return std_read_wstring(from, v) && std_write_wstring(to, v);
    }
    case 15: {
        long v = 0;
        return std_read_long(from, &v) && std_write_long(to, v);
    }
    default: {
        unsigned v = std_read_uint32(from, &ok);
        return ok && std_write_uint32(to, v);
    }
    }
}

int open_file(const char* name)
{
    std::u16string path = fuzz::wide(fuzz::folder() / name);
    int handle = mmsm_open(path.c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR | KVFL_O_CREAT | KVFL_O_TRUNC, 0);
    FUZZ_CHECK(handle >= 0);
    return handle;
}

std::string bytes_of(int handle)
{
    auto length = static_cast<std::size_t>(mmsm_filelength(handle));
    return length != 0 ? std::string(mmsm_get_file_buffer(handle, 0), length) : std::string();
}

// Copies the values in order until one does not arrive; how many did.
std::size_t copy_values(const std::vector<unsigned>& kinds, int from, int to)
{
    mmsm_lseek(from, 0, 0);
    std::size_t copied = 0;
    while (copied < kinds.size() && copy_value(kinds[copied], from, to))
        ++copied;
    return copied;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size < 1u + data[0] % 32)
        return 0;
    std::vector<unsigned> kinds(data + 1, data + 1 + data[0] % 32);
    std::string_view content = fuzz::text_of(data + 1 + kinds.size(), size - 1 - kinds.size());

    int first = open_file("first.bin");
    int second = open_file("second.bin");
    int third = open_file("third.bin");
    mmsm_write(first, content.data(), content.size());
    std::size_t copied = copy_values(kinds, first, second);
    kinds.resize(copied);
    FUZZ_CHECK(copy_values(kinds, second, third) == copied);
    FUZZ_CHECK(bytes_of(third) == bytes_of(second));
    for (int handle : {first, second, third}) {
        mmsm_set_clean(handle);
        mmsm_close(handle);
    }
    return 0;
}
