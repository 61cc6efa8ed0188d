// The settings panel's texts: ink use, copies, the media colour.
#include <cctype>
#include <cstdio>

#include "platform/ui/ui_types.h"
#include "viewer/viewer_dialog.h"
#include "viewer/viewer_strings.h"

namespace viewer {

namespace ui = platform::ui;

std::string InkUseText(std::uint32_t dots, bool doubled) {
  if (dots == 0) return "0.00 cc";
  // Dots of 45 picolitres; the factor is single precision, as the printer's
  // own estimate has it. The count is doubled without wrapping.
  const std::uint64_t printed = static_cast<std::uint64_t>(dots) * (doubled ? 2u : 1u);
  const float picolitresToCc = 0.000000001f;
  const double cc = static_cast<double>(static_cast<float>(printed) * picolitresToCc * 45.0f) + 0.03;
  char text[32];
  std::snprintf(text, sizeof text, "%4.2f cc", cc);
  return text;
}

MediaColor MediaColorOf(std::string_view mediaColorText) {
  std::string lower(mediaColorText);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Row {
    std::string_view text;
    MediaColor media;
  };
  static constexpr Row kMedia[] = {
      {"pink", {kStrPink, ui::Rgb(255, 200, 255)}},
      {"yellow", {kStrYellow, ui::Rgb(255, 255, 100)}},
      {"blue", {kStrBlue, ui::Rgb(180, 222, 255)}},
      {"gray", {kStrGray, ui::Rgb(160, 160, 160)}},
  };
  for (const Row& row : kMedia)
    if (row.text == lower) return row.media;
  return {kStrWhite, ui::Rgb(255, 255, 255)};
}

}  // namespace viewer
