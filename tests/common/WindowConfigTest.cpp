/*
 * Tests how window positions are stored, restored and written to a configuration. A
 * KV_windows_config holds one item for a form id: destruct_form records a form's normal rectangle,
 * state and data text, and construct_form applies them to a form and returns the text. Restoring
 * keeps at least 100 pixels of a form on the desktop, so the tests fix the monitor layout first.
 * The last tests send the collection through save_config and load_config as a property of a larger
 * object.
 */
#include "common/KV_config.h"
#include "common/KV_window_config.h"
#include "common/KvBuff.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/WindowRecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A field holding this value is not applied: the form keeps its own edge or size, as the "all
// unset" row shows.
constexpr int kUnset = KV_window_config::kUnset;

// A configuration that keeps window geometry, as an application would publish it.
class WindowsSettings : public KV_config {
public:
    WindowsSettings() : KV_config(UnicodeString()), m_windows(std::make_unique<KV_windows_config>(this)) {}

    KV_windows_config* Windows() const { return m_windows.get(); }
    int Version() const { return m_version; }
    void SetVersion(int value) { m_version = value; }

    // The list is built once and shared by the instances. Its order is the order in the written
    // file: Windows first, then Version.
    const TPropList* PublishedProps() const override
    {
        // A property after the collection shows where the collection ends.
        static const TPropList list(nullptr, {published::object("Windows", &WindowsSettings::Windows),
                                              published::integer("Version", &WindowsSettings::Version,
                                                                 &WindowsSettings::SetVersion, 0)});
        return &list;
    }

private:
    std::unique_ptr<KV_windows_config> m_windows;
    int m_version{0};
};

using SettingsPtr = std::unique_ptr<WindowsSettings, TObjectFree>;

class WindowConfigTest : public ::testing::Test {
protected:
    // Screen is shared by the whole process, so the layout is fixed before a test and the single
    // 1920 x 1080 monitor is put back after it.
    void SetUp() override { Screen->set_monitors({TRect(0, 0, 1920, 1080)}); }
    void TearDown() override { Screen->set_size(1920, 1080); }

    std::unique_ptr<TForm> form(int left, int top, int width, int height)
    {
        auto f = std::make_unique<TForm>(nullptr, 0);
        f->SetBounds(left, top, width, height);
        return f;
    }

    KV_windows_config m_windows{nullptr};
};

// One row of stored values and the bounds expected from them. The size is applied first, then left
// is held between 100 - width and 1920 - 100, and top between 100 - height and 1080 - 100. For 400
// x 300 that is -300 to 1820 and -200 to 980; with a stored width of 500 the lower limit moves to
// -400. A 1 x 1 form gets 99, since 100 - 1 is 99. The rows with INT_MIN + 1 and INT_MAX need
// limits that are worked out without overflow.
struct PlacementCase {
    const char* name;
    int left, top, width, height;
    int expectLeft, expectTop, expectWidth, expectHeight;
};

// The form starts at (10, 20) with 400 x 300.
const PlacementCase kPlacements[] = {
    {"inside", 50, 60, kUnset, kUnset, 50, 60, 400, 300},
    {"off the left edge", -350, 60, kUnset, kUnset, -300, 60, 400, 300},
    {"off the right edge", 1850, 60, kUnset, kUnset, 1820, 60, 400, 300},
    {"off the bottom", 50, 1070, kUnset, kUnset, 50, 980, 400, 300},
    {"above the top", 50, -1000, kUnset, 200, 50, -100, 400, 200},
    {"all unset", kUnset, kUnset, kUnset, kUnset, 10, 20, 400, 300},
    {"size first, then the rule", -450, 60, 500, kUnset, -400, 60, 500, 300},
    {"far beyond the left", INT_MIN + 1, 60, kUnset, kUnset, -300, 60, 400, 300},
    {"far beyond the right", INT_MAX, INT_MAX, kUnset, kUnset, 1820, 980, 400, 300},
    {"huge size", 0, 0, INT_MAX, INT_MAX, 0, 0, INT_MAX, INT_MAX},
    {"sizes below 1 are not applied", 50, 60, 0, -5, 50, 60, 400, 300},
    {"a size of 1 is applied, and the rule keeps 100 pixels of it", 50, 60, 1, 1, 99, 99, 1, 1},
};

