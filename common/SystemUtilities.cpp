/*
 * Small helpers over the Windows and VCL layers: number and text conversion, key state, error
 * texts, heap use, process rights, dialogs and shell calls, and integer comparison. Most work
 * alone; some are layers, as str_to_double_ex, which changes the separator and hands over to
 * str_to_double. Three things outlive a call: the string behind char_from_string, the remembered
 * answer of is_wow_64 and the flag set by win_beep.
 */
#include "common/SystemUtilities.h"

#include "common/FileUtilities.h"
#include "common/KvStr.h"
#include "common/WideFormat.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/ControlAtPoint.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/MemoryManager.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMouse.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/win/Desktop.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Modules.h"
#include "platform/win/Security.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Sound.h"
#include "platform/win/SystemMessages.h"

#include <cstdarg>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

// Owns the bytes that char_from_string and char_from_wchar hand out. The next call to either
// replaces them, so copy the text first and never use two results side by side.
AnsiString g_shared_copy;
bool g_beeped = false;
// Kept apart from the answer, so that a remembered false is not taken for a question not yet
// asked.
bool g_wow_64_known = false;
bool g_wow_64 = false;

template<typename Char>
std::basic_string<Char> dots_as_separator(const Char* text, Char separator)
{
    std::basic_string<Char> copy = text;
    for (Char& c : copy) {
        // A separator already in place stays, so with a comma set both 1.5 and 1,5 reach the
        // parser as 1,5.
        if (c == '.')
            c = separator;
    }
    return copy;
}

// The high bit of the SHORT from GetKeyState means the key is down, which makes the value
// negative; the low bit is only the toggle state.
bool key_down(int key) { return GetKeyState(key) < 0; }

}

const char* char_from_string(const UnicodeString& text)
{
    g_shared_copy = AnsiString(text);
    return g_shared_copy.c_str();
}

const char* char_from_wchar(const char16_t* text) { return char_from_string(UnicodeString(text)); }

bool str_to_double(const char* text, double* value)
{
    // Parsed into a local, so a failed conversion leaves *value as it was.
    double read = 0;
    if (value == nullptr || !TextToFloat(text, read))
        return false;
    *value = read;
    return true;
}

bool str_to_double(const char16_t* text, double* value)
{
    double read = 0;
    if (value == nullptr || !TextToFloat(text, read))
        return false;
    *value = read;
    return true;
}

double str_to_double_def(const KvStr& text, double fallback)
{
    double value = fallback;
    return str_to_double(text.c_str(), &value) ? value : fallback;
}

bool str_to_double_ex(const char* text, double* value)
{
    if (value == nullptr)
        return false;
    *value = 0;
    // By now *value is 0, and since str_to_double writes nothing on failure, 0 is also what
    // remains after unreadable text.
    if (text == nullptr)
        return false;
    char separator = static_cast<char>(FormatSettings.DecimalSeparator & 0xFF);
    return str_to_double(dots_as_separator(text, separator).c_str(), value);
}

bool str_to_double_ex(const char16_t* text, double* value)
{
    if (value == nullptr)
        return false;
    *value = 0;
    if (text == nullptr)
        return false;
    return str_to_double(dots_as_separator(text, FormatSettings.DecimalSeparator).c_str(), value);
}

UnicodeString& remove_chars(UnicodeString& text, char16_t first, char16_t second)
{
    std::u16string kept;
    for (char16_t c : text.str()) {
        // Pass the same character twice to remove just one.
        if (c != first && c != second)
            kept += c;
    }
    text = UnicodeString(std::move(kept));
    return text;
}

UnicodeString number_to_letters(int number)
{
    std::u16string letters;
    if (number <= 0)
        return {};
    int b = 0;
    do {
        // There is no zero digit, hence the - 1 in each round. For 28, b is 27 and gives B, and
        // number becomes 1; 27 is above 25, so a second round puts A in front: AB. For 26, b is
        // 25, which gives Z and ends the loop.
        b = number - 1;
        letters.insert(letters.begin(), static_cast<char16_t>(u'A' + b % 26));
        number = b / 26;
    } while (b > 25);
    return UnicodeString(std::move(letters));
}

UnicodeString string_printf(const char16_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Measuring uses up a va_list, so it gets a copy and the original is left for the formatting
    // pass.
    va_list measure;
    va_copy(measure, arguments);
    std::size_t length = wide_vformat_length(format, measure);
    va_end(measure);
    // The extra unit leaves room for a terminator; resize takes it off again.
    std::u16string text(length + 1, u'\0');
    wide_vformat(text.data(), text.size(), format, arguments);
    va_end(arguments);
    text.resize(length);
    return UnicodeString(std::move(text));
}

bool is_ctrl_pressed() { return key_down(VK_CONTROL); }
bool is_shift_pressed() { return key_down(VK_SHIFT); }
bool is_alt_pressed() { return key_down(VK_MENU); }

UnicodeString get_windows_error_message(int code, bool with_code)
{
    char16_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // the pointer, hence &text in place of a buffer. No arguments are passed, so inserts such as
    // %1 must be ignored.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return {};
    // Copied before the system's block is released, which has to be done with LocalFree.
    UnicodeString message(text, static_cast<int>(length));
    LocalFree(text);
    if (!with_code)
        return message;
    return IntToStr(code) + u": " + message;
}

