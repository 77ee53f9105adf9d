#pragma once
// Opening a file that must be a regular one: a folder, FIFO or device in its place is refused at
// once, and a FIFO is never waited on.

#include <string>

#include <sys/stat.h>

namespace win {

// Opens `path` with the open(2) `flags` (O_CLOEXEC is added). Answers the descriptor, which blocks
// as a plain open's does, or -1 with errno set: EISDIR for a folder, EINVAL for any other file that
// is not a regular one. `info` gets the opened file's status.
[[nodiscard]] int open_regular_file(const std::string& path, int flags, struct stat& info);

}