TEST_F(WindowConfigTest, GetKeepsTheFormOnTheDesktop)
{
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        auto item = static_cast<KV_window_config*>(m_windows.Add());
        item->SetLeft(c.left);
        item->SetTop(c.top);
        item->SetWidth(c.width);
        item->SetHeight(c.height);
        item->SetData("kept");
        // A fresh form for each row, so that the bounds left by one row do not become the starting
        // point of the next.
        auto f = form(10, 20, 400, 300);
        // get does two things: it moves the form to the stored place and returns the stored data
        // text.
        EXPECT_EQ(item->get(f.get()), AnsiString("kept"));
        EXPECT_EQ(f->BoundsRect(), TRect(c.expectLeft, c.expectTop, c.expectLeft + c.expectWidth, c.expectTop + c.expectHeight));
        EXPECT_EQ(f->WindowState(), wsNormal);
    }
}

// A form maximised now has bounds that are not its normal ones: the rule that keeps 100 pixels on
// the desktop measures the stored size.
TEST_F(WindowConfigTest, AFormMaximisedNowIsKeptOnTheDesktopByItsStoredSize)
{
    // One edge at a time: a maximised form takes its other edge from its maximised bounds.
    for (auto [width, height] : {std::pair{640, 480}, std::pair{1, 1}}) {
        SCOPED_TRACE(width);
        auto item = static_cast<KV_window_config*>(m_windows.Add());
        item->SetWidth(width);
        item->SetHeight(height);
        for (bool left : {true, false}) {
            item->SetLeft(left ? -1000 : kUnset);
            item->SetTop(left ? kUnset : -1000);
            auto f = form(10, 20, 400, 300);
            f->SetWindowState(wsMaximized);
            item->get(f.get());
            // The stored rectangle shows once the form leaves the maximised state, so the state is
            // reset before the edges are read.
            f->SetWindowState(wsNormal);
            // 100 pixels of the stored size stay on the desktop
            if (left)
                EXPECT_EQ(f->Left(), 100 - width);
            else
                EXPECT_EQ(f->Top(), 100 - height);
        }
    }
}

TEST_F(WindowConfigTest, TheDesktopIsTheBoundingBoxOfAllMonitors)
{
    // The box around both monitors runs from -1280 to 1920 across and from 0 to 1224 down. It
    // includes corners that no monitor covers, such as (-1280, 0), and the rule treats them as
    // desktop.
    Screen->set_monitors({TRect(0, 0, 1920, 1080), TRect(-1280, 200, 0, 1224)});
    auto item = static_cast<KV_window_config*>(m_windows.Add());
    item->SetLeft(-1700);
    item->SetTop(1300);
    auto f = form(0, 0, 400, 300);
    item->get(f.get());
    EXPECT_EQ(f->Left(), -1280 - 400 + 100);
    EXPECT_EQ(f->Top(), 1224 - 100);
}

TEST_F(WindowConfigTest, AMaximisedFormIsRecordedWithItsNormalRectangleAndRestoredSo)
{
    auto f = form(100, 120, 640, 480);
    f->SetWindowState(wsMaximized);
    // Recording adds the item when the id is new. The rectangle is the one the form had before it
    // was maximised, so it can return to that size after a restart.
    m_windows.destruct_form("Tfrm_list", f.get(), "data");
    KV_window_config* item = m_windows.find_item("Tfrm_list");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Left(), 100);
    EXPECT_EQ(item->Width(), 640);
    EXPECT_EQ(item->WindowState(), wsMaximized);

    auto fresh = form(0, 0, 200, 100);
    EXPECT_EQ(m_windows.construct_form("Tfrm_list", fresh.get()), AnsiString("data"));
    EXPECT_EQ(fresh->WindowState(), wsMaximized);
    EXPECT_EQ(fresh->BoundsRect(), Screen->WorkAreaRect());
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the length to be set before the call. The right and bottom edges
    // expected below are 100 + 640 = 740 and 120 + 480 = 600.
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(fresh->Handle(), &placement));
    EXPECT_EQ(TRect(placement.rcNormalPosition), TRect(100, 120, 740, 600));
    fresh->SetWindowState(wsNormal);
    EXPECT_EQ(fresh->BoundsRect(), TRect(100, 120, 740, 600));

    // A minimised form is recorded as normal, with its normal rectangle.
    fresh->SetWindowState(wsMinimized);
    m_windows.destruct_form("Tfrm_list", fresh.get(), "");
    // The second recording updates the item in place, which is why the pointer found earlier can
    // still be read.
    EXPECT_EQ(m_windows.Count(), 1);
    EXPECT_EQ(item->WindowState(), wsNormal);
    EXPECT_EQ(item->Top(), 120);
}

