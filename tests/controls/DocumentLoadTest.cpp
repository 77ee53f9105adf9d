// A document a window loads goes through the gate: taken only when what the writer writes back
// holds every value of the file; otherwise one error box names the file and, on the next line,
// what could not be read.

#include "tests/controls/plugin_base/VclPluginFixture.h"

#include "controls/FileDialogs.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/win/CodePages.h"
#include "platform/win/MessageBoxes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

class DocumentLoadTest : public test_support::VclPluginFixture {
protected:
    // The text goes on after the file's name, which takes the place of its "%s" alone.
    std::string language_file() const override { return "error.loadFile=Not read: %s, left as it is.\n"; }

    // The reader takes a document whose root is "list" and keeps it whole; the writer writes
    // `written`.
    bool load(TStream* stream)
    {
        ++m_loads;
        m_read.assign(static_cast<std::size_t>(stream->Size()), '\0');
        stream->ReadBuffer(m_read.data(), stream->Size());
        if (m_read.find("raise") != std::string::npos)
            throw EConvertError(u"\"7 t\" is no number");
        return m_read.find("<list") != std::string::npos;
    }
    void save(TStream* stream) const { stream->WriteBuffer(m_written.data(), static_cast<std::int64_t>(m_written.size())); }

    FileOutcome load_file(const std::filesystem::path& path)
    {
        return load_document(
            m_plugin.get(), UnicodeString(path.u16string()), [this](TStream* s) { return load(s); },
            [this](TStream* s) { save(s); });
    }

    int m_loads{0};
    std::string m_read;
    std::string m_written;
};

}

TEST_F(DocumentLoadTest, OnlyAnExactDocumentIsTakenAndAnyOtherIsToldByNameAndWhy)
{
    const struct {
        const char* what;
        std::optional<std::string> file;  // none: no file there
        std::string written;
        const char* why;  // the second line, or a part of it; null for an exact file, taken without a word
        bool whole;       // `why` is the whole line (what the comparison says of a value is its own)
    } cases[] = {
        {"missing", std::nullopt, "", "the file is not there", true},
        {"of another kind", "<other/>", "", "the document is not of its kind", true},
        {"the reader raises", "<list>raise</list>", "", "\"7 t\" is no number", true},
        {"a value written back otherwise", "<list><max>24 t</max></list>", "<list><max>0</max></list>", "24 t", false},
        {"exact", "<list><max>24</max></list>", "<list><max>24</max><min>0</min></list>", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = m_folder.path() / "chosen.xml";
        std::filesystem::remove(path);
        if (c.file)
            m_folder.write("chosen.xml", *c.file);
        m_written = c.written;
        const std::size_t asked = m_user.questions().size();
        if (c.why != nullptr)
            m_user.answer_message_box(IDOK);
        EXPECT_EQ(load_file(path), c.why != nullptr ? FileOutcome::Failed : FileOutcome::Done);
        if (c.why == nullptr) {
            EXPECT_EQ(m_user.questions().size(), asked);
            continue;
        }
        ASSERT_EQ(m_user.questions().size(), asked + 1);
        const std::u16string first = u"Not read: " + path.u16string() + u", left as it is.\n";
        const std::u16string why = UnicodeString::FromUtf8(c.why).str();
        const std::u16string shown = m_user.questions().back().text.str();
        if (c.whole) {
            EXPECT_EQ(shown, first + why);
        } else {
            EXPECT_EQ(shown.substr(0, first.size()), first);
            EXPECT_NE(shown.find(why, first.size()), std::u16string::npos) << win::utf16_to_utf8(shown);
        }
        EXPECT_EQ(m_user.questions().back().caption, UnicodeString(u"Example"));
        EXPECT_EQ(m_user.questions().back().flags, static_cast<UINT>(MB_ICONERROR));
    }
}

// Through the dialog: a cancelled one reads nothing; a chosen file is read from its path.
TEST_F(DocumentLoadTest, TheDialogsChoiceIsReadAndACancelReadsNothing)
{
    TComponent owner(nullptr);
    auto* dialog = new TOpenDialog(&owner);
    const auto through = [&] {
        return load_document_through_dialog(
            m_plugin.get(), dialog, [this](TStream* s) { return load(s); }, [this](TStream* s) { save(s); });
    };
    m_user.answer_file_dialog(std::nullopt);
    EXPECT_EQ(through(), FileOutcome::Cancelled);
    EXPECT_EQ(m_loads, 0);

    m_written = "<list>chosen</list>";
    m_user.answer_file_dialog(UnicodeString(m_folder.write("chosen.xml", m_written).u16string()));
    EXPECT_EQ(through(), FileOutcome::Done);
    EXPECT_EQ(m_read, m_written);
}
