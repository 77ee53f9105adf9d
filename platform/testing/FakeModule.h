#pragma once
// A module handle that answers a chosen path, so a plug-in can be constructed as if it lay anywhere.

#include "platform/win/WinTypes.h"

#include <string>

namespace test_support {

class FakeModule {
public:
    explicit FakeModule(const std::u16string& path);
    ~FakeModule();
    FakeModule(const FakeModule&) = delete;
    FakeModule& operator=(const FakeModule&) = delete;

    HMODULE handle() const { return reinterpret_cast<HMODULE>(const_cast<char*>(&m_tag)); }

private:
    char m_tag{0};
};

}
