#pragma once
// The project file: a zip archive that refers to its model file and holds the plug-ins' named
// sub-files. The entry "model.txt" holds the model's path in UTF-8, relative to the project's
// folder; every other entry is a sub-file stored under its own name in UTF-8.

#include "platform/viewer/ActionResult.h"

#include <cstddef>
#include <map>
#include <string>

namespace talmera {

struct ProjectContents {
    // The model file, as an absolute path.
    std::string model_path;
    // Sub-file name (UTF-8) to its bytes.
    std::map<std::string, std::string> sub_files;
};

// The entry that refers to the model; no sub-file may take its name.
inline constexpr const char* kProjectModelEntry = "model.txt";
// A project names no sub-file larger than this: a crafted archive cannot make the host allocate more.
inline constexpr std::size_t kMaxSubFileSize = std::size_t(512) << 20;

// Reads a whole project file. A file that is no zip archive, is truncated or corrupt, or names no
// model gives an error and leaves `contents` unchanged.
ActionResult read_project_file(const std::string& path, ProjectContents& contents);

// Writes the project to a temporary file in the target's folder and renames it over `path`, so
// a failed write leaves no partial file and an earlier project file as it was.
ActionResult write_project_file(const std::string& path, const ProjectContents& contents);

// Whether a plug-in may store a sub-file under this name: a relative path of plain segments
// that no extracting tool could take outside its folder, and not the model entry.
bool is_valid_sub_file_name(const std::string& name);

}
