#pragma once
// A fake of the print spooler: a list of printers with name, port, driver, attributes and status,
// and which of them is the default. The list is a test's when it set one; otherwise the hosting
// program's, when it exports the C function "platform_desktop_printers" answering one printer a
// line as "name<TAB>port<TAB>attributes<TAB>status<TAB>1 for the default, else 0" in UTF-16;
// otherwise there is no printer. Nothing is ever printed.

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
constexpr DWORD PRINTER_ATTRIBUTE_WORK_OFFLINE = 0x00000400;

constexpr DWORD PRINTER_STATUS_PAUSED = 0x00000001;
constexpr DWORD PRINTER_STATUS_ERROR = 0x00000002;
constexpr DWORD PRINTER_STATUS_OFFLINE = 0x00000080;
constexpr DWORD PRINTER_STATUS_NOT_AVAILABLE = 0x00001000;
constexpr DWORD PRINTER_STATUS_OUT_OF_MEMORY = 0x00200000;

constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
constexpr DWORD ERROR_INVALID_LEVEL = 124;

struct PRINTER_INFO_2W {
    LPWSTR pServerName;
    LPWSTR pPrinterName;
    LPWSTR pShareName;
    LPWSTR pPortName;
    LPWSTR pDriverName;
    LPWSTR pComment;
    LPWSTR pLocation;
    void* pDevMode;
    LPWSTR pSepFile;
    LPWSTR pPrintProcessor;
    LPWSTR pDatatype;
    LPWSTR pParameters;
    void* pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};

// The default printer's name. `size` holds the buffer's size in characters; when the buffer is
// null or too small it receives the size needed (NUL included), the last error is
// ERROR_INSUFFICIENT_BUFFER and the answer FALSE. Without a default printer: FALSE and
// ERROR_FILE_NOT_FOUND.
BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD size);
// FALSE with ERROR_INVALID_PRINTER_NAME for a name the spooler does not list.
BOOL OpenPrinterW(LPCWSTR printerName, HANDLE* printer, void* defaults);
// Level 2 only: the record followed by its texts. `needed` receives the size; a buffer smaller than
// that gives FALSE with ERROR_INSUFFICIENT_BUFFER.
BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed);
BOOL ClosePrinter(HANDLE printer);

namespace win {
struct SpoolerPrinter {
    std::u16string name;
    std::u16string port;
    std::u16string driver;
    DWORD attributes{0};
    DWORD status{0};
};
// The printers the spooler lists now, and the default's name (empty when there is none).
std::vector<SpoolerPrinter> spooler_printers();
std::u16string spooler_default_printer();
}

namespace win_testing {
// Makes the spooler list these printers, `default_name` being the default (empty: none).
void set_printers(std::vector<win::SpoolerPrinter> printers, std::u16string default_name);
// Forgets the test's list.
void clear_printers();
}
