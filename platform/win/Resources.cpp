/*
 * Keeps the resources of all modules in one process-wide table keyed by module, name and type.
 * FindResourceW hands out a pointer to the stored block, LoadResource passes it on unchanged and
 * LockResource points into its bytes, so nothing is copied. Those pointers end when the resource
 * is replaced or remove_module_resources drops its module.
 */
#include "platform/win/Resources.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <tuple>

struct HRSRC__ {
    std::vector<BYTE> bytes;
};

namespace {

std::u16string resource_key(LPCWSTR name)
{
    auto value = reinterpret_cast<std::uintptr_t>(name);
    // A value below 0x10000 is a number carried in the pointer and must not be dereferenced: 10
    // becomes "#10", the same key that the text "#10" gives.
    if (value < 0x10000) {
        std::string digits = "#" + std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }
    std::u16string key(name);
    // Only a to z are folded, so other letters must match exactly. Adding and finding both pass
    // through here, which keeps their keys alike.
    for (char16_t& c : key)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return key;
}

using Key = std::tuple<HMODULE, std::u16string, std::u16string>;

std::map<Key, std::unique_ptr<HRSRC__>>& resources()
{
    static std::map<Key, std::unique_ptr<HRSRC__>> table;
    return table;
}

}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    if (name != nullptr && type != nullptr) {
        auto found = resources().find(Key{module, resource_key(name), resource_key(type)});
        if (found != resources().end())
            return found->second.get();
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return resource; }

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource != nullptr ? static_cast<DWORD>(resource->bytes.size()) : 0;
}

LPVOID LockResource(HGLOBAL data)
{
    return data != nullptr ? static_cast<HRSRC>(data)->bytes.data() : nullptr;
}

namespace win {

void add_module_resource(HMODULE module, LPCWSTR name, LPCWSTR type, std::vector<BYTE> bytes)
{
    resources()[Key{module, resource_key(name), resource_key(type)}] = std::make_unique<HRSRC__>(HRSRC__{std::move(bytes)});
}

void remove_module_resources(HMODULE module)
{
    std::erase_if(resources(), [&](const auto& entry) { return std::get<0>(entry.first) == module; });
}

HMODULE module_of(const void* address)
{
    // dlopen(nullptr) answers the same handle every time, as GetModuleHandleW(nullptr) does.
    void* program = dlopen(nullptr, RTLD_LAZY);
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return reinterpret_cast<HMODULE>(program);
    // RTLD_NOLOAD makes this a lookup: it answers a handle only for a module already loaded and
    // never brings one in.
    void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        return reinterpret_cast<HMODULE>(program);
    // The module stays loaded while the address is in it, so the extra reference is not kept.
    dlclose(handle);
    return reinterpret_cast<HMODULE>(handle);
}

}
