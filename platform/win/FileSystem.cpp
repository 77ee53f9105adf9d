/*
 * Supplies temporary folder and file names and UUIDs through the platform's calls, on top of POSIX
 * files and the standard random sources. Text is built as UTF-16 strings and reaches the caller's
 * buffers through one helper that writes all of it or nothing. UUID text is allocated here instead
 * and has to be handed back to RpcStringFreeW.
 */
#include "platform/win/FileSystem.h"

#include "platform/win/CodePages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

std::mt19937& generator()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// The size counts the terminating zero, so a text of 5 characters needs 6. When it does not fit,
// the buffer is left untouched.
bool copy_out(const std::u16string& text, LPWSTR buffer, DWORD size)
{
    if (buffer == nullptr || text.size() >= size)
        return false;
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
    return true;
}

}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    if (path.back() != '/')
        path += '/';
    std::u16string wide = win::utf8_to_utf16(path);
    // On success the result leaves out the terminating zero, on failure it is the size needed with
    // it: for "/tmp/" a buffer of 6 gives 5, a buffer of 5 gives 6.
    if (!copy_out(wide, buffer, bufferLength))
        return static_cast<DWORD>(wide.size() + 1);
    return static_cast<DWORD>(wide.size());
}

UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName)
{
    if (pathName == nullptr || tempFileName == nullptr)
        return 0;
    std::u16string folder = pathName;
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    std::u16string prefix = prefixString != nullptr ? std::u16string(prefixString).substr(0, 3) : std::u16string();

    // Folder "/tmp", prefix "abcd" and number 0x1A2B make "/tmp/abc1A2B.TMP"; only the low 16 bits
    // of the number enter the name.
    auto name_for = [&](UINT number) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
        return folder + prefix + win::utf8_to_utf16(hex) + u".TMP";
    };

    // A number given by the caller only forms the name: no file is created and none is looked for.
    if (unique != 0)
        return copy_out(name_for(unique), tempFileName, MAX_PATH) ? unique : 0;

    // Starts at 1 because a result of 0 means failure.
    std::uniform_int_distribution<UINT> numbers(1, 0xFFFF);
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        UINT number = numbers(generator());
        std::u16string name = name_for(number);
        // O_EXCL makes the check and the claim one step. The empty file stays behind to hold the
        // name for the caller.
        int fd = ::open(win::utf16_to_utf8(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            // A name too long for the caller's buffer would leave a file nobody knows of, so it is
            // removed again.
            if (!copy_out(name, tempFileName, MAX_PATH)) {
                ::unlink(win::utf16_to_utf8(name).c_str());
                return 0;
            }
            return number;
        }
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}

RPC_STATUS UuidCreate(UUID* uuid)
{
    if (uuid == nullptr)
        return RPC_S_UUID_LOCAL_ONLY;
    std::uint8_t bytes[16];
    std::random_device device;
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(device());
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
    // Joined with the highest byte first, so 12 34 56 78 prints as "12345678" on any machine, and
    // the version digit leads the third group.
    uuid->Data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
    uuid->Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    uuid->Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(uuid->Data4, bytes + 8, 8);
    return RPC_S_OK;
}

RPC_STATUS UuidToStringW(const UUID* uuid, char16_t** text)
{
    if (uuid == nullptr || text == nullptr)
        return RPC_S_UUID_LOCAL_ONLY;
    // 32 hex digits, 4 hyphens and the terminating zero.
    char buffer[37];
    std::snprintf(buffer, sizeof buffer, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", uuid->Data1, uuid->Data2,
                  uuid->Data3, uuid->Data4[0], uuid->Data4[1], uuid->Data4[2], uuid->Data4[3], uuid->Data4[4],
                  uuid->Data4[5], uuid->Data4[6], uuid->Data4[7]);
    *text = new char16_t[37];
    for (int i = 0; i < 37; ++i)
        (*text)[i] = static_cast<char16_t>(buffer[i]);
    return RPC_S_OK;
}

RPC_STATUS RpcStringFreeW(char16_t** text)
{
    // Clearing the caller's pointer makes a second call harmless, since deleting null does
    // nothing.
    if (text != nullptr) {
        delete[] *text;
        *text = nullptr;
    }
    return RPC_S_OK;
}