UnicodeString get_last_error_message(bool with_code)
{
    // The error code belongs to the thread and later calls may overwrite it, so ask right after
    // the failing one.
    return get_windows_error_message(static_cast<int>(GetLastError()), with_code);
}

void show_win_last_error()
{
    UnicodeString text = get_last_error_message(false);
    MessageBoxW(nullptr, text.c_str(), u"WinError", MB_OK);
}

int total_memory_usage(const TMemoryManagerState& state)
{
    // Summed wide and saturated: a heap beyond 2 GiB must not read as a small or negative one.
    unsigned long long total = 0;
    // The cast comes before the multiplication, so the product itself is 64 bits wide.
    for (const TSmallBlockTypeState& block : state.SmallBlockTypeStates)
        total += static_cast<unsigned long long>(block.InternalBlockSize) * block.AllocatedBlockCount;
    total += state.TotalAllocatedMediumBlockSize;
    total += state.TotalAllocatedLargeBlockSize;
    constexpr auto kMost = static_cast<unsigned long long>(std::numeric_limits<int>::max());
    return total > kMost ? std::numeric_limits<int>::max() : static_cast<int>(total);
}

int get_total_memory_usage()
{
    auto state = std::make_unique<TMemoryManagerState>();
    GetMemoryManagerState(*state);
    return total_memory_usage(*state);
}

UnicodeString get_temporary_filename()
{
    char16_t name[MAX_PATH];
    if (!get_temporary_filename(name, u"tmp"))
        return {};
    return UnicodeString(name);
}

bool is_admin()
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    // Builds the SID of the local Administrators group from two parts, the built-in domain and the
    // alias within it; the six zeros are unused places.
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &administrators))
        return false;
    BOOL member = FALSE;
    // A null token means that of the calling thread. The group must be enabled in it, so an
    // administrator running without elevation under UAC gets false.
    if (!CheckTokenMembership(nullptr, administrators, &member))
        member = FALSE;
    FreeSid(administrators);
    return member != FALSE;
}

bool is_wow_64()
{
    if (g_wow_64_known)
        return g_wow_64;
    using IsWow64Process = BOOL (*)(HANDLE process, BOOL* wow64);
    // Looked up by name, so a system without the function does not keep the program from starting;
    // the answer is then false and is remembered.
    FARPROC found = GetProcAddress(GetModuleHandleW(u"kernel32"), "IsWow64Process");
    auto ask = reinterpret_cast<IsWow64Process>(reinterpret_cast<void (*)()>(found));
    BOOL answer = FALSE;
    // The process asks about itself; the pseudo handle of the current process is -1.
    if (ask != nullptr && !ask(reinterpret_cast<HANDLE>(std::intptr_t{-1}), &answer))
        answer = FALSE;
    g_wow_64 = answer != FALSE;
    g_wow_64_known = true;
    return g_wow_64;
}

UnicodeString get_open_file_name(const UnicodeString& extension)
{
    auto dialog = std::make_unique<TOpenDialog>(nullptr);
    // For the extension txt this gives "Plik TXT|*.txt", the shown name and the pattern parted by
    // a bar. Cancelling the dialog returns an empty string.
    dialog->SetFilter(UnicodeString(u"Plik ") + extension.UpperCase() + u"|*." + extension);
    if (!dialog->Execute())
        return {};
    return dialog->FileName();
}

void shell_execute_open(const UnicodeString& path, HWND owner)
{
    ShellExecuteW(owner, u"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void pass_mouse_wheel_message_to_control(const MSG& message, bool& handled)
{
    // The true lets disabled controls be found as well. With none under the cursor, handled keeps
    // the caller's value.
    TControl* control = FindDragTarget(Mouse->CursorPos(), true);
    if (control == nullptr)
        return;
    control->Perform(message.message, message.wParam, message.lParam);
    handled = true;
}

void clear_edit_without_on_change(TCustomEdit& edit)
{
    // The handler is taken out before SetText and put back after it, so the change goes unreported
    // and later edits are reported again.
    TNotifyEvent saved = std::move(edit.OnChange);
    edit.OnChange = nullptr;
    edit.SetText(UnicodeString());
    edit.OnChange = std::move(saved);
}

void win_beep()
{
    // Sounds once in the life of the process; later calls return at once.
    if (g_beeped)
        return;
    g_beeped = true;
    for (int i = 0; i < 100; ++i)
        MessageBeep(0xFFFFFFFF);
    // Beep returns when its tone has ended, so these three hold the calling thread for about 1.5
    // seconds.
    Beep(1000, 500);
    Beep(500, 500);
    Beep(1500, 500);
}

int cmp_int_int(const void* first, const void* second)
{
    // The casts select the int overload; without them this function would call itself.
    return cmp_int_int(static_cast<const int*>(first), static_cast<const int*>(second));
}

int cmp_int_int(const int* first, const int* second)
{
    return static_cast<int>(static_cast<std::uint32_t>(*first) - static_cast<std::uint32_t>(*second));
}
