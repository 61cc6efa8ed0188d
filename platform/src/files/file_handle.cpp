// An open file, read or written piece by piece.
#include "platform/files/file_handle.h"

#include <cerrno>

#include "file_creator.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/files/windows_path.h"
#include "platform/files/write_failure.h"
#include "regular_file.h"

namespace platform {

// Keeps one stdio stream open for reading and writing in pieces. The constructor turns the mode
// into fopen's letters and, where it makes or overwrites the file, records the calling thread's
// identity. Whether an append creates the file is asked before the open, since the open itself
// makes it. After a failed open the stream stays null, and the other methods answer 0, false or
// -1.
FileHandle::FileHandle(std::string_view path, Mode mode) : path_(path) {
  if (FaultActive(Fault::FileOpen, path)) return;
  const char* how = mode == Mode::ReadExisting      ? "rb"
                    : mode == Mode::CreateAlways    ? "wb"
                    : mode == Mode::CreateReadWrite ? "w+b"
                                                    : "ab";
  const bool created = mode == Mode::CreateAlways || mode == Mode::CreateReadWrite ||
                       (mode == Mode::AppendOrCreate && !FileExists(path));
  const std::filesystem::path host = HostPath(path);
  file_.reset(regular_file::OpenStream(host, how));
  if (file_ && created) file_creator::Record(host);
}

std::size_t FileHandle::Read(std::span<std::uint8_t> out) {
  if (!file_ || out.empty()) return 0;
  if (FaultActive(Fault::FileRead, path_)) {
    failed_ = true;
    return 0;
  }
  const std::size_t n = std::fread(out.data(), 1, out.size(), file_.get());
  // A short count alone may just be the end of the file; the stream's error flag tells the two
  // apart.
  if (n < out.size() && std::ferror(file_.get())) failed_ = true;
  return n;
}

bool FileHandle::AtEnd() const { return file_ && std::feof(file_.get()) != 0; }

std::size_t FileHandle::Write(std::span<const std::uint8_t> bytes) {
  if (!file_ || bytes.empty()) return 0;
  if (FaultActive(Fault::FileWrite, path_)) {
    failed_ = true;
    return 0;
  }
  const std::size_t n = std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
  // A buffered write whose flush failed may still count every byte as
  // written: the stream's error flag tells.
  if (n < bytes.size() || std::ferror(file_.get())) {
    failed_ = true;
    NoteWriteFailure(path_, errno);
    // If 100 of 100 bytes were counted but the error flag is set, 0 is returned, so the caller
    // can't take the full count for success.
    return n < bytes.size() ? n : 0;
  }
  return n;
}

bool FileHandle::Close() {
  if (!file_) return false;
  // Ownership is given up first because fclose ends the stream even when it fails; a second Close
  // then finds none and returns false.
  if (std::fclose(file_.release()) == 0) return true;
  NoteWriteFailure(path_, errno);
  return false;
}

bool FileHandle::Flush() {
  if (!file_) return false;
  if (std::fflush(file_.get()) == 0) return true;
  NoteWriteFailure(path_, errno);
  return false;
}

// Measures by seeking to the end and back, so the caller's position is kept; -1 when there is no
// stream or a step fails.
std::int64_t FileHandle::Size() {
  if (!file_) return -1;
  const long here = std::ftell(file_.get());
  if (here < 0 || std::fseek(file_.get(), 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file_.get());
  std::fseek(file_.get(), here, SEEK_SET);
  return size;
}

bool FileHandle::Seek(std::int64_t offset) {
  return file_ && std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) == 0;
}

}  // namespace platform
