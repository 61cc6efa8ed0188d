// The companion's reading of a request record: the message of kind 1 and
// the seven texts of a print-file hand-over, each bounded by the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "driver_common/companion_request.h"

namespace companion {

// The record of a request file's bytes: its first record's worth (a longer
// file is read for its first 2024 bytes), a shorter one leaving zeros
// behind. Nothing for a file too short to hold the record's kind.
std::optional<driver::CompanionRequest> RecordFromBytes(std::span<const std::uint8_t> bytes);

// The message of a kind-1 record: its ANSI bytes up to the first NUL or the
// record's end.
std::string MessageText(const driver::CompanionRequest& record);

// The texts of a kind-2 or kind-3 record, in the system ANSI code page.
struct HandOverTexts {
  std::string spoolFilePath;         // the print-data file handed over
  std::string documentName;          // its file-name part proposes the saved file's name
  std::string textViewerMissing;     // the viewer library cannot be used
  std::string textCopyFailed;        // the copy to the chosen name failed
  std::string textDeleteFailed;      // the handed-over file cannot be deleted
  std::string textSaveDialogFailed;  // the save dialog failed
  std::string textFileNameWarning;   // the chosen name breaks the print-file name rule
};
inline constexpr std::size_t kHandOverTextCount = 7;

// Splits the NUL-separated texts of `text`; a text the record ends in ends
// at the record's end, and texts the record has no room for are empty.
HandOverTexts SplitHandOverTexts(const driver::CompanionRequest& record);

}  // namespace companion
