#pragma once
// The printer object over the spooler's list (platform/win Spooler): the printers by name, the
// current one, and its orientation. Nothing is printed.

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TStrings.h"

enum TPrinterOrientation { poPortrait, poLandscape };

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

class TPrinter {
public:
    // The printers the spooler lists now, by name.
    TStrings* Printers();
    // The current printer's index; -1 stands for the spooler's default printer.
    int PrinterIndex();
    // An index outside -1..count-1 raises EPrinter; -1 selects the default printer.
    void SetPrinterIndex(int index);
    TPrinterOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TPrinterOrientation orientation) { m_orientation = orientation; }

    // Copies the current printer's device, driver and port names, each cut to `size` - 1
    // characters; a null buffer is skipped. Raises EPrinter when there is no current printer.
    void GetPrinter(char16_t* device, char16_t* driver, char16_t* port, int size);

private:
    TStringList m_printers;
    int m_index{-1};
    TPrinterOrientation m_orientation{poPortrait};
};

// The process's printer object, made on first use.
TPrinter* Printer();
