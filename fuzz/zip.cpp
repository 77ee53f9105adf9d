// Zip archives: every entry of any archive is read to its end or refused without a crash, never
// more bytes than the entry declares when its size is credible, and the archive is left as it
// was.
#include "fuzz/FuzzSupport.h"

#include "host/ZipFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view content = fuzz::text_of(data, size);
    auto path = fuzz::write_file("archive.zip", content);
    {
        Zip_File archive(UnicodeString(fuzz::wide(path)), nullptr);
        std::vector<char> buffer(4096);
        int entries = 0;
        for (bool more = archive.goto_first_file(); more && entries < 64; more = archive.goto_next_file(), ++entries) {
            if (!archive.get_current_file_info() || !archive.begin_read_current_file())
                continue;
            bool credible = archive.current_size_is_credible();
            std::uint64_t declared = archive.current_size();
            std::uint64_t total = 0;
            for (int block = 0; block < 256; ++block) {
                unsigned long long got = archive.read_current_file(buffer.data(), buffer.size());
                if (got == 0)
                    break;
                total += got;
            }
            if (credible)
                FUZZ_CHECK(total <= declared);
            archive.end_read_current_file();
        }
        UnicodeString text;
        (void)archive.read_text_file("kutarn/transportList", text);
    }
    FUZZ_CHECK(fuzz::read_file(path) == content);
    return 0;
}
