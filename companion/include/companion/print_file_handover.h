// The print-file hand-over: a print-data file a sender hands to the user is
// previewed in the viewer library, saved under a name the user picks, and
// deleted from the hand-over folder.
#pragma once

#include <filesystem>
#include <optional>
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

// The host path of `path` (a drive path or a host path) when it names a
// regular file directly in the hand-over folder, the only files the
// companion deletes; nothing for any other path. The file is deleted by
// this path, so a link put in its place meanwhile is removed itself and
// never followed.
std::optional<std::filesystem::path> HandedOverFile(std::string_view path);

}  // namespace companion
