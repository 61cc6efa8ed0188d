// Files and folders through host paths.
#include "platform/files/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "file_creator.h"
#include "platform/files/atomic_output.h"
#include "platform/base/faults.h"
#include "platform/base/last_error.h"
#include "platform/files/windows_path.h"
#include "platform/files/write_failure.h"
#include "regular_file.h"

namespace platform {
namespace {

// Reads, writes, copies, moves and deletes whole files by paths that HostPath turns into host
// paths. Reads and appends go through a stream that closes itself, while whole writes go through
// AtomicOutput. Appending, moving and deleting also keep the creator records in step with the
// files: what a record needs is prepared before the file changes, and the record itself is touched
// only after that change succeeded. Most operations first ask FaultActive, which can make them
// fail on purpose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr Open(std::string_view path, const char* mode) {
  if (FaultActive(Fault::FileOpen, path)) return nullptr;
  return FilePtr(regular_file::OpenStream(HostPath(path), mode));
}

// Flushes before returning so that an error held back by buffering shows up here, where it can
// still be reported; the closer ignores the result of fclose.
bool WriteAll(std::FILE* f, std::string_view path, std::span<const std::uint8_t> bytes) {
  if (FaultActive(Fault::FileWrite, path)) return false;
  if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) || std::fflush(f) != 0) {
    NoteWriteFailure(path, errno);
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path, std::size_t maxBytes) {
  FilePtr f = Open(path, "rb");
  if (!f || FaultActive(Fault::FileRead, path)) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
    // The bytes kept never exceed maxBytes, so the subtraction can't wrap. With a limit of 100000,
    // a first chunk of 65536 leaves 34464, and a second chunk above that refuses the whole file.
    if (n > maxBytes - bytes.size()) return std::nullopt;
    bytes.insert(bytes.end(), chunk, chunk + n);
    // A short chunk means the end or an error, told apart below. A file of exactly 65536 bytes
    // takes a second read, which returns 0.
    if (n < sizeof chunk) break;
  }
  if (std::ferror(f.get())) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(std::string_view path, std::span<const std::uint8_t> bytes, std::error_code& error) {
  AtomicOutput out(path);
  const bool written = out.Write(bytes) && out.Commit();
  // Taken after both steps, so it reflects whichever of them ran last.
  error = out.error();
  return written;
}

bool WriteWholeFile(std::string_view path, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  return WriteWholeFile(path, bytes, error);
}

bool AppendToFile(std::string_view path, std::span<const std::uint8_t> bytes) {
  // Must be asked before the open, because "ab" creates a missing file and every file would then
  // seem to have existed.
  const bool existed = FileExists(path);
  FilePtr f = Open(path, "ab");
  if (!f) return false;
  if (!existed) file_creator::Record(HostPath(path));
  return WriteAll(f.get(), path, bytes);
}

bool CopyWholeFile(std::string_view from, std::string_view to) {
  const auto bytes = ReadWholeFile(from);
  if (!bytes) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  if (!WriteWholeFile(to, *bytes)) {
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

bool DeleteFile(std::string_view path) {
  if (FaultActive(Fault::FileDelete, path)) return false;
  std::error_code ec;
  const std::filesystem::path host = HostPath(path);
  // Made before the file goes: a deleted file is never reported otherwise.
  const auto record = file_creator::RecordPath(host);
  // remove returns false without an error when nothing was there, so deleting a missing file also
  // counts as failure.
  if (!std::filesystem::remove(host, ec) || ec) return false;
  if (record) ::unlink(record->c_str());
  return true;
}

// Moves by linking the file under its new name and then unlinking the old one. Hard links can't
// cross file systems, so such a move fails and leaves the source as it was.
bool MoveFile(std::string_view from, std::string_view to) {
  if (FaultActive(Fault::FileRename, from)) return false;
  const std::filesystem::path source = HostPath(from);
  const std::filesystem::path target = HostPath(to);
  // The record goes with the file (the mover counts as its creator); made
  // ready before the move, so that a moved file is never reported otherwise.
  std::optional<std::filesystem::path> sourceRecord;
  std::optional<file_creator::PendingRecord> targetRecord;
  // Only a file that has a record gets one at its target.
  if (file_creator::Lookup(source)) {
    sourceRecord = file_creator::RecordPath(source);
    targetRecord.emplace(target);
  }
  // A hard link fails when the target exists, so nothing is ever replaced.
  if (::link(source.c_str(), target.c_str()) != 0) return false;
  // If the old name can't be removed, the new one is taken back, so the file doesn't stay under
  // two names.
  if (::unlink(source.c_str()) != 0) {
    ::unlink(target.c_str());
    return false;
  }
  if (sourceRecord) ::unlink(sourceRecord->c_str());
  if (targetRecord) targetRecord->Write();
  return true;
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(HostPath(path), ec);
}

bool FolderExists(std::string_view path) {
  std::error_code ec;
  return std::filesystem::is_directory(HostPath(path), ec);
}

bool CreateFolders(std::string_view path) {
  if (FaultActive(Fault::CreateFolder, path)) return false;
  std::error_code ec;
  const std::filesystem::path host = HostPath(path);
  std::filesystem::create_directories(host, ec);
  // Judged by the folder being there, since create_directories returns false for one that already
  // existed.
  return !ec && std::filesystem::is_directory(host, ec);
}

std::optional<Identity> FileCreator(std::string_view path) { return file_creator::Lookup(HostPath(path)); }

}  // namespace platform
