#pragma once
// Errors of the spreadsheet component.

#include "platform/vcl/SysUtils.h"

// A workbook that cannot be read or written; the message names the file and the cause.
class EXLSError : public Exception {
public:
    using Exception::Exception;
};