TEST_F(WindowConfigTest, FormsAreFoundByTheirExactIdAndTheMainWindowIsItemZero)
{
    auto f = form(30, 40, 300, 200);
    // A form without an id is not recorded. Ids are compared with case, so "Dialog" and "dialog"
    // become two items, and the third call overwrites the first item instead of adding another.
    m_windows.destruct_form("", f.get(), "");
    EXPECT_EQ(m_windows.Count(), 0);
    m_windows.destruct_form("Dialog", f.get(), "");
    m_windows.destruct_form("dialog", f.get(), "");
    m_windows.destruct_form("Dialog", f.get(), "again");
    ASSERT_EQ(m_windows.Count(), 2);
    EXPECT_EQ(m_windows.find_item("Dialog")->Data(), AnsiString("again"));
    EXPECT_EQ(m_windows.construct_form("missing", f.get()), AnsiString());

    // Item 0 still belongs to "Dialog", not to the main window, so this call leaves it alone.
    m_windows.destruct_main(f.get(), "not yet");
    EXPECT_EQ(m_windows.item(0)->Data(), AnsiString("again"));
    // construct_main gives item 0 the main window's id and takes over the item that was there. The
    // collection therefore keeps two items, and removing the main one below leaves one, "dialog".
    // On an empty collection it adds the item instead.
    m_windows.construct_main(f.get());
    EXPECT_EQ(m_windows.item(0)->Id(), AnsiString("Okno g\xB3\xF3wne"));
    m_windows.destruct_main(f.get(), "main");
    EXPECT_EQ(m_windows.item(0)->Data(), AnsiString("main"));
    m_windows.remove_item("Okno g\xB3\xF3wne");
    // Removing an id that is not in the collection changes nothing.
    m_windows.remove_item("nothing");
    ASSERT_EQ(m_windows.Count(), 1);
    // The main item is gone; recording the main window now changes nothing.
    m_windows.destruct_main(f.get(), "lost");
    EXPECT_EQ(m_windows.item(0)->Data(), AnsiString());

    KV_windows_config empty(nullptr);
    empty.construct_main(f.get());
    EXPECT_EQ(empty.Count(), 1);
}

TEST_F(WindowConfigTest, AssigningCopiesEveryField)
{
    auto* source = static_cast<KV_window_config*>(m_windows.Add());
    source->SetId("Tfrm_list");
    // The four numbers differ, so two fields swapped by Assign would show in the comparison.
    source->SetLeft(11);
    source->SetTop(22);
    source->SetWidth(333);
    source->SetHeight(444);
    source->SetWindowState(wsMaximized);
    source->SetData("columns");
    auto* copy = static_cast<KV_window_config*>(m_windows.Add());
    copy->Assign(*source);
    EXPECT_EQ(copy->Id(), AnsiString("Tfrm_list"));
    EXPECT_EQ((std::vector<int>{copy->Left(), copy->Top(), copy->Width(), copy->Height()}), (std::vector<int>{11, 22, 333, 444}));
    EXPECT_EQ(copy->WindowState(), wsMaximized);
    EXPECT_EQ(copy->Data(), AnsiString("columns"));
    // Another kind of source is refused and changes nothing.
    EXPECT_THROW(copy->Assign(m_windows), EConvertError);
    EXPECT_EQ(copy->Id(), AnsiString("Tfrm_list"));
}

