// The window-aware plug-in bases against the host stand-in.

#include "tests/controls/plugin_base/VclPluginFixture.h"

#include "common/Localization.h"
#include "controls/KV_column_grid.h"
#include "controls/KV_date_picker.h"
#include "controls/KV_editors_grid.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_standard_grid.h"
#include "controls/Tdlg_message.h"
#include "controls/VclKvDialog.h"
#include "controls/VclKvWindow.h"
#include "platform/dx/DxLibrary.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/UserInput.h"
#include "tests/controls/DefaultGridFonts.h"
#include "platform/win/MessageBoxes.h"

#include <gtest/gtest.h>

namespace {

int g_destroyed = 0;
int g_colour_changes = 0;
bool g_last_touch = false;

class CountingWindow : public vcl_kv::Window {
public:
    explicit CountingWindow(vcl_kv::PluginBase* base) : vcl_kv::Window(base) {}
    ~CountingWindow() override { ++g_destroyed; }
    void onGuiColorsChange(bool touchMode) override
    {
        ++g_colour_changes;
        g_last_touch = touchMode;
        vcl_kv::Window::onGuiColorsChange(touchMode);
    }
};

class CountingDialog : public vcl_kv::Dialog {
public:
    explicit CountingDialog(vcl_kv::PluginBase* base) : vcl_kv::Dialog(base, nullptr) {}
    ~CountingDialog() override { ++g_destroyed; }
    void onGuiColorsChange(bool touchMode) override
    {
        ++g_colour_changes;
        vcl_kv::Dialog::onGuiColorsChange(touchMode);
    }
};

class VclPluginBaseTest : public test_support::VclPluginFixture {
protected:
    void SetUp() override
    {
        VclPluginFixture::SetUp();
        g_destroyed = 0;
        g_colour_changes = 0;
    }

    std::string language_file() const override
    {
        return "confirm.remove=Remove the transport?\nwarning.error=Error\n";
    }

    CountingWindow* new_window() { return make_object<CountingWindow>(m_plugin.get()); }
};

}

TEST_F(VclPluginBaseTest, RegisteringTwiceAndUnregisteringOnceLeavesTheWindowOut)
{
    auto* window = new_window();
    m_plugin->registerWindow(window);
    m_plugin->registerWindow(window);
    m_plugin->registerWindow(nullptr);
    EXPECT_EQ(m_plugin->windows.size(), 1u);
    m_plugin->unregisterWindow(window);
    EXPECT_TRUE(m_plugin->windows.empty());
    m_plugin->on_gui_colors_change();
    EXPECT_EQ(g_colour_changes, 0);
    delete window;
}

TEST_F(VclPluginBaseTest, AnUnregisteredWindowTellsItsHolderNothingWhenFreed)
{
    auto* window = new_window();
    bool told = false;
    m_plugin->registerWindow(window, [&told] { told = true; });
    m_plugin->unregisterWindow(window);
    delete window;
    EXPECT_FALSE(told);
}

TEST_F(VclPluginBaseTest, ColourChangesReachEveryRegisteredWindowWithTheTouchMode)
{
    m_viewer.appearance().set_touch_mode(true);
    for (int i = 0; i < 2; ++i)
        m_plugin->registerWindow(new_window());
    m_plugin->on_gui_colors_change();
    EXPECT_EQ(g_colour_changes, 2);
    EXPECT_TRUE(g_last_touch);
    EXPECT_TRUE(KV_standard_grid::touchMode);
    m_viewer.appearance().set_touch_mode(false);
    m_plugin->on_gui_colors_change();
    EXPECT_FALSE(KV_standard_grid::touchMode);
}

TEST_F(VclPluginBaseTest, UnloadDestroysTheRegisteredWindowsAndALaterColourChangeReachesNone)
{
    for (int i = 0; i < 3; ++i)
        m_plugin->registerWindow(new_window());
    m_plugin->on_plugin_unload();
    EXPECT_EQ(g_destroyed, 3);
    EXPECT_TRUE(m_plugin->windows.empty());
    m_plugin->on_gui_colors_change();
    EXPECT_EQ(g_colour_changes, 0);
}

