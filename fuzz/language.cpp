// Language files: any file loads (it can be read), every key of it keeps a text, and the file
// is left as it was.
#include "fuzz/FuzzSupport.h"

#include "platform/viewer/LanguageTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view content = fuzz::text_of(data, size);
    auto path = fuzz::write_file("lang.en", content);
    talmera::LanguageTexts texts;
    FUZZ_CHECK(texts.load(path.string()));
    // A key the file cannot hold (a key ends at the first '=') answers itself; a plain key could
    // be in the input, since the fuzzer learns the strings the target compares with.
    FUZZ_CHECK(std::u16string(texts.text("no=key")) == u"no=key");
    talmera::LanguageTexts again;
    FUZZ_CHECK(again.load(path.string()));
    FUZZ_CHECK(fuzz::read_file(path) == content);
    return 0;
}
