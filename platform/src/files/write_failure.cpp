// The first failed write of a file, kept for the program to tell.
//
// Every module links its own copy of the platform, and a plug-in keeps its
// copy to itself. So that the program hears of a write that failed in a
// plug-in or its engine, the note lives in one place per process: the
// entries below, found by name in the process's global scope, where a
// program that exports its symbols (a plug-in host) puts its own first.
// Elsewhere each module keeps its own note.
#include "platform/files/write_failure.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace {

constexpr std::size_t kMaxPathChars = 1024;

struct Noted {
  std::mutex lock;
  int error = 0;  // 0: nothing noted
  std::size_t length = 0;
  std::array<char, kMaxPathChars> path{};
};

Noted& TheNoted() {
  static Noted noted;
  return noted;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void PxNoteWriteFailure(const char* path, std::size_t length,
                                                                int error) noexcept;
__attribute__((visibility("default"))) int PxTakeWriteFailure(char* path, std::size_t* length) noexcept;

void PxNoteWriteFailure(const char* path, std::size_t length, int error) noexcept {
  Noted& noted = TheNoted();
  const std::lock_guard<std::mutex> hold(noted.lock);
  if (noted.error != 0) return;
  noted.error = error;
  noted.length = std::min(length, noted.path.size());
  std::copy_n(path, noted.length, noted.path.data());
}

// The noted error (0: none) with its path copied into `path` (at most
// kMaxPathChars); forgets it.
int PxTakeWriteFailure(char* path, std::size_t* length) noexcept {
  Noted& noted = TheNoted();
  const std::lock_guard<std::mutex> hold(noted.lock);
  const int error = noted.error;
  *length = error != 0 ? noted.length : 0;
  std::copy_n(noted.path.data(), *length, path);
  noted.error = 0;
  return error;
}

}  // extern "C"

namespace platform {
namespace {

using NoteFn = void (*)(const char*, std::size_t, int) noexcept;
using TakeFn = int (*)(char*, std::size_t*) noexcept;

// The process's entry of that name, or this module's own.
template <typename Fn>
Fn ProcessEntry(const char* name, Fn own) {
  void* found = ::dlsym(RTLD_DEFAULT, name);
  return found ? reinterpret_cast<Fn>(found) : own;
}

}  // namespace

void NoteWriteFailure(std::string_view path, int error) noexcept {
  if (error == 0) return;
  static const NoteFn note = ProcessEntry<NoteFn>("PxNoteWriteFailure", &PxNoteWriteFailure);
  note(path.data(), path.size(), error);
}

std::optional<WriteFailure> TakeWriteFailure() {
  static const TakeFn take = ProcessEntry<TakeFn>("PxTakeWriteFailure", &PxTakeWriteFailure);
  std::array<char, kMaxPathChars> path{};
  std::size_t length = 0;
  const int error = take(path.data(), &length);
  if (error == 0) return std::nullopt;
  return WriteFailure{std::string(path.data(), length), {error, std::generic_category()}};
}

}  // namespace platform
