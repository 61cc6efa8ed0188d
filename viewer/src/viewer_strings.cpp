// The viewer's string table (English).
#include "viewer/viewer_strings.h"

#include <string_view>

namespace viewer {
namespace {

// Maps string ids to English display texts through a linear search of one constant table.
struct StringEntry {
  int id;
  std::string_view text;
};

constexpr StringEntry kEnglish[] = {
    {kStrOpenFileError,
     "Open File Error.\nRestart PC and try again.\nIf failed, Please contact your dealer or Quorvex Customer "
     "Service."},
    {kStrInternalError, "Internal Error.\nPlease contact your dealer or Quorvex Customer Service."},
    {kStrVlpDataError, "Vlp Data Error"},
    {kStrVlpFileEmpty, "Vlp File is empty."},
    {kStrUndefiled, "Undefiled"},
    {kStrLevel, "Level"},
    {kStrOff, "Off"},
    {kStrOn, "On"},
    {kStrColorWhite, "Color+White"},
    {kStrWhiteOnly, "White Only"},
};

}  // namespace

// Returns 0 on a hit and kStringMissing otherwise. On a miss `*out` keeps its old content, and a
// null `out` turns the call into a plain test of the id.
int LoadLangString(int id, std::string* out) {
  for (const StringEntry& entry : kEnglish) {
    if (entry.id != id) continue;
    if (out) out->assign(entry.text);
    return 0;
  }
  return kStringMissing;
}

// Drops the result code, so an id that is not in the table gives an empty string.
std::string LangString(int id) {
  std::string text;
  LoadLangString(id, &text);
  return text;
}

}  // namespace viewer
