// Display texts of the viewer by string identifier.
//
// Every text the viewer shows goes through LoadLangString, keyed by the
// identifiers of the viewer's string table; the texts are English until the
// table carries the other languages.
#pragma once

#include <string>

namespace viewer {

// String identifiers of the texts the parser and its messages use.
enum ViewerStringId : int {
  kStrOpenFileError = 528,
  kStrInternalError = 529,
  kStrVlpDataError = 532,
  kStrVlpFileEmpty = 533,
  kStrUndefiled = 536,
  kStrLevel = 539,
  kStrOff = 540,
  kStrOn = 541,
  kStrColorWhite = 557,
  kStrWhiteOnly = 558,
};

// Result of LoadLangString when the identifier has no text.
inline constexpr int kStringMissing = -100;

// Copies the text of `id` into `out`: 0, or kStringMissing with `out`
// unchanged.
int LoadLangString(int id, std::string* out);

// The text of `id`, or an empty string when it has none.
std::string LangString(int id);

}  // namespace viewer
