/*
 * Answers printer queries from the spooler's list, which is read again for each lookup. An index
 * of -1 is kept as it is and resolved to the default printer by name on request, so a new default
 * takes effect without another selection.
 */
#include "platform/vcl/TPrinter.h"

#include "platform/win/Spooler.h"

#include <algorithm>

namespace {

void copy_cut(char16_t* dest, const std::u16string& text, int size)
{
    if (dest == nullptr || size <= 0)
        return;
    // One place is kept for the terminator: size 5 copies at most 4 characters.
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    text.copy(dest, n);
    dest[n] = u'\0';
}

}

TStrings* TPrinter::Printers()
{
    m_printers.Clear();
    for (const win::SpoolerPrinter& printer : win::spooler_printers())
        m_printers.Add(UnicodeString(printer.name));
    return &m_printers;
}

int TPrinter::PrinterIndex()
{
    if (m_index >= 0)
        return m_index;
    return Printers()->IndexOf(UnicodeString(win::spooler_default_printer()));
}

void TPrinter::SetPrinterIndex(int index)
{
    if (index < -1 || index >= Printers()->Count())
        throw EPrinter(u"Printer index out of range");
    m_index = index;
}

void TPrinter::GetPrinter(char16_t* device, char16_t* driver, char16_t* port, int size)
{
    std::vector<win::SpoolerPrinter> printers = win::spooler_printers();
    int index = PrinterIndex();
    // Fails when the default printer's name is not listed, or when a chosen index lies past a list
    // that has since shrunk.
    if (index < 0 || index >= static_cast<int>(printers.size()))
        throw EPrinter(u"There is no default printer currently selected");
    const win::SpoolerPrinter& printer = printers[static_cast<std::size_t>(index)];
    copy_cut(device, printer.name, size);
    copy_cut(driver, printer.driver, size);
    copy_cut(port, printer.port, size);
}

TPrinter* Printer()
{
    static TPrinter printer;
    return &printer;
}
