// Removing stale copies of our set-up information file from the inf folder.
#include "oem_infs.h"

#include <array>
#include <string>

#include "install_names.h"
#include "platform/files/file_handle.h"
#include "platform/files/files.h"
#include "platform/files/folder_listing.h"
#include "platform/files/known_folders.h"

namespace install {
namespace {

// Recognises the driver's own information files among the system's oem*.inf copies and deletes
// them. CleanOemInfs lists the candidates, and IsOwnOemInf feeds each one in chunks to an
// InfMarkerScan, which keeps its state between chunks so that a word may straddle two of them. The
// scan stops at the third word, so usually only the start of a file is read.
bool IsSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool InfMarkerScan::Feed(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t c : bytes) {
    if (tooLong_ || words_ == 3) return false;
    if (IsSpace(c)) {
      // Only a blank that ends a word counts it, so runs of blanks and leading blanks add nothing.
      if (!word_.empty()) {
        lastWord_ = std::move(word_);
        word_.clear();
        ++words_;
      }
    } else if (word_.size() == kMaxInfWordLength) {
      // A word of exactly 207 bytes still fits; the 208th byte settles the answer as no match.
      tooLong_ = true;
    } else {
      word_ += static_cast<char>(c);
    }
  }
  return !tooLong_ && words_ < 3;
}

bool InfMarkerScan::Matches() const {
  if (tooLong_) return false;
  // A last word the file ends in counts when fewer than three came before.
  const std::string& last = (words_ < 3 && !word_.empty()) ? word_ : lastWord_;
  return last == kOwnInfMarker;
}

bool IsOwnOemInf(std::string_view path) {
  platform::FileHandle file(path, platform::FileHandle::Mode::ReadExisting);
  if (!file.is_open()) return false;
  InfMarkerScan scan;
  std::array<std::uint8_t, 4096> chunk{};
  for (;;) {
    const std::size_t n = file.Read(chunk);
    // A read shorter than the chunk is taken as the end of the file; an empty file gives 0 bytes
    // and no match.
    if (!scan.Feed(std::span(chunk).first(n)) || n < chunk.size()) break;
  }
  return scan.Matches();
}

void CleanOemInfs() {
  const std::string windows = platform::KnownFolderPath(platform::KnownFolder::Windows);
  // Without this check the path would become "\inf" on the current drive.
  if (windows.empty()) return;
  const std::string infFolder = windows + "\\inf";
  const auto entries = platform::ListFolder(infFolder, "oem*.inf");
  if (!entries) return;
  for (const platform::FolderEntry& entry : *entries) {
    if (entry.isFolder) continue;
    const std::string path = infFolder + "\\" + entry.name;
    if (IsOwnOemInf(path)) (void)platform::DeleteFile(path);
  }
}

}  // namespace install
