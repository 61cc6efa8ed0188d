// Output files that appear whole or not at all.
//
// Every file the system writes for a user (print data written by the tools,
// layer files, the debug copies, saved files, logs written whole) goes
// through this helper, in every module: the bytes go to a temporary file in
// the target's own folder (an unnamed one where the file system allows it,
// else a hidden ".<name>.<random>.partial"), and only Commit gives it the
// target's name, replacing the file that was there in one step. A full
// disk, a refused job, an output dropped before its Commit or a process
// that dies on the way never leave a truncated file under the target's name
// and never destroy the file that was there.
//
//   platform::AtomicOutput out(path);          // a path as in windows_path.h
//   out.Write(header);
//   out.Write(rows);
//   if (!out.Commit()) Report(out.error());    // e.g. no_space_on_device
//
// A target outside the system root that exists as a device or a pipe (a
// host path such as "/dev/null" handed to a tool) is written directly;
// Commit then only writes out and closes. Inside the root such a target is
// refused (invalid_argument): the rename could only replace it.
//
// Writes are buffered; a failed write or open is kept (every later call
// fails too) and Commit then refuses. Durability::Sync also flushes the file
// and its folder to the disk before and after the rename, for state that
// must survive a power cut; user output does without (the default).
// Faults: FileOpen (subject: the path) fails the open, FileWrite fails the
// writes and the commit. The created file's creator is recorded as for
// WriteWholeFile (files.h), which is the one-call form of this helper.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

class AtomicOutput {
 public:
  enum class Durability { Flush, Sync };

  AtomicOutput() = default;
  // Opens the temporary file for `path`; is_open() tells whether it worked.
  explicit AtomicOutput(std::string_view path, Durability durability = Durability::Flush);
  ~AtomicOutput();  // throws away an output that was not committed
  AtomicOutput(AtomicOutput&& other) noexcept;
  AtomicOutput& operator=(AtomicOutput&& other) noexcept;
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // Open and nothing failed so far.
  bool is_open() const { return fd_ >= 0 && !error_; }
  // Appends the bytes; false when they or anything before failed.
  bool Write(std::span<const std::uint8_t> bytes);
  // Gives the file its name; false (and the target left as it was) when
  // anything failed. The output is closed either way. Memory that runs out
  // throws std::bad_alloc before the target is touched, never after: true
  // once the file has its name.
  bool Commit();
  // Throws the bytes away; the target is left as it was.
  void Abandon();
  // Why the open, a write or the commit failed (empty when nothing did).
  std::error_code error() const { return error_; }

 private:
  bool Flush();
  void Fail(std::error_code error);
  void Close();

  int fd_ = -1;
  bool unnamed_ = false;          // made with O_TMPFILE: no name until Commit
  bool direct_ = false;           // the target is a device or a pipe, written as it is
  std::filesystem::path target_;  // host path
  std::filesystem::path temp_;    // named temporary file (when not unnamed)
  std::string subject_;           // the path as the caller wrote it (faults)
  Durability durability_ = Durability::Flush;
  std::vector<std::uint8_t> buffer_;
  std::error_code error_;
};

}  // namespace platform
