#include "tests/controls/plugin_base/VclPluginFixture.h"

#include "controls/FileDialogs.h"
#include "controls/Tdlg_message.h"
#include "platform/win/MessageBoxes.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TOpenDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class SaveFailureTest : public test_support::VclPluginFixture {
protected:
    std::string language_file() const override
    {
        return "error.save=The file could not be saved.\n"
               "grid.cant_write_file=The file cannot be written.\n"
               "warning.error=Error\n";
    }

    static void fail() { throw EStreamError(u"disk full"); }
};

}

// A save that fails tells the user once, with the plug-in's message under its name in an error box;
// one that works says nothing.
TEST_F(SaveFailureTest, APluginSaveThatFailsShowsErrorSaveInAnErrorBox)
{
    m_user.answer_message_box(IDOK);
    EXPECT_EQ(save_or_tell(m_plugin.get(), fail), FileOutcome::Failed);
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(m_user.questions()[0].text, UnicodeString(u"The file could not be saved."));
    EXPECT_EQ(m_user.questions()[0].caption, UnicodeString(u"Example"));
    EXPECT_EQ(m_user.questions()[0].flags, static_cast<UINT>(MB_ICONERROR));

    bool written = false;
    EXPECT_EQ(save_or_tell(m_plugin.get(), [&] { written = true; }), FileOutcome::Done);
    EXPECT_TRUE(written);
    EXPECT_EQ(m_user.questions().size(), 1u);
}

// A control of the library tells it in the library's own message dialog, with its own texts.
TEST_F(SaveFailureTest, ALibrarySaveThatFailsShowsCantWriteFileUnderError)
{
    UnicodeString shown;
    m_user.answer_modal(mrOk, [&](TCustomForm& form) { shown = dynamic_cast<Tdlg_message&>(form).MessageText(); });
    EXPECT_EQ(library_save_or_tell(fail), FileOutcome::Failed);
    EXPECT_EQ(shown, UnicodeString(u"The file cannot be written."));
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(m_user.questions()[0].text, UnicodeString(u"Error"));

    EXPECT_EQ(library_save_or_tell([] {}), FileOutcome::Done);
    EXPECT_EQ(m_user.questions().size(), 1u);
}

// The XML dialog pair of the parameter and configuration windows: both offer XML files and add
// ".xml" to a name typed without it; only saving asks before it replaces a file.
TEST(XmlDialogsTest, BothOfferXmlAndOnlyTheSaveDialogAsksBeforeReplacing)
{
    TComponent owner(nullptr);
    TOpenDialog* open = nullptr;
    TSaveDialog* save = nullptr;
    make_xml_dialogs(&owner, open, u"openDialog", save, u"saveDialog");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(open->Name(), UnicodeString(u"openDialog"));
    EXPECT_EQ(save->Name(), UnicodeString(u"saveDialog"));
    for (const TOpenDialog* dialog : {static_cast<const TOpenDialog*>(open), static_cast<const TOpenDialog*>(save)}) {
        EXPECT_EQ(dialog->Filter(), UnicodeString(u"XML|*.xml"));
        EXPECT_EQ(dialog->DefaultExt(), UnicodeString(u"xml"));
    }
    EXPECT_TRUE(save->Options().Contains(ofOverwritePrompt));
    EXPECT_FALSE(open->Options().Contains(ofOverwritePrompt));
}

// A stream written through the save dialog reaches the chosen file whole; a cancelled dialog
// writes nothing.
TEST_F(SaveFailureTest, AStreamSavedThroughTheDialogIsTheChosenFilesContent)
{
    TComponent owner(nullptr);
    auto* dialog = new TSaveDialog(&owner);
    const std::filesystem::path path = m_folder.path() / "saved.xml";
    const auto write = [](TMemoryStream& stream) { stream.WriteBuffer("<list/>", 7); };
    m_user.answer_file_dialog(std::nullopt);
    EXPECT_EQ(save_stream_through_dialog(m_plugin.get(), dialog, write), FileOutcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(path));
    m_user.answer_file_dialog(UnicodeString(path.u16string()));
    EXPECT_EQ(save_stream_through_dialog(m_plugin.get(), dialog, write), FileOutcome::Done);
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "<list/>");
}
