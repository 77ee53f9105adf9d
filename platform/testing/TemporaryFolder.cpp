/*
 * Gives a test its own folder on disk and its own value of an environment variable, and undoes
 * both in the destructors. The environment belongs to the whole process, so nested changes to one
 * variable must end in reverse order.
 */
#include "platform/testing/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace test_support {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brenso-test-XXXXXX").string();
    // Replaces the X characters in place, so the pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TemporaryFolder::write(const std::string& relative, const std::string& content) const
{
    std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value) : m_name(std::move(name))
{
    if (const char* old = std::getenv(m_name.c_str())) {
        m_had_value = true;
        m_old_value = old;
    }
    setenv(m_name.c_str(), value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_had_value)
        setenv(m_name.c_str(), m_old_value.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

}
