// libFuzzer target of the file-version reader: any bytes as a module file,
// read as bytes and from a file of a scratch folder, which must agree; once
// per process, a missing file has no version.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/files/file_version.h"
#include "platform/files/files.h"
#include "platform/testing/fuzz_scratch.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Same(const std::optional<platform::FileVersion>& a, const std::optional<platform::FileVersion>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->major == b->major && a->minor == b->minor && a->build == b->build && a->revision == b->revision);
}

// The module file's path in the scratch folder; empty when there is none.
const std::string& ModulePath() {
  static const std::string path = [] {
    const std::string& scratch = platform::testing::FuzzScratchFolder();
    if (scratch.empty()) return std::string();
    Check(!platform::ReadFileVersion(scratch + "missing.so"));
    return scratch + "libK315Uni.so";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const auto version = platform::ParseFileVersion(file);
  const std::string& path = ModulePath();
  if (path.empty() || !platform::testing::WriteScratchFile(path, file)) return 0;
  Check(Same(platform::ReadFileVersion(path), version));
  return 0;
}
