/*
 * Answers the printer calls from a list that current_list puts together anew for each question,
 * either by copying the test's list or by asking the hosting program and parsing its text. Nothing
 * is cached between calls except the address of the host's function. A handle from OpenPrinterW
 * holds just a name, which GetPrinterW looks up again, so handles see changes to the list.
 * ClosePrinter must end each opened handle, because it frees the record behind it.
 */
#include "platform/win/Spooler.h"

#include <dlfcn.h>

#include <cstring>
#include <optional>

namespace {

struct TestList {
    std::vector<win::SpoolerPrinter> printers;
    std::u16string default_name;
};

// Empty means that no test has set a list, which differs from a set list without printers: the
// latter still keeps the host from being asked.
std::optional<TestList>& test_list()
{
    static std::optional<TestList> list;
    return list;
}

using DesktopPrinters = const char16_t* (*)();

DesktopPrinters desktop_printers()
{
    // The lookup runs once, on the first call, and its result is kept even when it is null, so a
    // function that becomes available later is not noticed.
    static const auto function = reinterpret_cast<DesktopPrinters>(dlsym(RTLD_DEFAULT, "platform_desktop_printers"));
    return function;
}

DWORD number_of(const std::u16string& text)
{
    DWORD value = 0;
    for (char16_t c : text) {
        // Reading stops at the first character that is no digit: "12x" gives 12, and an empty text
        // or "x" gives 0.
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + DWORD(c - u'0');
    }
    return value;
}

// The hosting program's list, one printer a line of tab-separated fields.
TestList host_list()
{
    TestList list;
    DesktopPrinters ask = desktop_printers();
    const char16_t* text = ask != nullptr ? ask() : nullptr;
    if (text == nullptr)
        return list;
    std::u16string all = text;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(u'\n', start);
        if (end == std::u16string::npos)
            end = all.size();
        std::vector<std::u16string> fields;
        std::u16string line = all.substr(start, end - start);
        std::size_t from = 0;
        for (;;) {
            std::size_t tab = line.find(u'\t', from);
            // Each pass adds a field, even an empty one, so fields[0] exists for a blank line too.
            // The line "A<TAB><TAB>4" gives "A", "" and "4".
            fields.push_back(line.substr(from, tab == std::u16string::npos ? std::u16string::npos : tab - from));
            if (tab == std::u16string::npos)
                break;
            from = tab + 1;
        }
        if (!fields[0].empty()) {
            // Short lines are filled up with empty fields and surplus ones are dropped. A line
            // with nothing but "Office" thus becomes a printer with no port, attributes 0 and
            // status 0 that is not the default. If several lines are marked as default, the last
            // one wins.
            fields.resize(5);
            list.printers.push_back({fields[0], fields[1], u"", number_of(fields[2]), number_of(fields[3])});
            if (fields[4] == u"1")
                list.default_name = fields[0];
        }
        // Steps over the line break. For the last line end is all.size(), so start passes the size
        // and the loop ends.
        start = end + 1;
    }
    return list;
}

TestList current_list() { return test_list() ? *test_list() : host_list(); }

std::optional<win::SpoolerPrinter> find_printer(const std::u16string& name)
{
    // The loop's reference to the member keeps the whole temporary list alive until the loop is
    // done; the match is returned as a copy because the list goes away afterwards. Names must
    // match exactly, letter case included.
    for (const win::SpoolerPrinter& printer : current_list().printers) {
        if (printer.name == name)
            return printer;
    }
    return std::nullopt;
}

// What a printer handle points to. It keeps the name and not the printer's data, so a printer that
// leaves the list after opening makes GetPrinterW fail with ERROR_INVALID_PRINTER_NAME.
struct OpenPrinter {
    std::u16string name;
};

}

BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD size)
{
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string name = win::spooler_default_printer();
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Counts characters with the NUL: "Office" needs 7. The same number is stored in `size` on
    // success as well.
    DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // copy writes no terminator, hence the separate NUL after it.
    name.copy(buffer, name.size());
    buffer[name.size()] = u'\0';
    *size = needed;
    return TRUE;
}

BOOL OpenPrinterW(LPCWSTR printerName, HANDLE* printer, void*)
{
    if (printer == nullptr)
        return FALSE;
    *printer = nullptr;
    if (printerName == nullptr || !find_printer(printerName)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    *printer = new OpenPrinter{printerName};
    return TRUE;
}

BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed)
{
    if (printer == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (level != 2) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    std::optional<win::SpoolerPrinter> found = find_printer(static_cast<OpenPrinter*>(printer)->name);
    if (!found) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    const std::u16string* texts[] = {&found->name, &found->port, &found->driver};
    // The size is in bytes: the record, then each text with its NUL at two bytes a character. Name
    // "A", port "LPT1" and an empty driver add (2 + 5 + 1) * 2 = 16 bytes to the record.
    std::size_t size = sizeof(PRINTER_INFO_2W);
    for (const std::u16string* text : texts)
        size += (text->size() + 1) * sizeof(char16_t);
    // Stored before the buffer is checked, so a caller can ask with a null buffer first and then
    // call again with one of the right size.
    if (needed != nullptr)
        *needed = static_cast<DWORD>(size);
    if (buffer == nullptr || bufferSize < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    PRINTER_INFO_2W info{};
    // Must stay in the same order as `texts`, since the loop pairs the two arrays by index.
    // Members not filled here stay null or zero.
    LPWSTR* fields[] = {&info.pPrinterName, &info.pPortName, &info.pDriverName};
    // The texts lie right behind the record and its pointers lead into the caller's buffer, so
    // they are valid only while that buffer lives, and a bytewise copy of it still points to the
    // first one.
    auto* strings = reinterpret_cast<char16_t*>(buffer + sizeof(PRINTER_INFO_2W));
    for (std::size_t i = 0; i < 3; ++i) {
        *fields[i] = strings;
        texts[i]->copy(strings, texts[i]->size());
        strings[texts[i]->size()] = u'\0';
        strings += texts[i]->size() + 1;
    }
    info.Attributes = found->attributes;
    info.Status = found->status;
    std::memcpy(buffer, &info, sizeof info);
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer)
{
    if (printer == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The handle must come from OpenPrinterW and be closed once, as its record is gone after this.
    delete static_cast<OpenPrinter*>(printer);
    return TRUE;
}

namespace win {
std::vector<SpoolerPrinter> spooler_printers() { return current_list().printers; }
std::u16string spooler_default_printer() { return current_list().default_name; }
}

namespace win_testing {
void set_printers(std::vector<win::SpoolerPrinter> printers, std::u16string default_name)
{
    // Replaces the former list as a whole. The default's name is not checked against the printers,
    // so GetDefaultPrinterW can give a name that OpenPrinterW refuses.
    test_list() = TestList{std::move(printers), std::move(default_name)};
}
void clear_printers() { test_list().reset(); }
}
