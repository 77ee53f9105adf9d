#pragma once
// Printer queries over the platform's printer object and the spooler.

#include "platform/win/WinTypes.h"

class TPrinter;
class UnicodeString;

// Why a printer is not ready.
enum PRINTER_STATUS {
    PRINTER_READY = 0,
    PRINTER_NO_OBJECT = 1,
    PRINTER_PAUSED = 2,
    PRINTER_OFFLINE = 3,
    PRINTER_ERROR = 4,  // in error, not available or out of memory
};

// Selects the printer of that index in the object, then fills the names asked for (device and
// port); a platform exception is swallowed and leaves the names as they were.
void get_printer_data(TPrinter* printer, int index, UnicodeString* device, UnicodeString* port);
// The system's default printer's name and the printer object; empty and null on failure.
TPrinter* get_system_default_printer_name(UnicodeString* name);
// Makes the system's default printer the object's current one; null when there is none. A
// platform exception is shown in the library's message box ("Błąd") and gives null.
TPrinter* set_system_default_printer();
// GetDefaultPrinterW: `size` in characters, the size needed on failure.
bool get_default_printer_name(char16_t* buffer, DWORD* size);
int get_system_printers_count();
// True when the object's current printer is ready; `status` (when given) gets the reason, and is
// not written when the printer cannot be opened.
bool is_printer_ready(TPrinter* printer, PRINTER_STATUS* status = nullptr);
