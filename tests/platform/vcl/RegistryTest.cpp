/*
 * Runs TRegistry against the text file it keeps at Talmera/registry.reg below the folder that
 * XDG_CONFIG_HOME names. Each test points that variable at a fresh temporary folder before it
 * builds a TRegistry, so the tests share no keys. Results are judged both through the registry's
 * own calls and by comparing the bytes of the file, which shows what a write changed and what a
 * refused write left alone.
 */
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/TRegistry.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RegistryTest, AFileThatIsNoExportReadsAsEmptyAndIsNeverOverwritten)
{
    // Up to the next comment, each text breaks one rule: no header line, a digit that is not
    // hexadecimal, a value before any key, a key outside HKEY_CURRENT_USER, a name without quotes.
    const char* const kContents[] = {
        "some notes of the user\n",
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"v\"=hex:0g\n",
        "Windows Registry Editor Version 5.00\n\n\"v\"=hex:01\n",
        "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software]\n",
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\A]\nv=01\n",
        // A name that never closes, an escape of nothing the format escapes, text that is no UTF-8.
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"=hex:ff\n",
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"a\\n\"=hex:ff\n",
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"\xff\"=hex:ff\n",
    };
    for (const char* contents : kContents) {
        SCOPED_TRACE(contents);
        test_support::TemporaryFolder config;
        test_support::ScopedEnvironment home("XDG_CONFIG_HOME", config.path().string());
        std::filesystem::path file = config.write("Talmera/registry.reg", contents);
        TRegistry registry;
        EXPECT_FALSE(registry.KeyExists(u"Software\\A"));
        EXPECT_FALSE(registry.OpenKey(u"Software\\A", false));
        // Asking to create the key fails too, since adding it would mean rewriting a file that
        // could not be read. The write below then has no open key and must throw.
        EXPECT_FALSE(registry.OpenKey(u"Software\\A", true));
        EXPECT_THROW(registry.WriteBinaryData(u"v", "x", 1), ERegistryException);
        EXPECT_EQ(read_file(file), contents);
        // The file is alone in its folder, so the refused write left no second file beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
    }
}

TEST(RegistryTest, KeysAndValuesSurviveARewriteInTheirTextForm)
{
    test_support::TemporaryFolder config;
    test_support::ScopedEnvironment home("XDG_CONFIG_HOME", config.path().string());
    // The input differs from the written form on purpose: CRLF line ends, an upper-case FF, and
    // "one" before "empty". Writing one value under another key rewrites all of it with LF,
    // lower-case digits and the names in sorted order.
    std::filesystem::path file = config.write("Talmera/registry.reg",
                                              "Windows Registry Editor Version 5.00\r\n\r\n"
                                              "[HKEY_CURRENT_USER\\Software\\A]\r\n\"one\"=hex:0a,FF\r\n\"empty\"=hex:\r\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\B", true));
    const unsigned char bytes[] = {1, 2};
    registry.WriteBinaryData(u"two", bytes, 2);
    // Read while the registry object still lives, so the write must reach the file at once and not
    // wait for the destructor.
    EXPECT_EQ(read_file(file), "Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_CURRENT_USER\\Software\\A]\n\"empty\"=hex:\n\"one\"=hex:0a,ff\n\n"
                               "[HKEY_CURRENT_USER\\Software\\B]\n\"two\"=hex:01,02\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
    ASSERT_TRUE(registry.OpenKey(u"Software\\A", false));
    EXPECT_EQ(registry.GetDataSize(u"one"), 2);
    EXPECT_EQ(registry.GetDataSize(u"empty"), 0);
}

// Names with the format's own characters are escaped; names a line cannot hold are refused and
// leave the file as it was.
TEST(RegistryTest, ValueNamesAreEscapedOrRefusedAndTheFileStaysReadable)
{
    test_support::TemporaryFolder config;
    test_support::ScopedEnvironment home("XDG_CONFIG_HOME", config.path().string());
    const unsigned char bytes[] = {7};
    // The first name contains the text that normally ends a name, and the second ends in a
    // backslash, which would swallow the closing quote if it were written unescaped.
    const std::u16string kept[] = {u"a\"=hex:", u"back\\slash\\", u"\"", u""};
    {
        // This registry ends with the block, so the one built later must get the names from the
        // file.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(u"Software\\A", true));
        for (const std::u16string& name : kept)
            registry.WriteBinaryData(name, bytes, 1);
    }
    std::filesystem::path file = config.path() / "Talmera" / "registry.reg";
    EXPECT_NE(read_file(file).find("\"a\\\"=hex:\"=hex:07\n"), std::string::npos) << read_file(file);
    const std::string before = read_file(file);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\A", false));
    // A line feed or carriage return would split the line, and a lone surrogate such as D800 has
    // no UTF-8 form.
    for (const std::u16string& name : {std::u16string(u"line\nfeed"), std::u16string(u"cr\r"), std::u16string(1, u'\xD800')})
        EXPECT_THROW(registry.WriteBinaryData(name, bytes, 1), ERegistryException);
    EXPECT_FALSE(registry.OpenKey(u"Software\\New\nline", true));
    EXPECT_EQ(read_file(file), before);
    // Opened again so that the sizes below do not depend on which key the refused OpenKey left
    // current.
    ASSERT_TRUE(registry.OpenKey(u"Software\\A", false));
    for (const std::u16string& name : kept)
        EXPECT_EQ(registry.GetDataSize(name), 1) << win::utf16_to_utf8(name);
}

}
