#pragma once
// The process's command line as one text, as Windows hands it over.

#include "platform/win/WinTypes.h"

// The program's arguments joined by blanks, each argument that holds a blank in double quotes.
// The text stays valid until the command line is set again.
LPCWSTR GetCommandLineW();

namespace win_testing {
// Makes GetCommandLineW answer the text; null goes back to the process's own arguments.
void set_command_line(LPCWSTR text);
}
