// The print-file hand-over: preview, save under a chosen name, delete.
#include "companion/print_file_handover.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "companion/companion_dialogs.h"
#include "companion/companion_texts.h"
#include "companion/print_file_name.h"
#include "companion/viewer_call.h"
#include "driver_common/companion_request.h"
#include "driver_common/debug_print.h"
#include "platform/files/current_folder.h"
#include "platform/machine/drive_type.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/machine/machine_facts.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "platform/files/windows_path.h"

namespace companion {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kProposedNameUnits = 252;
constexpr std::size_t kNameBufferUnits = 261;

std::u16string Wide(std::string_view ansi) { return platform::SystemAnsiToWide(ansi); }
std::string Utf8(std::u16string_view wide) { return platform::Utf16ToUtf8(wide).value_or(std::string()); }

void Show(std::string_view ansiText) { ShowMessageDialog(ui::Hwnd{}, Wide(ansiText)); }

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(platform::HostPath(a), platform::HostPath(b), ec);
}

// The name the save dialog proposes: the document's name without folder
// and extension, and ".vlp".
std::u16string ProposedName(std::string_view documentName) {
  const std::u16string document = Wide(documentName);
  const std::u16string_view name = FileNamePart(std::u16string_view(document));
  std::u16string out(name.substr(0, std::min(name.rfind(u'.'), name.size())));
  if (out.size() > kProposedNameUnits) out.resize(kProposedNameUnits);
  return out + u".vlp";
}

std::u16string InitialFolder() {
  const std::string current = platform::WindowsPathOf(platform::CurrentFolder());
  const std::string system = platform::KnownFolderPath(platform::KnownFolder::System);
  if (current.empty() || platform::EqualsIgnoreCase(current, system))
    return Wide(platform::KnownFolderPath(platform::KnownFolder::Documents));
  return platform::Utf8ToUtf16(current).value_or(std::u16string());
}

// Asks for a name and copies the handed-over file there, until a copy is
// made or the user gives up. True when the user saved onto the handed-over
// file itself, which must then stay.
bool SaveStep(const HandOverTexts& texts, const std::string& file) {
  std::u16string name = ProposedName(texts.documentName);
  const std::u16string initialFolder = InitialFolder();
  for (;;) {
    ui::FileDialogRequest request;
    request.filters = {{kPrintFileFilter, kPrintFilePattern}, {kAllFilesFilter, kAllFilesPattern}};
    request.fileName = name;
    request.fileNameCapacity = kNameBufferUnits;
    request.initialDir = initialFolder;
    request.defaultExt = kPrintFileExtension;
    request.flags = ui::OFN_EXPLORER | ui::OFN_ENABLEHOOK | ui::OFN_OVERWRITEPROMPT | ui::OFN_HIDEREADONLY;
    request.hook = &SaveDialogHook;
    if (!ui::GetSaveFileName(request)) {
      if (ui::CommDlgExtendedError() != 0) Show(texts.textSaveDialogFailed);
      return false;
    }
    name = NormalizeVlpExtension(request.fileName);
    if (CheckPrintFileName(platform::WideToSystemAnsi(name)) < 0 &&
        ShowFileNameWarning(Wide(texts.textFileNameWarning), FileNamePart(std::u16string_view(name))) != ui::IDOK)
      continue;
    const std::string target = Utf8(name);
    if (SameFile(file, target)) return true;
    if (platform::CopyWholeFile(file, target)) return false;
    Show(texts.textCopyFailed);
  }
}

// A handed-over file that is not deleted: the user hears so in the sender's
// words, the trace says why.
void TellNotDeleted(const HandOverTexts& texts, const char* why) {
  driver::DebugPrint("PXMSG: HandOver: %s not deleted: %s\n", texts.spoolFilePath.c_str(), why);
  Show(texts.textDeleteFailed);
}

// A companion started from a removable drive leaves it, so that the drive
// can be taken out.
void LeaveRemovableDrive() {
  if (platform::GetDriveType(platform::CurrentFolder()) == platform::DriveType::Removable)
    platform::SetCurrentFolder(platform::KnownFolderPath(platform::KnownFolder::Documents));
}

}  // namespace

HandOverTarget LocateHandedOverFile(std::string_view path) {
  std::error_code ec;
  const fs::path handOver = fs::weakly_canonical(platform::HostPath(driver::kHandOverFolder), ec);
  if (ec || handOver.empty()) return {};
  // A drive path is taken as the system takes it, links followed.
  const fs::path file = platform::HostPath(path);
  if (file.empty() || !file.has_filename()) return {};
  const fs::path parent = fs::weakly_canonical(file.parent_path(), ec);
  if (!ec && parent == handOver) {
    const fs::path inFolder = parent / file.filename();
    if (fs::is_symlink(fs::symlink_status(inFolder, ec))) return {HandOverPlace::Link, inFolder};
    return {HandOverPlace::InFolder, inFolder};
  }
  // Led out of the folder by its last name alone: that name is a link in
  // the hand-over folder.
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos) return {};
  const std::string_view name = path.substr(cut + 1);
  if (name.empty() || name == "." || name == "..") return {};
  const fs::path folder = fs::weakly_canonical(platform::HostPath(path.substr(0, cut)), ec);
  if (!ec && folder == handOver) return {HandOverPlace::Link, folder / std::string(name)};
  return {};
}

void HandOverPrintFile(const HandOverTexts& texts, std::string_view entry, const HandOverSetup& setup) {
  ViewerRequest request{};
  // The print file is named by data: a drive path of the system root.
  const std::string file = Utf8(Wide(texts.spoolFilePath));
  if (texts.spoolFilePath.empty() || texts.spoolFilePath.size() >= sizeof request.path ||
      !platform::IsDataPath(file)) {
    ShowMessageDialog(ui::Hwnd{}, kDataErrorText);
    return;
  }
  request.mode = 1;  // the preview of a file
  request.saveFlag = 1;
  texts.spoolFilePath.copy(request.path, sizeof request.path - 1);

  const ViewerCall call = CallViewer(setup.viewerFolder, entry, request);
  int answer = call.answer;
  if (call.outcome != ViewerOutcome::Ran || call.answer < 0) {
    // No preview: the user is told, and may still save the file.
    ShowMessageDialog(ui::GetForegroundWindow(), Wide(texts.textViewerMissing));
    answer = 1;
    request.saveFlag = 1;
  }
  bool keep = false;
  if (request.saveFlag == 1 && answer == 1) keep = SaveStep(texts, file);
  if (!keep) {
    // Only a file of the hand-over folder is deleted; any other stays, and
    // the user is told that it was not deleted.
    const HandOverTarget target = LocateHandedOverFile(file);
    switch (target.place) {
      case HandOverPlace::InFolder: {
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(target.file, ec)))
          TellNotDeleted(texts, "no regular file");
        else if (!platform::DeleteFile(target.file.string()))
          TellNotDeleted(texts, "the deletion failed");
        break;
      }
      case HandOverPlace::Outside:
        TellNotDeleted(texts, "not in the hand-over folder");
        break;
      case HandOverPlace::Link:
        TellNotDeleted(texts, "a link in the hand-over folder");
        break;
    }
  }
  LeaveRemovableDrive();
}

}  // namespace companion
