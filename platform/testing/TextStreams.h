#pragma once
// Streams from and to text, and whole files as text, for tests of readers and writers.

#include "platform/vcl/Streams.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// A memory stream holding the bytes of `text`, positioned at its start.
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
