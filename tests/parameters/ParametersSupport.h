#pragma once
// Helpers of the parameter tests: streams from and to text, and the golden files.

#include "platform/vcl/Streams.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

inline std::unique_ptr<TMemoryStream> stream_of(const std::string& text)
{
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    stream->SetPosition(0);
    return stream;
}

inline std::string text_of(TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

inline std::string file_text(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::filesystem::path golden_path(const std::string& name)
{
    return std::filesystem::path(BRENSO_TEST_DATA_DIR) / "parameters" / name;
}

inline std::string golden(const std::string& name) { return file_text(golden_path(name)); }

inline UnicodeString path_text(const std::filesystem::path& path) { return UnicodeString(path.u16string()); }
