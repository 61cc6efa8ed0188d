// An open file, read or written piece by piece.
//
// For files that stay open across calls (layer files read one row per line,
// temporary spool files, log chunks); whole-file reads and writes are in
// files.h. A file written for a user (print data, layer files, debug
// copies, saved files) is written through atomic_output.h instead, so that
// a failure never leaves a part of it under its name. Paths as in windows_path.h. Faults FileOpen, FileRead and
// FileWrite apply to the path the file was opened with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class FileHandle {
 public:
  enum class Mode {
    ReadExisting,   // open an existing file for reading
    CreateAlways,   // create or truncate, for writing
    AppendOrCreate, // open for appending, creating it when missing
    CreateReadWrite, // create or truncate, for writing and reading back
  };

  FileHandle() = default;
  // Opens `path`; is_open() tells whether it worked. Only a regular file
  // opens: a pipe, a socket, a device or a folder under the name is refused
  // at once, without waiting for a peer.
  FileHandle(std::string_view path, Mode mode);

  bool is_open() const { return file_ != nullptr; }
  // A read or a write of this file has failed (a short read at the end of
  // the file is no failure).
  bool failed() const { return failed_; }

  // Reads up to out.size() bytes; the number read (0 at the end or on error).
  std::size_t Read(std::span<std::uint8_t> out);
  // True once a read has met the end of the file (a read that returned 0
  // without it failed).
  bool AtEnd() const;
  // Writes the bytes; the number written (fewer on error).
  std::size_t Write(std::span<const std::uint8_t> bytes);
  bool Flush();
  // Size of the file in bytes, or -1.
  std::int64_t Size();
  bool Seek(std::int64_t offset);
  // Closes the file; false when the last buffered bytes could not be
  // written (or no file was open).
  bool Close();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
  bool failed_ = false;
};

}  // namespace platform