TEST_F(VclPluginBaseTest, AWindowFreedElsewhereLeavesTheRegistryAndItsHolderIsTold)
{
    // Closed by the user with free-on-close.
    CountingDialog* closed = make_object<CountingDialog>(m_plugin.get());
    closed->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    // Freed with the form that owns it.
    CountingWindow* owner = new_window();
    CountingDialog* owned = make_object<CountingDialog>(m_plugin.get());
    owner->InsertComponent(owned);
    CountingWindow* kept = new_window();

    CountingDialog* closedSlot = closed;
    CountingDialog* ownedSlot = owned;
    m_plugin->registerWindow(closed, [&closedSlot] { closedSlot = nullptr; });
    m_plugin->registerWindow(owned, [&ownedSlot] { ownedSlot = nullptr; });
    m_plugin->registerWindow(kept);
    ASSERT_EQ(m_plugin->windows.size(), 3u);

    closed->Show();
    closed->Close();
    process_messages();
    delete owner;
    EXPECT_EQ(g_destroyed, 3);
    EXPECT_EQ(closedSlot, nullptr);
    EXPECT_EQ(ownedSlot, nullptr);
    EXPECT_EQ(m_plugin->windows, std::set<vcl::Window*>{kept});

    m_plugin->on_gui_colors_change();
    EXPECT_EQ(g_colour_changes, 1);
    m_plugin->on_plugin_unload();
    EXPECT_EQ(g_destroyed, 4);
}

TEST_F(VclPluginBaseTest, UnloadFreesAWindowOwnedByAnotherRegisteredWindowOnce)
{
    CountingWindow* owner = new_window();
    CountingWindow* owned = new_window();
    owner->InsertComponent(owned);
    // Whichever of the two the set holds first, each is freed once.
    m_plugin->registerWindow(owner);
    m_plugin->registerWindow(owned);
    m_plugin->on_plugin_unload();
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_TRUE(m_plugin->windows.empty());
}

TEST_F(VclPluginBaseTest, MessageBoxesShowTheKeysTextUnderThePluginsName)
{
    m_user.answer_message_box(IDNO);
    m_user.answer_message_box(IDYES);
    m_user.answer_message_box(IDOK);
    EXPECT_FALSE(m_plugin->confirm_message("confirm.remove"));
    EXPECT_TRUE(m_plugin->confirm_message("confirm.remove"));
    m_plugin->message_box("warning.error", MB_ICONERROR);

    const auto& asked = m_user.questions();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, UnicodeString(u"Remove the transport?"));
    EXPECT_EQ(asked[0].caption, UnicodeString(u"Example"));
    EXPECT_EQ(asked[0].flags, 0x24u);
    EXPECT_EQ(asked[2].text, UnicodeString(u"Error"));
    EXPECT_EQ(asked[2].flags, 0x10u);
}

