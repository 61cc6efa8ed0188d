// The print-data file association: handed to the tool set that stays
// installed, or removed when that set's viewer is missing (pxfv).
#pragma once

#include <string>
#include <string_view>

namespace install {

// The two tool sets whose uninstallers run the association tool.
enum class UninstalledToolSet {
  Px315 = 1,    // "-315uninst": this model's set is being removed
  Generic = 2,  // "-208uninst": the generic set is being removed
};

// The switch of the command line, compared exactly; nothing for any other
// text (an empty command line included).
bool ParseUninstallSwitch(std::string_view commandLine, UninstalledToolSet& out);

// The viewer program and its icon of the set that takes over.
struct ViewerPaths {
  std::string programPath;
  std::string iconPath;
};

// The Program Files folder; -1 (path left empty) when there is none.
int GetProgramFilesFolder(std::string& path);

// Fills `paths` for the set that takes over when `removed` goes; true when
// its viewer program exists (as a file or a folder).
bool SelectViewerPaths(UninstalledToolSet removed, ViewerPaths& paths);

// Creates the class `className` with its open command and icon and points
// `extension` at it; false at the first registry step that fails (what was
// written before it stays).
bool RegisterVlpAssociation(std::string_view className, std::string_view extension,
                            std::string_view programPath, std::string_view iconPath);

// True when the class's open command starts the viewer of one of the
// maker's two tool sets, i.e. the class is the one these sets register.
bool IsOwnVlpClass();

// Removes ".vlp" and "VLPFile" from the classes root, each only when it is
// the association the tool sets made: ".vlp" when it names "VLPFile" and
// that class is our own, "VLPFile" when it is our own. An association that
// another program has taken over stays as it is.
void RemoveOwnVlpAssociation();

// The whole tool: register the remaining set's viewer, or remove the
// association when that viewer is not installed.
void HandOverAssociation(UninstalledToolSet removed);

}  // namespace install
