// Test support for the hand-over.
#include "handover_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/files/system_root.h"

namespace companion::testing {

std::string HandOverFile(const std::string& name) {
  platform::CreateFolders(driver::kHandOverFolder);
  const std::string path = std::string(driver::kHandOverFolder) + "\\" + name;
  // Going through std::string leaves the terminator out of the size, so the file holds the same
  // bytes that Contents() is later compared with.
  const std::string data = kPrintData;
  platform::WriteWholeFile(path, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
  return path;
}

HandOverTexts Texts(const std::string& path) {
  return HandOverTexts{path,          "C:\\Art\\Shirt.png", "The viewer is missing.", "The copy failed.",
                       "The print file could not be deleted.", "The save dialog failed.",
                       "The name does not keep the 8.3 rule."};
}

driver::CompanionRequest HandOverRecord(int kind, const HandOverTexts& texts) {
  driver::CompanionRequest record{};
  record.kind = kind;
  std::string all;
  // No lengths are stored: only the order and the NUL after each text tell them apart, so this
  // list must keep the order in which Texts() fills the fields.
  for (const std::string* t : {&texts.spoolFilePath, &texts.documentName, &texts.textViewerMissing,
                               &texts.textCopyFailed, &texts.textDeleteFailed, &texts.textSaveDialogFailed,
                               &texts.textFileNameWarning})
    all += *t + '\0';
  // The record starts zeroed, so the bytes after the last text stay 0. Texts longer than the array
  // are cut, and the last one then has no terminator.
  std::memcpy(record.text, all.data(), std::min(all.size(), sizeof record.text));
  return record;
}

std::string Documents(const std::string& name) {
  const std::string folder = platform::KnownFolderPath(platform::KnownFolder::Documents);
  platform::CreateFolders(folder);
  return name.empty() ? folder : folder + "\\" + name;
}

std::string Contents(const std::string& path) {
  const auto bytes = platform::ReadWholeFile(path);
  // An unreadable file and an empty one look the same here; a test that must tell them apart asks
  // FileExists.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void SetViewerAnswer(const char* answerAndSaveFlag) { setenv("PX_FAKE_VIEWER_ANSWER", answerAndSaveFlag, 1); }

void ResetViewerNotes() {
  // The root is looked up at this call, so the test's root must be in place before it.
  // ViewerCalls() reads the same file name.
  setenv("PX_FAKE_VIEWER_LOG", (platform::SystemRoot() / "viewer-calls.txt").c_str(), 1);
  SetViewerAnswer("1 1");
}

std::vector<std::string> ViewerCalls() {
  std::vector<std::string> lines;
  // Before the first noted call there is no file; the stream then fails to open and the list stays
  // empty.
  std::ifstream in(platform::SystemRoot() / "viewer-calls.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace companion::testing
