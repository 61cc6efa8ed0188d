// The ".vlp" association in the classes root, handed over or removed.
#include "vlp_association.h"

#include <optional>

#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/machine/machine_facts.h"
#include "platform/registry/registry.h"
#include "platform/text/text_encoding.h"
#include "platform/files/windows_path.h"

namespace install {
namespace {

using platform::RegistryRoot;
using platform::RegistryStatus;
using platform::RegistryView;

// Moves the association to the viewer of the set that stays, or deletes it. HandOverAssociation
// has SelectViewerPaths build the other set's paths and test for its viewer, then either writes
// the class through RegisterVlpAssociation or calls RemoveOwnVlpAssociation, which deletes only
// after IsOwnVlpClass has recognised the stored open command. Reads, writes and deletions all use
// the classes root through kView, so each step sees what an earlier one wrote.
constexpr std::string_view kVlpClass = "VLPFile";
constexpr std::string_view kVlpExtension = ".vlp";

// The viewer and icon of each tool set, below the Program Files folder.
struct ToolSetFiles {
  // Both paths start with a backslash because they are appended directly to the Program Files
  // folder. IsOwnVlpClass also compares program as a tail, where the backslash makes the match
  // begin at a whole folder name.
  std::string_view program;
  std::string_view icon;
};
constexpr ToolSetFiles kGenericSet{"\\Quorvex\\PX-Tools\\PXQuick.exe", "\\Quorvex\\PX-Tools\\File_Viewer.ico"};
constexpr ToolSetFiles kPx315Set{"\\Quorvex\\PX-315 Tools\\PXQuick.exe", "\\Quorvex\\PX-315 Tools\\File_Viewer.ico"};

// The tool is a 32-bit program: it writes through the 32-bit view.
constexpr RegistryView kView = RegistryView::Bits32;

bool Ok(RegistryStatus status) { return status == RegistryStatus::Ok; }

std::string Join(std::string_view a, std::string_view b) {
  std::string key(a);
  key += '\\';
  key += b;
  return key;
}

bool SetDefaultText(const std::string& key, std::string_view ansiText) {
  return Ok(platform::SetRegistryText(RegistryRoot::ClassesRoot, key, "", platform::SystemAnsiToWide(ansiText), kView));
}

// A failed read gives nullopt, which stays distinct from a value that is present but empty.
std::optional<std::string> DefaultText(std::string_view key) {
  std::u16string text;
  if (!Ok(platform::QueryRegistryText(RegistryRoot::ClassesRoot, key, "", text, kView))) return std::nullopt;
  return platform::WideToSystemAnsi(text);
}

// The program an open command starts: the text inside its leading double
// quotes or, unquoted, the text up to the first ".exe" (a path with blanks,
// as the shell reads it), else its first word.
std::string_view CommandProgram(std::string_view command) {
  while (!command.empty() && command.front() == ' ') command.remove_prefix(1);
  if (!command.empty() && command.front() == '"') {
    command.remove_prefix(1);
    // Without a closing quote, find returns npos and substr takes all the remaining text.
    return command.substr(0, command.find('"'));
  }
  // For C:\Program Files\A\b.exe %1 this returns C:\Program Files\A\b.exe, where a cut at the
  // first blank would leave C:\Program. Text shorter than four characters skips the loop.
  for (std::size_t i = 0; i + 4 <= command.size(); ++i)
    if (platform::EqualsIgnoreCase(command.substr(i, 4), ".exe")) return command.substr(0, i + 4);
  return command.substr(0, command.find(' '));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view tail) {
  // The size test must come first: the unsigned subtraction would wrap for a text shorter than the
  // tail.
  return text.size() >= tail.size() && platform::EqualsIgnoreCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

bool ParseUninstallSwitch(std::string_view commandLine, UninstalledToolSet& out) {
  if (commandLine == "-315uninst") {
    out = UninstalledToolSet::Px315;
    return true;
  }
  if (commandLine == "-208uninst") {
    out = UninstalledToolSet::Generic;
    return true;
  }
  return false;
}

int GetProgramFilesFolder(std::string& path) {
  path = platform::KnownFolderPath(platform::KnownFolder::ProgramFiles);
  if (path.empty()) return -1;
  return 0;
}

bool SelectViewerPaths(UninstalledToolSet removed, ViewerPaths& paths) {
  std::string programFiles;
  // Without a Program Files folder, paths stays untouched and the false result sends
  // HandOverAssociation to the removal branch, just as a missing viewer does.
  if (GetProgramFilesFolder(programFiles) != 0) return false;
  // The set that is not being removed takes over.
  const ToolSetFiles& next = removed == UninstalledToolSet::Px315 ? kGenericSet : kPx315Set;
  paths.programPath = programFiles + std::string(next.program);
  paths.iconPath = programFiles + std::string(next.icon);
  return platform::FileExists(paths.programPath) || platform::FolderExists(paths.programPath);
}

bool RegisterVlpAssociation(std::string_view className, std::string_view extension,
                            std::string_view programPath, std::string_view iconPath) {
  const std::string classKey(className);
  const std::string shellKey = Join(classKey, "shell");
  const std::string openKey = Join(shellKey, "open");
  const std::string commandKey = Join(openKey, "command");
  const std::string iconKey = Join(classKey, "DefaultIcon");
  auto create = [](const std::string& key) {
    return Ok(platform::CreateRegistryKey(RegistryRoot::ClassesRoot, key, kView));
  };
  // The quotes keep a program path with blanks in one piece, and CommandProgram later reads the
  // path back from between them.
  const std::string command = "\"" + std::string(programPath) + "\" \"%1\"";
  // The && chain fixes the order as well as stopping at a failure: a parent key is created before
  // its child, and a key before its default text.
  return create(classKey) && create(std::string(extension)) && SetDefaultText(std::string(extension), className) &&
         create(shellKey) && create(openKey) && create(commandKey) && SetDefaultText(commandKey, command) &&
         create(iconKey) && SetDefaultText(iconKey, iconPath);
}

bool IsOwnVlpClass() {
  const auto command = DefaultText(Join(Join(Join(kVlpClass, "shell"), "open"), "command"));
  if (!command) return false;
  // program is a view into the string held by command, so command must outlive both comparisons.
  // Matching only the tail accepts the viewer under any Program Files location.
  const std::string_view program = CommandProgram(*command);
  return EndsWithIgnoreCase(program, kGenericSet.program) || EndsWithIgnoreCase(program, kPx315Set.program);
}

void RemoveOwnVlpAssociation() {
  if (!IsOwnVlpClass()) return;
  const auto extensionClass = DefaultText(kVlpExtension);
  // The class was judged before this first deletion because its open command is the evidence of
  // ownership. An extension that names another class is kept, while VLPFile itself is still
  // deleted below.
  if (extensionClass && platform::EqualsIgnoreCase(*extensionClass, kVlpClass))
    platform::DeleteRegistryKey(RegistryRoot::ClassesRoot, kVlpExtension, kView);
  platform::DeleteRegistryKey(RegistryRoot::ClassesRoot, kVlpClass, kView);
}

void HandOverAssociation(UninstalledToolSet removed) {
  ViewerPaths paths;
  if (SelectViewerPaths(removed, paths))
    (void)RegisterVlpAssociation(kVlpClass, kVlpExtension, paths.programPath, paths.iconPath);
  else
    RemoveOwnVlpAssociation();
}

}  // namespace install
