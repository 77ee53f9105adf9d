#pragma once
// The library's last-resort reporting: error and assertion boxes, the out-of-memory stop, a pause
// and a small log that stays silent until log_level_set switches its echo on. Boxes have no
// owner, stay on top and show the error icon.

#include <cstdarg>
#include <string>

// Suspends the calling thread (on the platform clock).
void kv_sleep(int milliseconds);

// Shows the formatted text (cut to 1,023 units) captioned "Error Exit" with OK and Cancel. OK
// ends the process with exit code 22; Cancel returns 2.
int error_exit(const char16_t* format, ...);
// The same box from an argument list; true when the user chose Cancel. Never ends the process.
bool kvtxlib_vprint_error_exit(const char16_t* format, va_list arguments);

// Report a failed assertion through error_exit; the 8-bit texts are shown as they are.
int kv_assertfail(const char* expression, const char* file, int line);
int kv_assertfail_comments(const char* expression, const char* file, int line, const char* comment);

// Shows the text with the library's "error" caption and OK; returns the box's answer.
int dispaly_error(const char16_t* text);
// Shows the out-of-memory text and ends the process with exit code 1.
[[noreturn]] void dispaly_out_of_memory_and_exit();
// Shows the formatted text (cut to 511 units) captioned "Error Exit" with OK only.
int error_message(const char16_t* format, ...);

// The log keeps no file: these do nothing.
void log_print(const char16_t* format, ...);
void log_shift_print(const char16_t* format, ...);
void log_time_print(const char16_t* format, ...);
void log_keep_buffer();
void log_memory_usage();
// Nothing to commit; always -1.
int log_flush_buffer();

// Makes the system write the buffers of a file descriptor to disk: 0, or -1 with errno set.
int std_commit_file(int handle);

// Stores the log level, the (unused) flag and whether log_level_print echoes to standard output.
void log_level_set(int level, bool flag, bool echo);
// Logs an 8-bit printf-style message (cut to 517 bytes) at the level, with the local time, when
// the level is at or below the current one and the echo is on.
void log_level_print(int level, const char* format, ...);
// The lines log_level_print writes for a message at the given time of day.
std::string log_level_lines(int hour, int minute, int second, const char* message);

// Splits the text into lines in place (each line feed becomes a terminator) and returns a
// malloc'd array of the line starts; `count` gets the number of lines, `longest` the longest
// line's length. Null when the array cannot be allocated (count is set then).
char** line_no_length(int* count, int* longest, char* text);
char16_t** line_no_length(int* count, int* longest, char16_t* text);
