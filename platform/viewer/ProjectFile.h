#pragma once
// The project file: a zip archive that refers to its model file and holds the plug-ins' named
// sub-files. The entry "model.txt" holds the model's path in UTF-8, relative to the project's
// folder; every other entry is a sub-file stored under its own name in UTF-8.

#include "platform/viewer/ActionResult.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace talmera {

// A sub-file kept as the archive stores it, never unpacked: its packed bytes, and what the
// archive declares of it, so that it is written back byte for byte.
struct PackedSubFile {
    std::string bytes;
    std::uint64_t size{0};  // unpacked, as declared
    std::uint32_t crc{0};
    int method{0};
    friend bool operator==(const PackedSubFile&, const PackedSubFile&) = default;
};

struct ProjectContents {
    // The model file, as an absolute path.
    std::string model_path;
    // Sub-file name (UTF-8) to its bytes.
    std::map<std::string, std::string> sub_files;
    // The sub-files that would unpack past kMaxUnpackedSubFile, by name.
    std::map<std::string, PackedSubFile> packed_sub_files{};
};

// The entry that refers to the model; no sub-file may take its name.
inline constexpr const char* kProjectModelEntry = "model.txt";
// The most a project's entries may hold together, so a crafted archive cannot make the host
// allocate without bound; a save that would exceed it fails rather than write a file that
// could not be opened again.
inline constexpr std::size_t kMaxProjectContent = std::size_t(512) << 20;
// The most one sub-file may unpack to. A larger one is kept packed, as stored: a plug-in that
// selects it is told its size and reads nothing, and a save writes it back unchanged. A plug-in
// cannot write one.
inline constexpr std::size_t kMaxUnpackedSubFile = std::size_t(64) << 20;
// A project file's name ends in this, in any letter case; it is how plug-ins tell a project.
inline constexpr const char* kProjectExtension = ".tlm";

// Reads a whole project file. A file that is no zip archive, is truncated or corrupt, names no
// model, or is not named as a project gives an error and leaves `contents` unchanged.
ActionResult read_project_file(const std::string& path, ProjectContents& contents);

// Writes the project to a temporary file in the target's folder and renames it over `path`, so
// a failed write leaves no partial file and an earlier project file as it was. The path must be
// named as a project.
ActionResult write_project_file(const std::string& path, const ProjectContents& contents);

// Whether a plug-in may store a sub-file under this name: a relative path of plain segments
// that no extracting tool could take outside its folder, and not the model entry.
bool is_valid_sub_file_name(const std::string& name);

// Whether the path ends in the project extension, in any letter case.
bool has_project_extension(const std::string& path);

}
