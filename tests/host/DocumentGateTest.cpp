// The one way in for documents: what the reader takes is written back at once and compared, and
// the answer says whether the document was read exactly, read otherwise, refused or not there.

#include "host/DocumentGate.h"

#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A reader of "<v>TEXT</v>" that keeps the text and a writer that writes what it kept, or, where
// the reader knows only digits, the digits it read.
struct OneValue {
    std::string text;
    bool digitsOnly{false};

    bool load(TStream* stream)
    {
        std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
        stream->ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        if (bytes.rfind("<v>", 0) != 0)
            return false;
        if (bytes.find("raise") != std::string::npos)
            throw EConvertError(u"\"v\": 'raise' is not a valid integer");
        text = bytes.substr(3, bytes.find("</v>") - 3);
        if (digitsOnly)
            text.erase(text.find_first_not_of("0123456789") == std::string::npos ? text.size()
                                                                                   : text.find_first_not_of("0123456789"));
        return true;
    }

    void save(TStream* stream) const
    {
        const std::string bytes = "<v>" + text + "</v>";
        stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
};

xml::GateResult read(const std::string& bytes, OneValue& value)
{
    return xml::read_through_gate(bytes, [&value](TStream* s) { return value.load(s); },
                                  [&value](TStream* s) { value.save(s); });
}

}

TEST(DocumentGateTest, AnswersExactInexactOrUnreadableWithWhy)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool digitsOnly;
        xml::ReadKind kind;
        const char* why;  // a part of the difference
    };
    const Case cases[] = {
        {"every value back", "<v>24000</v>", true, xml::ReadKind::Exact, ""},
        {"a value read as something else", "<v>24 t</v>", true, xml::ReadKind::Inexact, "\"24 t\" is written back as \"24\""},
        {"another kind", "<w>1</w>", false, xml::ReadKind::Unreadable, "not of its kind"},
        {"the reader raises", "<v>raise</v>", false, xml::ReadKind::Unreadable, "'raise' is not a valid integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneValue value;
        value.digitsOnly = c.digitsOnly;
        const xml::GateResult result = read(c.bytes, value);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(static_cast<bool>(result), c.kind == xml::ReadKind::Exact);
        EXPECT_EQ(result.read(), c.kind == xml::ReadKind::Exact || c.kind == xml::ReadKind::Inexact);
        EXPECT_NE(result.difference.find(c.why), std::string::npos) << result.difference;
    }

    // A writer that raises cannot give back what was read.
    OneValue value;
    const xml::GateResult raised = xml::read_through_gate("<v>1</v>", [&value](TStream* s) { return value.load(s); },
                                                          [](TStream*) { throw EWriteError(u"disk full"); });
    EXPECT_EQ(raised.kind, xml::ReadKind::Inexact);
    EXPECT_NE(raised.difference.find("disk full"), std::string::npos) << raised.difference;
}

TEST(DocumentGateTest, AFileNotThereIsMissingAndOneThereIsReadThroughTheGate)
{
    test_support::TemporaryFolder folder;
    OneValue value;
    auto read_file = [&value](const std::filesystem::path& path) {
        return xml::read_file_through_gate(UnicodeString(path.u16string()), [&value](TStream* s) { return value.load(s); },
                                           [&value](TStream* s) { value.save(s); });
    };
    EXPECT_EQ(read_file(folder.path() / "none.xml").kind, xml::ReadKind::Missing);
    EXPECT_TRUE(read_file(folder.path() / "none.xml").difference.empty());
    EXPECT_EQ(read_file(folder.write("one.xml", "<v>x</v>")).kind, xml::ReadKind::Exact);
    EXPECT_EQ(value.text, "x");
}

// The planner's message names the file where the text's "%s" stands, the text going on around it,
// and says why on a line of its own.
TEST(DocumentGateTest, TheMessageNamesTheFileAndSaysWhyBelow)
{
    const UnicodeString path(u"/data/trucks.tlf");
    EXPECT_EQ(xml::unread_file_text(u"Not read: %s, left as it is.", path, u"row 4"),
              u"Not read: /data/trucks.tlf, left as it is.\nrow 4");
    EXPECT_EQ(xml::unread_file_text(u"Not read: %s (%s)", path), u"Not read: /data/trucks.tlf (%s)") << "the first only";
    EXPECT_EQ(xml::unread_file_text(u"Not read.", path, u"why"), u"Not read.\nwhy");
}
