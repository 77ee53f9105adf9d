#pragma once
// Helpers of the parameter tests: streams from and to text, and the golden files.

#include "platform/testing/TextStreams.h"

#include <filesystem>
#include <string>

inline std::filesystem::path golden_path(const std::string& name)
{
    return std::filesystem::path(BRENSO_TEST_DATA_DIR) / "parameters" / name;
}

inline std::string golden(const std::string& name) { return file_text(golden_path(name)); }

inline UnicodeString path_text(const std::filesystem::path& path) { return UnicodeString(path.u16string()); }
