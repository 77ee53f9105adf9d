/*
 * Asks the platform's printer object and the Windows spooler about printers: names, count, the
 * default one and readiness. The printer object supplies a device name, and is_printer_ready uses
 * that name to open the printer in the spooler and read its level 2 record. The object's selected
 * index is shared state: get_printer_data and set_system_default_printer change it, so a later
 * readiness query concerns whichever printer was selected last.
 */
#include "common/PrinterQueries.h"

#include "common/MessageBoxKV.h"
#include "platform/vcl/TPrinter.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Spooler.h"

#include <memory>
#include <vector>

namespace {

constexpr int kNameSize = 1000;

void set_status(PRINTER_STATUS* status, PRINTER_STATUS value)
{
    if (status != nullptr)
        *status = value;
}

// Closes the printer handle however the query ends.
struct PrinterHandle {
    HANDLE handle{nullptr};
    ~PrinterHandle()
    {
        if (handle != nullptr)
            ClosePrinter(handle);
    }
};

}

void get_printer_data(TPrinter* printer, int index, UnicodeString* device, UnicodeString* port)
{
    if (printer == nullptr)
        return;
    try {
        printer->SetPrinterIndex(index);
        // One zeroed block serves three names of 1000 characters: device at 0, port at 2000, and a
        // middle part that is passed but not read. A name left unwritten reads as empty.
        std::vector<char16_t> names(3 * kNameSize, u'\0');
        printer->GetPrinter(names.data(), names.data() + kNameSize, names.data() + 2 * kNameSize, kNameSize);
        if (device != nullptr)
            *device = UnicodeString(names.data());
        if (port != nullptr)
            *port = UnicodeString(names.data() + 2 * kNameSize);
    } catch (const Exception&) {
        // The names stay as they were.
    }
}

TPrinter* get_system_default_printer_name(UnicodeString* name)
{
    *name = UnicodeString();
    DWORD size = 0;
    // The first call passes no buffer and only yields the needed length, terminating null
    // included; zero means there is no name to fetch.
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0)
        return nullptr;
    std::vector<char16_t> buffer(size, u'\0');
    if (!GetDefaultPrinterW(buffer.data(), &size))
        return nullptr;
    *name = UnicodeString(buffer.data());
    return Printer();
}

TPrinter* set_system_default_printer()
{
    try {
        UnicodeString name;
        TPrinter* printer = get_system_default_printer_name(&name);
        if (printer == nullptr)
            return nullptr;
        int index = printer->Printers()->IndexOf(name);
        // A name missing from the list gives a negative index: the selection then stays as it was,
        // yet the object is still returned.
        if (index >= 0)
            printer->SetPrinterIndex(index);
        return printer;
    } catch (const Exception& error) {
        MessageBoxKV(error.Message(), u"Błąd", MB_ICONERROR | MB_OK);
        return nullptr;
    }
}

bool get_default_printer_name(char16_t* buffer, DWORD* size) { return GetDefaultPrinterW(buffer, size) != FALSE; }

int get_system_printers_count()
{
    TPrinter* printer = Printer();
    return printer != nullptr ? printer->Printers()->Count() : 0;
}

bool is_printer_ready(TPrinter* printer, PRINTER_STATUS* status)
{
    if (printer == nullptr) {
        set_status(status, PRINTER_NO_OBJECT);
        return false;
    }
    UnicodeString device;
    // Reselects the index the object already has, since get_printer_data selects before it reads
    // the names.
    get_printer_data(printer, printer->PrinterIndex(), &device, nullptr);
    PrinterHandle open;
    // From here to the second GetPrinterW call, a failure returns false without writing the
    // status, so callers should initialise it.
    if (!OpenPrinterW(device.c_str(), &open.handle, nullptr))
        return false;
    DWORD needed = 0;
    GetPrinterW(open.handle, 2, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_2W))
        return false;
    // The record is read into storage aligned for it.
    std::vector<PRINTER_INFO_2W> storage(needed / sizeof(PRINTER_INFO_2W) + 1);
    // The record's strings follow it in the same block, hence a size in whole records rounded up:
    // 2.5 records' worth of bytes allocates 3.
    auto* buffer = reinterpret_cast<LPBYTE>(storage.data());
    if (!GetPrinterW(open.handle, 2, buffer, needed, &needed))
        return false;
    const PRINTER_INFO_2W& info = storage[0];
    // The order of the tests sets the priority: a printer both offline and paused reports
    // PRINTER_OFFLINE.
    if ((info.Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) != 0 || (info.Status & PRINTER_STATUS_OFFLINE) != 0) {
        set_status(status, PRINTER_OFFLINE);
        return false;
    }
    if ((info.Status & PRINTER_STATUS_PAUSED) != 0) {
        set_status(status, PRINTER_PAUSED);
        return false;
    }
    if ((info.Status & (PRINTER_STATUS_ERROR | PRINTER_STATUS_NOT_AVAILABLE | PRINTER_STATUS_OUT_OF_MEMORY)) != 0) {
        set_status(status, PRINTER_ERROR);
        return false;
    }
    set_status(status, PRINTER_READY);
    return true;
}
