// Opening files that must be regular files: a pipe, a socket, a device or a
// folder under a file's name is refused at once instead of waiting for a
// peer that never comes.
#pragma once

#include <cstdio>
#include <filesystem>

namespace platform::regular_file {

// open(2) of `host` with `flags` (O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC,
// ...), kept only when what was opened is a regular file: the open itself
// does not wait (O_NONBLOCK, cleared afterwards) and the check is made on
// the open file, so no race can swap a pipe in between. -1 with errno set
// when it fails; EINVAL for something that is not a regular file.
int Open(const std::filesystem::path& host, int flags);

// The same as a stream of fopen's `mode` ("rb", "wb", "ab", "w+b"), whose
// flags it must match; null with errno set.
std::FILE* OpenStream(const std::filesystem::path& host, const char* mode);

}  // namespace platform::regular_file
