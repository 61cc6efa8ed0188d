// The print-file hand-over: a print-data file a sender hands to the user is
// previewed in the viewer library, saved under a name the user picks, and
// deleted from the hand-over folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "companion/request_record.h"

namespace companion {

struct HandOverSetup {
  std::string viewerFolder;  // the folder of the viewer library (the program's own)
};

// The whole hand-over of a kind-2 or kind-3 request with the viewer entry
// `entry`. A request without a usable file path shows "Vista Data Error"
// and touches no file.
void HandOverPrintFile(const HandOverTexts& texts, std::string_view entry, const HandOverSetup& setup);

// Where the file a hand-over names lies, as far as its deletion goes: only
// a file directly in the hand-over folder is deleted; any other stays, and
// the user is told, as of a deletion that failed, that it was not deleted.
enum class HandOverPlace {
  Outside,   // anywhere but directly in the hand-over folder
  Link,      // a link directly in the hand-over folder, never followed
  InFolder,  // directly in the hand-over folder, not a link
};
struct HandOverTarget {
  HandOverPlace place = HandOverPlace::Outside;
  std::filesystem::path file;  // the host path in the hand-over folder (Link, InFolder)
};

// The place of `path` (a drive path or a host path). The file is deleted by
// the path given back, so a link put in its place meanwhile is removed
// itself and never followed.
HandOverTarget LocateHandedOverFile(std::string_view path);

}  // namespace companion
