// Where the spooler keeps its files, and the locked update of its state.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <span>
#include <string_view>

#include "spool_state.h"

namespace platform::spool {

// How long a writer waits for another's lock (spooler.h).
extern std::atomic<std::uint32_t> gLockTimeoutMs;

std::filesystem::path SpoolFolder();                          // <root>/spooler
std::filesystem::path JobsFolder();                           // <root>/spooler/jobs
std::filesystem::path PortFolder(std::string_view portName);  // <root>/spooler/ports/<name>

// Reads the state (the fresh machine's when there is no file). False with
// the last error set: ERROR_FILE_CORRUPT, or ERROR_WRITE_FAULT when the
// file cannot be read.
bool ReadState(SpoolState& out);

// Runs `change` on the state read under the writers' lock; when it answers
// ERROR_SUCCESS the state is written back (spooler.h tells how), otherwise
// nothing is written and its answer becomes the last error. ERROR_BUSY when
// another writer holds the lock beyond the time-out. A changed state that
// the reader would not take is not written either: ERROR_NOT_ENOUGH_QUOTA
// beyond kMaxStateBytes, else ERROR_INVALID_PARAMETER.
bool UpdateState(const std::function<std::uint32_t(SpoolState&)>& change);


// Writes `bytes` to a new file beside `target` and renames it over
// `target`: the target holds the old or the new bytes, never a part.
// Creates the target's folder when missing.
bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
// The same with `size` bytes read from `fd` at `offset`.
bool ReplaceFileFrom(const std::filesystem::path& target, int fd, std::uint64_t offset, std::uint64_t size);

// Reads a whole file of at most `limit` bytes; nothing on failure, with
// errno set (EFBIG when the file is larger).
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path, std::size_t limit);

// Writes all bytes to `fd`; false on the first error (errno kept).
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace platform::spool