// The yes/no question hands its default button to the box. Unanswered, as the host's user leaves
// a box it has no answer for, the box takes that button: No for MB_DEFBUTTON2, Yes without it.
TEST_F(VclPluginBaseTest, TheYesNoQuestionPassesItsDefaultButtonAndUnansweredTakesIt)
{
    m_user.answer_message_box(IDYES);
    EXPECT_TRUE(m_plugin->confirm_message("confirm.remove", MB_DEFBUTTON2));
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(m_user.questions()[0].flags, UINT(MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2));

    // Without the scripted user the question reaches the host's, which has no answer queued.
    UserInteraction* scripted = Application->user();
    Application->set_user(nullptr);
    const bool second = m_plugin->confirm_message("confirm.remove", MB_DEFBUTTON2);
    const bool first = m_plugin->confirm_message("confirm.remove");
    Application->set_user(scripted);
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    const auto& unanswered = m_viewer.dialogs().unexpected();
    ASSERT_EQ(unanswered.size(), 2u);
    EXPECT_EQ(unanswered[0].text, u"Remove the transport?");
    EXPECT_EQ(unanswered[0].flags, std::uint32_t(MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(unanswered[0].answer, IDNO);
    EXPECT_EQ(unanswered[1].answer, IDYES);
    m_viewer.dialogs().clear_unexpected();
}

TEST_F(VclPluginBaseTest, UserCopyOfAFileWinsOverThePluginFolders)
{
    UnicodeString pluginFile = m_plugin->getDefaultFile(u"filtersDefault.xml");
    EXPECT_EQ(pluginFile, UnicodeString(m_plugin->pluginFolder + u"filtersDefault.xml"));
    // The plug-in folder's file is answered even though it does not exist.
    EXPECT_EQ(m_plugin->getUserOrDefaultFile(u"filtersDefault.xml"), pluginFile);

    m_folder.write("local/Talmera/plugins/example/filtersDefault.xml", "<filters/>");
    EXPECT_EQ(m_plugin->getUserOrDefaultFile(u"filtersDefault.xml"),
              UnicodeString(m_plugin->userDataFolder + u"filtersDefault.xml"));
    // A folder of that name is not a user copy.
    m_folder.write("local/Talmera/plugins/example/tekla/x", "");
    EXPECT_EQ(m_plugin->getUserOrDefaultFile(u"tekla"), m_plugin->getDefaultFile(u"tekla"));

    EXPECT_TRUE(m_plugin->getUserOrDefaultFile(nullptr).IsEmpty());
    EXPECT_TRUE(m_plugin->getDefaultFile(nullptr).IsEmpty());
}

TEST_F(VclPluginBaseTest, LoadConnectsTheControlLibraryAndUnloadDisconnectsIt)
{
    EXPECT_TRUE(KV_column_grid::EnableColumnLocalization);
    EXPECT_NE(vcl_kv::Window::localizer, nullptr);
    EXPECT_NE(vcl_kv::Window::updateDesign, nullptr);
    int started = dx_initialize_count();
    EXPECT_GT(started, 0);
    EXPECT_EQ(std::u16string(GetLocalizationText(TXT_WARNING_ERROR)), u"Error");
    EXPECT_EQ(m_plugin->getText("confirm.remove"), UnicodeString(u"Remove the transport?"));

    m_plugin->on_plugin_unload();
    EXPECT_EQ(vcl_kv::Window::localizer, nullptr);
    EXPECT_EQ(vcl_kv::Window::updateDesign, nullptr);
    EXPECT_EQ(dx_initialize_count(), started - 1);
    // The callback stays installed and now answers empty texts.
    EXPECT_EQ(std::u16string(GetLocalizationText(TXT_WARNING_ERROR)), u"");
    EXPECT_TRUE(m_plugin->getText("confirm.remove").IsEmpty());
    m_plugin.reset();
    SetLocalizationEvent(nullptr);
}

namespace {

// A registered pane with a grid whose column 1 has an editor; the cell shows what the owner stored.
class PaneGridFixture : public test_support::VclPluginFixture {
protected:
    void SetUp() override
    {
        VclPluginFixture::SetUp();
        m_pane = make_object<vcl_kv::Window>(m_plugin.get());
        m_plugin->registerWindow(m_pane);
        m_pane->SetBorderStyle(bsNone);
        m_pane->SetBounds(0, 0, 300, 200);
        m_grid = new KV_editors_grid(m_pane);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(m_pane);
        m_grid->SetBounds(0, 0, 280, 180);
        m_grid->SetColCount(2);
        m_grid->SetRowCount(3);
        TGridOptions options = m_grid->Options();
        options << goEditing;
        m_grid->SetOptions(options);
        m_grid->OnCellData = [this](TObject*, GridCellData& cell) {
            if (cell.row == 1 && cell.col == 1)
                cell.text = m_stored;
        };
        m_grid->setValidData(true);
    }

    void TearDown() override
    {
        process_messages();
        VclPluginFixture::TearDown();
    }

    // Gives column 1 the editor, shows the pane and makes the edited cell current.
    void attach(TWinControl* editor)
    {
        editor->SetParent(m_pane);
        m_grid->setColEditors(1, editor);
        m_pane->Show();
        m_grid->SetFocus();
        m_grid->SetCol(1);
        m_grid->SetRow(1);
    }

    // Typed on the grid: the first key opens the editor.
    void type_on_grid(const char16_t* text, TWinControl* editor)
    {
        m_grid->SetFocus();
        user_input::type(text);
        process_messages();
        ASSERT_TRUE(editor->Visible());
    }

    DefaultGridFonts m_fonts;
    vcl_kv::Window* m_pane{nullptr};
    KV_editors_grid* m_grid{nullptr};
    UnicodeString m_stored;
};

// The pane's grid has an edit open on its first row: the owner stores what the editor holds when
// it is left.
class PluginEditsTest : public PaneGridFixture {
protected:
    void SetUp() override
    {
        PaneGridFixture::SetUp();
        m_editor = new KV_line_edit(m_pane);
        m_editor->OnExit = [this](TObject*, bool&) { m_stored = m_editor->Text(); };
        attach(m_editor);
        type_on_grid(u"abc", m_editor);
    }

    KV_line_edit* m_editor{nullptr};
};

}

TEST_F(PluginEditsTest, ARibbonClickEndsTheOpenEditAndStoresIt)
{
    m_plugin->on_button_click(0);
    EXPECT_FALSE(m_editor->Visible());
    EXPECT_EQ(m_stored, UnicodeString(u"abc"));
}

// The host reads the plan while it saves, so the typed value must be in it by then.
TEST_F(PluginEditsTest, ASaveFromTheHostEndsTheOpenEditAndStoresIt)
{
    m_plugin->on_save_tlm();
    EXPECT_FALSE(m_editor->Visible());
    EXPECT_EQ(m_stored, UnicodeString(u"abc"));
}

// The context menu's entries name the plan's data, so they must see the typed value.
TEST_F(PluginEditsTest, AContextMenuOfTheViewEndsTheOpenEditAndStoresIt)
{
    m_plugin->on_context_menu();
    EXPECT_FALSE(m_editor->Visible());
    EXPECT_EQ(m_stored, UnicodeString(u"abc"));
}

TEST_F(PluginEditsTest, AModelLoadStoresTheEditForAnAddedFileAndDropsItForANewModel)
{
    m_viewer.project().set_file_was_added(true);
    m_plugin->on_model_load();
    EXPECT_FALSE(m_editor->Visible());
    EXPECT_EQ(m_stored, UnicodeString(u"abc"));

    m_grid->SetFocus();
    user_input::type(u"xyz");
    process_messages();
    ASSERT_TRUE(m_editor->Visible());
    m_viewer.project().set_file_was_added(false);
    m_plugin->on_model_load();
    EXPECT_FALSE(m_editor->Visible());
    EXPECT_EQ(m_stored, UnicodeString(u"abc"));
}

TEST_F(PluginEditsTest, HidingTheWindowEndsItsEditAndUnloadDropsOne)
{
    m_pane->Hide();
    EXPECT_EQ(m_stored, UnicodeString(u"abc"));

    m_pane->Show();
    m_grid->SetFocus();
    user_input::type(u"xyz");
    process_messages();
    ASSERT_TRUE(m_editor->Visible());
    m_pane->EndEdits();
    EXPECT_EQ(m_stored, UnicodeString(u"xyz"));

    m_grid->SetFocus();
    user_input::type(u"lost");
    process_messages();
    ASSERT_TRUE(m_editor->Visible());
    m_plugin->on_plugin_unload();
    EXPECT_EQ(m_stored, UnicodeString(u"xyz"));
}

namespace {

// The pane's date column: the owner stores the picker's date, as shown, when it is left.
class PluginDateEditTest : public PaneGridFixture {
protected:
    void SetUp() override
    {
        PaneGridFixture::SetUp();
        m_stored = u"09.12.2025";
        m_picker = new KV_date_picker(m_pane);
        m_picker->OnExit = [this](TObject*) { m_stored = m_picker->Text(); };
        attach(m_picker);
    }

    std::string language_file() const override { return "editor.invalid_date=%s is no date\n"; }

    KV_date_picker* m_picker{nullptr};
};

}

// A typed text that names no day, left open, was typed for the plan about to go: a new model or
// project and the unload drop it without a word (the scripted user fails on any box). A file added
// to the project ends the edit instead, and the text is refused with its message.
TEST_F(PluginDateEditTest, ADateLeftOpenIsDroppedWithoutAWordWhenAProjectOpensOrThePluginUnloads)
{
    type_on_grid(u"31.4.", m_picker);
    m_viewer.project().set_file_was_added(false);
    m_plugin->on_model_load();
    EXPECT_FALSE(m_picker->Visible());
    EXPECT_EQ(m_stored, UnicodeString(u"09.12.2025"));

    UnicodeString said;
    m_user.answer_modal(mrOk, [&said](TCustomForm& form) {
        auto& box = dynamic_cast<Tdlg_message&>(form);
        said = box.MessageText();
        box.Buttons(0)->Click();
    });
    type_on_grid(u"31.4.", m_picker);
    m_viewer.project().set_file_was_added(true);
    m_plugin->on_model_load();
    EXPECT_EQ(said, UnicodeString(u"31.4. is no date"));
    EXPECT_EQ(m_stored, UnicodeString(u"09.12.2025"));

    type_on_grid(u"31.4.", m_picker);
    m_plugin->on_plugin_unload();
}
