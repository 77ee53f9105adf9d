#pragma once
// The registry of the current user, kept as one file in the user's config folder (the roaming
// application data folder, $XDG_CONFIG_HOME): "Talmera/registry.reg", in the text form of
// registry exports (a value name quoted, its '\' and '"' escaped by a backslash). Keys hold binary
// values; a key or value name that a line cannot hold (a line break, text that is not whole
// UTF-16) is refused. The file is read at each opening of a key and
// rewritten whole at each change, through a temporary file and a rename. Only HKEY_CURRENT_USER
// is kept. A file that is not such an export reads as an empty registry and is never
// overwritten: keys cannot be made and values cannot be written while it is there.

#include "platform/vcl/SysUtils.h"

#include <map>
#include <string>
#include <vector>

struct HKEY__;
typedef HKEY__* HKEY;
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class TRegistry {
public:
    TRegistry() = default;
    ~TRegistry() { CloseKey(); }
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return m_root; }
    void SetRootKey(HKEY root) { m_root = root; }

    // Opens the key below the root ('\' separates its parts); creates it when `canCreate`. False when
    // it does not exist and may not be made, or the root is not the current user's.
    bool OpenKey(const UnicodeString& key, bool canCreate);
    void CloseKey();
    bool KeyExists(const UnicodeString& key);
    bool ValueExists(const UnicodeString& name) const;
    // The value's size in bytes, or -1 when there is none.
    int GetDataSize(const UnicodeString& name) const;
    // Raises ERegistryException when no key is open or the file cannot be written.
    void WriteBinaryData(const UnicodeString& name, const void* buffer, int size);
    // Copies the value and answers its size; raises ERegistryException when there is no such
    // value or it does not fit `size` bytes.
    int ReadBinaryData(const UnicodeString& name, void* buffer, int size);
    bool DeleteValue(const UnicodeString& name);

private:
    using Values = std::map<std::u16string, std::vector<unsigned char>>;

    HKEY m_root{HKEY_CURRENT_USER};
    bool m_open{false};
    std::u16string m_key;
    Values m_values;
};
