/*
 * Checks the printer queries against a list of printers set up through win_testing. The queries
 * work on the shared Printer() object and its selected index, both global, so the fixture installs
 * the list and resets the index before a test and clears both after it. A printer's attribute and
 * status bits decide its readiness, and its position in the list is the index the tests use.
 */
#include "common/PrinterQueries.h"

#include "platform/vcl/TPrinter.h"
#include "platform/win/Spooler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PrinterQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order fixes the indexes used below: Laser is 0, Held 3, Jammed 4. Offline can come
        // from the attribute bit or from the status bit.
        win_testing::set_printers(
            {
                {u"Laser", u"LPT1:", u"PCL", 0, 0},
                {u"Away", u"USB1:", u"PCL", PRINTER_ATTRIBUTE_WORK_OFFLINE, 0},
                {u"Unplugged", u"USB2:", u"PCL", 0, PRINTER_STATUS_OFFLINE},
                {u"Held", u"USB3:", u"PCL", 0, PRINTER_STATUS_PAUSED},
                {u"Jammed", u"USB4:", u"PCL", 0, PRINTER_STATUS_ERROR},
                {u"Gone", u"USB5:", u"PCL", 0, PRINTER_STATUS_NOT_AVAILABLE},
                {u"Full", u"USB6:", u"PCL", 0, PRINTER_STATUS_OUT_OF_MEMORY},
                {u"Stuck", u"USB7:", u"PCL", 0, PRINTER_STATUS_PAUSED | PRINTER_STATUS_ERROR},
                {u"AwayHeld", u"USB8:", u"PCL", PRINTER_ATTRIBUTE_WORK_OFFLINE, PRINTER_STATUS_PAUSED},
                {u"Dark", u"USB9:", u"PCL", 0, PRINTER_STATUS_OFFLINE | PRINTER_STATUS_PAUSED | PRINTER_STATUS_ERROR},
            },
            u"Laser");
        Printer()->SetPrinterIndex(-1);
    }
    void TearDown() override
    {
        win_testing::clear_printers();
        Printer()->SetPrinterIndex(-1);
    }
};

TEST_F(PrinterQueriesTest, ReadinessOfEachPrinter)
{
    PRINTER_STATUS status = PRINTER_READY;
    EXPECT_FALSE(is_printer_ready(nullptr, &status));
    EXPECT_EQ(status, PRINTER_NO_OBJECT);

    struct Case {
        const char16_t* name;
        bool ready;
        PRINTER_STATUS status;
    };
    // Where several bits are set, offline wins over paused and paused over error: Stuck is paused,
    // Dark offline.
    const Case cases[] = {
        {u"Laser", true, PRINTER_READY},       {u"Away", false, PRINTER_OFFLINE},
        {u"Unplugged", false, PRINTER_OFFLINE}, {u"Held", false, PRINTER_PAUSED},
        {u"Jammed", false, PRINTER_ERROR},      {u"Gone", false, PRINTER_ERROR},
        {u"Full", false, PRINTER_ERROR},        {u"Stuck", false, PRINTER_PAUSED},
        {u"AwayHeld", false, PRINTER_OFFLINE},  {u"Dark", false, PRINTER_OFFLINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeString(c.name));
        Printer()->SetPrinterIndex(Printer()->Printers()->IndexOf(c.name));
        // A value that no row expects, so a status left unwritten fails.
        status = PRINTER_NO_OBJECT;
        EXPECT_EQ(is_printer_ready(Printer(), &status), c.ready);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(is_printer_ready(Printer()), c.ready);
    }
}

TEST_F(PrinterQueriesTest, NoPrinterAtAllIsNotReadyAndLeavesTheStatus)
{
    win_testing::set_printers({}, u"");
    PRINTER_STATUS status = PRINTER_PAUSED;
    EXPECT_FALSE(is_printer_ready(Printer(), &status));
    EXPECT_EQ(status, PRINTER_PAUSED);
    EXPECT_EQ(get_system_printers_count(), 0);

    // The old text shows that the name is emptied though null is returned.
    UnicodeString name(u"old");
    EXPECT_EQ(get_system_default_printer_name(&name), nullptr);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(set_system_default_printer(), nullptr);
}

TEST_F(PrinterQueriesTest, DefaultPrinterAndNames)
{
    EXPECT_EQ(get_system_printers_count(), 10);
    UnicodeString name;
    EXPECT_EQ(get_system_default_printer_name(&name), Printer());
    EXPECT_EQ(name, UnicodeString(u"Laser"));

    // Away from the default first, so that the return to index 0 is the call's doing.
    Printer()->SetPrinterIndex(3);
    EXPECT_EQ(set_system_default_printer(), Printer());
    EXPECT_EQ(Printer()->PrinterIndex(), 0);

    UnicodeString device(u"-"), port(u"-");
    get_printer_data(Printer(), 4, &device, &port);
    EXPECT_EQ(device, UnicodeString(u"Jammed"));
    EXPECT_EQ(port, UnicodeString(u"USB4:"));
    // An index the object does not have raises inside, which leaves the names alone.
    get_printer_data(Printer(), 10, &device, &port);
    EXPECT_EQ(device, UnicodeString(u"Jammed"));
    // get_printer_data leaves the printer it was asked for selected, so the index is still 4; the
    // failed call for 10, one past the last, did not move it.
    EXPECT_EQ(Printer()->PrinterIndex(), 4);

    char16_t small[3];
    DWORD size = 3;
    EXPECT_FALSE(get_default_printer_name(small, &size));
    // The size goes both ways: 3 is too small for Laser, and 6, its five letters and the
    // terminator, comes back for the second call.
    EXPECT_EQ(size, 6u);
    char16_t buffer[6];
    EXPECT_TRUE(get_default_printer_name(buffer, &size));
    EXPECT_EQ(std::u16string(buffer), u"Laser");

    // The names come through buffers of 1,000 characters: a longer one is cut to 999.
    const std::u16string longName(1200, u'd'), longPort(1000, u'p');
    win_testing::set_printers({{longName, longPort, u"PCL", 0, 0}}, longName);
    get_printer_data(Printer(), 0, &device, &port);
    EXPECT_EQ(device, UnicodeString(longName.substr(0, 999).c_str()));
    EXPECT_EQ(port, UnicodeString(longPort.substr(0, 999).c_str()));
}

}
