// The first failed write of a file since it was last taken, for a program
// that must tell its user why a job that wrote through other modules
// failed (a full disk, say), whichever thread wrote.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

struct WriteFailure {
  std::string path;       // as the writer named it (windows_path.h)
  std::error_code error;  // e.g. no_space_on_device
};

// Notes a write of `path` (or its flush, close or rename into place) that
// failed with the system error `error`, unless one is noted already.
// Allocates nothing; a long path is cut.
void NoteWriteFailure(std::string_view path, int error) noexcept;

// The failure noted first since the last call, and forgets it.
std::optional<WriteFailure> TakeWriteFailure();

}  // namespace platform