TEST_F(WindowConfigTest, TheCollectionIsWrittenAsNestedItems)
{
    SettingsPtr settings(make_object<WindowsSettings>());
    for (const char* id : {"A", "B"}) {
        auto item = static_cast<KV_window_config*>(settings->Windows()->Add());
        item->SetId(id);
        item->SetLeft(1);
        item->SetTop(2);
        item->SetWidth(3);
        item->SetHeight(4);
    }
    settings->SetVersion(7);
    KvBuff buffer;
    settings->save_config(&buffer);
    // The text is built from pointer and length, so it does not depend on a closing zero in the
    // buffer. WindowState and Data are absent from the expected text because the items still hold
    // their defaults, normal and empty.
    std::string text(reinterpret_cast<const char*>(buffer.data), buffer.length);
    // Each level three blanks deeper; the item's properties one level below the item.
    EXPECT_EQ(text, "<?xml version=\"1.0\"  encoding=\"none\"?>\n\n"
                    "<Object>\n"
                    "   <Property Name=\"Windows\" Type=\"14\">\n"
                    "      <Items>\n"
                    "         <Item>\n"
                    "            <Property Name=\"Id\" Type=\"6\">A</Property>\n"
                    "            <Property Name=\"Left\" Type=\"2\">1</Property>\n"
                    "            <Property Name=\"Top\" Type=\"2\">2</Property>\n"
                    "            <Property Name=\"Width\" Type=\"2\">3</Property>\n"
                    "            <Property Name=\"Height\" Type=\"2\">4</Property>\n"
                    "         </Item>\n"
                    "         <Item>\n"
                    "            <Property Name=\"Id\" Type=\"6\">B</Property>\n"
                    "            <Property Name=\"Left\" Type=\"2\">1</Property>\n"
                    "            <Property Name=\"Top\" Type=\"2\">2</Property>\n"
                    "            <Property Name=\"Width\" Type=\"2\">3</Property>\n"
                    "            <Property Name=\"Height\" Type=\"2\">4</Property>\n"
                    "         </Item>\n"
                    "      </Items>\n"
                    "   </Property>\n"
                    "   <Property Name=\"Version\" Type=\"2\">7</Property>\n"
                    "</Object>");
}

TEST_F(WindowConfigTest, TheGeometryTravelsThroughAConfigurationFile)
{
    SettingsPtr settings(make_object<WindowsSettings>());
    auto f = form(-20, 30, 500, 400);
    // The data text contains a character that has a meaning in XML, so it comes back unchanged
    // only if writing escapes it and reading undoes that.
    settings->Windows()->destruct_form("A", f.get(), "x<y");
    f->SetWindowState(wsMaximized);
    settings->Windows()->destruct_form("B", f.get(), "");
    settings->SetVersion(7);
    KvBuff buffer;
    settings->save_config(&buffer);
    std::string text(reinterpret_cast<const char*>(buffer.data), buffer.length);
    EXPECT_NE(text.find("<Property Name=\"WindowState\" Type=\"7\">wsMaximized</Property>"), std::string::npos) << text;
    // Form A was recorded in the normal state, which is the default and is left out; the state is
    // written for B alone.
    EXPECT_EQ(text.find("wsNormal"), std::string::npos) << text;

    // Loading goes into a new object, so the values checked below can come from the buffer alone.
    // Version follows the collection in the file, and reading 7 shows that the reader went on
    // correctly after the nested items.
    SettingsPtr again(make_object<WindowsSettings>());
    again->load_config(&buffer);
    ASSERT_EQ(again->Windows()->Count(), 2);
    KV_window_config* a = again->Windows()->find_item("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Left(), -20);
    EXPECT_EQ(a->Height(), 400);
    EXPECT_EQ(a->Data(), AnsiString("x<y"));
    EXPECT_EQ(again->Windows()->find_item("B")->WindowState(), wsMaximized);
    EXPECT_EQ(again->Version(), 7);
}

}
