// Removing stale copies of our set-up information file from the inf folder.
#include "oem_infs.h"

#include <array>
#include <string>

#include "install_names.h"
#include "platform/file_handle.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/known_folders.h"

namespace install {
namespace {

bool IsSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool IsOwnOemInf(std::string_view path) {
  platform::FileHandle file(path, platform::FileHandle::Mode::ReadExisting);
  if (!file.is_open()) return false;
  std::string word;      // the word being read
  std::string lastWord;  // the last complete word
  int words = 0;
  bool inWord = false;
  std::array<std::uint8_t, 4096> chunk{};
  for (;;) {
    const std::size_t n = file.Read(chunk);
    for (std::size_t i = 0; i < n && words < 3; ++i) {
      if (IsSpace(chunk[i])) {
        if (inWord) {
          lastWord = std::move(word);
          word.clear();
          ++words;
        }
        inWord = false;
      } else {
        if (word.size() == kMaxInfWordLength) return false;
        word += static_cast<char>(chunk[i]);
        inWord = true;
      }
    }
    if (words == 3 || n < chunk.size()) break;
  }
  if (inWord && words < 3) {
    lastWord = std::move(word);
    ++words;
  }
  return words > 0 && lastWord == kOwnInfMarker;
}

void CleanOemInfs() {
  const std::string windows = platform::KnownFolderPath(platform::KnownFolder::Windows);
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
