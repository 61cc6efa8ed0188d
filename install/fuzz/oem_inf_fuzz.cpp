// libFuzzer target of the check of a stale set-up information copy: any
// bytes as an inf file. The scan is fed the bytes whole and one byte at a
// time, which must give the same answer, and the check of the bytes stored
// as a file (read in pieces) must give it too. Once per process, in a
// scratch system root, the clean-up of the inf folder removes our own copy
// and leaves another driver's file and a folder of a matching name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "oem_infs.h"
#include "platform/files/files.h"
#include "platform/files/windows_path.h"
#include "platform/testing/fuzz_scratch.h"

namespace {

constexpr char kInfFolder[] = "C:\\Windows\\inf";
constexpr char kInput[] = "C:\\Windows\\inf\\input.inf";
constexpr char kOwn[] = "C:\\Windows\\inf\\oem7.inf";
constexpr char kOther[] = "C:\\Windows\\inf\\oem8.inf";
constexpr char kLookAlikeFolder[] = "C:\\Windows\\inf\\oem9.inf";

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Store(const char* path, std::string_view text) {
  return platform::testing::WriteScratchFile(
      platform::HostPath(path), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool CheckCleanUp() {
  if (!platform::testing::UseScratchSystemRoot() || !platform::CreateFolders(kInfFolder)) return false;
  Check(!install::IsOwnOemInf(kOwn));  // missing
  Check(platform::CreateFolders(kLookAlikeFolder) && Store(kOwn, "; Set-up PX315.inf of the driver\r\n") &&
        Store(kOther, "; Set-up other.inf\r\n"));
  install::CleanOemInfs();
  Check(!platform::FileExists(kOwn) && platform::FileExists(kOther) && platform::FolderExists(kLookAlikeFolder));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool scratch = CheckCleanUp();
  const std::span<const std::uint8_t> bytes(data, size);
  install::InfMarkerScan whole;
  (void)whole.Feed(bytes);
  install::InfMarkerScan piecewise;
  for (std::size_t i = 0; i < size && piecewise.Feed(bytes.subspan(i, 1)); ++i) {
  }
  Check(whole.Matches() == piecewise.Matches());
  if (scratch && platform::testing::WriteScratchFile(platform::HostPath(kInput), bytes))
    Check(install::IsOwnOemInf(kInput) == whole.Matches());
  return 0;
}
