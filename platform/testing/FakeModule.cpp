/*
 * Sets a path for a module handle made from a member's address, and passes null for it on
 * destruction.
 */
#include "platform/testing/FakeModule.h"

#include "platform/win/Modules.h"

namespace test_support {

FakeModule::FakeModule(const std::u16string& path) { win_testing::set_module_path(handle(), path.c_str()); }

FakeModule::~FakeModule() { win_testing::set_module_path(handle(), nullptr); }

}
