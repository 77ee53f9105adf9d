// The printer object over the spooler, the open dialog, the control under a screen point and the
// current user's registry.

#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/ControlAtPoint.h"
#include "platform/vcl/MemoryManager.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TPrinter.h"
#include "platform/vcl/TRegistry.h"
#include "platform/win/Spooler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

using test_support::WindowTest;

namespace {

TEST(PrinterTest, ListsTheSpoolersPrintersAndSelectsOne)
{
    win_testing::set_printers({{u"A", u"LPT1:", u"drv", 0, 0}, {u"B", u"LPT2:", u"drv", 0, 0}}, u"B");
    TPrinter printer;
    EXPECT_EQ(printer.Printers()->Count(), 2);
    EXPECT_EQ(printer.PrinterIndex(), 1);  // the default
    char16_t device[2], driver[8], port[8];
    printer.GetPrinter(device, driver, port, 2);
    EXPECT_EQ(std::u16string(device), u"B");
    EXPECT_EQ(std::u16string(port), u"L");  // cut to the buffer
    printer.SetPrinterIndex(0);
    printer.GetPrinter(device, nullptr, port, 8);
    EXPECT_EQ(std::u16string(device), u"A");
    EXPECT_THROW(printer.SetPrinterIndex(2), EPrinter);
    EXPECT_THROW(printer.SetPrinterIndex(-2), EPrinter);

    win_testing::set_printers({}, u"");
    TPrinter none;
    EXPECT_EQ(none.PrinterIndex(), -1);
    EXPECT_THROW(none.GetPrinter(device, driver, port, 2), EPrinter);
    win_testing::clear_printers();
}

TEST(MemoryManagerTest, ReportsTheHeapInUse)
{
    auto state = std::make_unique<TMemoryManagerState>();
    // One mebibyte is held while the state is read; the write after the checks keeps the block in
    // use until then.
    auto block = std::make_unique<char[]>(1 << 20);
    GetMemoryManagerState(*state);
    EXPECT_EQ(state->SmallBlockTypeStates[0].InternalBlockSize, 16u);
    // The last entry, so both ends of the table are checked.
    EXPECT_EQ(state->SmallBlockTypeStates[NumSmallBlockTypes - 1].InternalBlockSize, 736u);
    block[0] = 1;
}

class DialogAndPointTest : public WindowTest {};

TEST_F(DialogAndPointTest, OpenDialogTakesTheUsersChoice)
{
    TOpenDialog dialog(nullptr);
    dialog.SetFilter(u"Plik XML|*.xml");
    m_user.answer_dialog(UnicodeString(u"/a/b.xml"));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), UnicodeString(u"/a/b.xml"));
    // A cancelled dialog returns false and leaves the earlier file name in place.
    m_user.answer_dialog(std::nullopt);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), UnicodeString(u"/a/b.xml"));
}

TEST_F(DialogAndPointTest, FindDragTargetFindsTheInnermostShownControl)
{
    TForm form(nullptr, 0);
    form.SetBounds(100, 50, 400, 300);
    auto* outer = new TPanel(&form);
    outer->SetParent(&form);
    outer->SetBounds(10, 10, 200, 200);
    auto* inner = new TPanel(&form);
    inner->SetParent(outer);
    inner->SetBounds(20, 20, 50, 50);
    auto* hidden = new TPanel(&form);
    hidden->SetParent(outer);
    hidden->SetBounds(100, 100, 50, 50);
    hidden->SetVisible(false);
    form.Show();

    // Taken while the form is shown, and used again after the control is disabled and the form
    // hidden, so that only the state changes between the checks.
    TPoint in_inner = inner->ClientToScreen(TPoint{1, 1});
    EXPECT_EQ(FindDragTarget(in_inner, false), inner);
    inner->SetEnabled(false);
    // With the second argument false a disabled control is passed over and its parent answers;
    // with true it is found again.
    EXPECT_EQ(FindDragTarget(in_inner, false), outer);
    EXPECT_EQ(FindDragTarget(in_inner, true), inner);
    // Allowing disabled controls does not bring in hidden ones, so the parent is found.
    EXPECT_EQ(FindDragTarget(hidden->ClientToScreen(TPoint{1, 1}), true), outer);
    // One pixel up and left of the form's corner at (100, 50).
    EXPECT_EQ(FindDragTarget(TPoint{99, 49}, true), nullptr);
    form.Hide();
    EXPECT_EQ(FindDragTarget(in_inner, true), nullptr);
}

}

namespace {

TEST(RegistryTest, BinaryValuesOfTheCurrentUserLiveInOneFile)
{
    test_support::TemporaryFolder config;
    // Declared after the folder, so the variable is restored before the folder is removed.
    test_support::ScopedEnvironment home("XDG_CONFIG_HOME", config.path().string());
    const unsigned char layout[12] = {2, 0, 0, 0, 120, 0, 0, 0, 1, 0, 0, 0};
    {
        TRegistry registry;
        // False means do not create: the key is missing in a new folder, so opening fails until
        // the next call creates it.
        EXPECT_FALSE(registry.OpenKey(u"Software\\Korvinta\\Common", false));
        ASSERT_TRUE(registry.OpenKey(u"Software\\Korvinta\\Common", true));
        registry.WriteBinaryData(u"PlanLayout", layout, sizeof layout);
    }
    EXPECT_TRUE(std::filesystem::exists(config.path() / "Talmera" / "registry.reg"));
    // The first object is gone by now, so what this one finds must come from the file.
    TRegistry again;
    // A leading or trailing backslash makes no difference to the key.
    ASSERT_TRUE(again.OpenKey(u"\\Software\\Korvinta\\Common\\", false));
    ASSERT_EQ(again.GetDataSize(u"PlanLayout"), 12);
    unsigned char read[12] = {};
    EXPECT_EQ(again.ReadBinaryData(u"PlanLayout", read, sizeof read), 12);
    EXPECT_EQ(std::memcmp(read, layout, sizeof layout), 0);
    // A buffer of 4 for 12 bytes is refused with an exception, not filled with a part.
    EXPECT_THROW(again.ReadBinaryData(u"PlanLayout", read, 4), ERegistryException);
    // -1 tells a missing value from one that is empty.
    EXPECT_EQ(again.GetDataSize(u"Other"), -1);
    EXPECT_TRUE(again.DeleteValue(u"PlanLayout"));
    EXPECT_FALSE(again.ValueExists(u"PlanLayout"));
    again.CloseKey();
    // Writing needs an open key, and CloseKey has just taken it away.
    EXPECT_THROW(again.WriteBinaryData(u"x", layout, 1), ERegistryException);
}

}
