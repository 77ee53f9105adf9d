#pragma once
// Small services around the system and the user interface: text to number, 8-bit copies of
// platform strings, key states, system error texts, memory use, the administrator and
// 32-on-64-bit tests, an open-file dialog in one call, opening documents with the shell, the mouse
// wheel under the cursor, and the one-time alarm.

#include "platform/vcl/UnicodeString.h"
#include "platform/win/Messages.h"

struct KvStr;
struct TMemoryManagerState;
class TCustomEdit;

// An 8-bit (Windows-1250) copy in one shared static, valid until the next call of either.
const char* char_from_string(const UnicodeString& text);
const char* char_from_wchar(const char16_t* text);

// TextToFloat with the locale separator; false, the target untouched, for no number, infinity or
// a null text.
bool str_to_double(const char* text, double* value);
bool str_to_double(const char16_t* text, double* value);
double str_to_double_def(const KvStr& text, double fallback);
// Stores 0 first, then reads the text with '.' taken as the locale separator too.
bool str_to_double_ex(const char* text, double* value);
bool str_to_double_ex(const char16_t* text, double* value);

// Deletes every occurrence of either character.
UnicodeString& remove_chars(UnicodeString& text, char16_t first, char16_t second);
// Spreadsheet column letters: 1 A, 26 Z, 27 AA, 703 AAA; empty for 0 or less.
UnicodeString number_to_letters(int number);
// Formatted as the wide printf family formats (see WideFormat), any length.
UnicodeString string_printf(const char16_t* format, ...);

bool is_ctrl_pressed();
bool is_shift_pressed();
bool is_alt_pressed();

// The system's text for the code, after "code: " when asked; empty when the system has none.
UnicodeString get_windows_error_message(int code, bool with_code);
UnicodeString get_last_error_message(bool with_code);
// The last error's text in a plain message box captioned "WinError".
void show_win_last_error();

// Bytes the memory manager holds, saturated to the int range.
int get_total_memory_usage();
// The same for a given state: small blocks by class, then medium and large blocks.
int total_memory_usage(const TMemoryManagerState& state);

// A new empty temporary file named "tmp..." in the temporary folder; empty when that fails.
UnicodeString get_temporary_filename();
// The process is a member of the built-in Administrators group.
bool is_admin();
// A 32-bit process on 64-bit Windows; never here. Asked once.
bool is_wow_64();

// Asks the user for a file of the extension (without the point); empty when cancelled.
UnicodeString get_open_file_name(const UnicodeString& extension);
// Asks the shell to open the path or document with its program.
void shell_execute_open(const UnicodeString& path, HWND owner = nullptr);
// Hands the message to the control under the mouse cursor (disabled ones included) and sets
// `handled`; nothing happens when no control is there.
void pass_mouse_wheel_message_to_control(const MSG& message, bool& handled);
// Empties the edit without firing its OnChange.
void clear_edit_without_on_change(TCustomEdit& edit);

// Sounds the alarm, once per process.
void win_beep();

// The first int minus the second, wrapping in 32 bits, for sorting routines.
int cmp_int_int(const void* first, const void* second);
int cmp_int_int(const int* first, const int* second);
