// The data files the engine picks for itself, by the session's settings.
#include "auto_setting.h"

namespace engine {
namespace {

bool VolumeIndexValid(std::int32_t index) { return index >= 0 && index <= 9; }

}  // namespace

void MakeImproveFileName(std::string_view folder, char (&out)[kPathFieldSize]) {
  MakeDataPath(folder, "K315N.vlia", out);
}

void MakeLutFileName(std::string_view folder, const ImgProcessSettings& s, char (&out)[kPathFieldSize]) {
  std::string_view name;
  // White printing decides before the print mode and the volume index are looked at. Within it
  // only mode 2 selects the WCMYK table.
  if (s.white.whiteOn)
    name = s.white.whiteInkMode == 2 ? "K315N_WCMYK.vll" : "K315N_WCMY.vll";
  else if (s.printMode == 1 || VolumeIndexValid(s.inkVolumeIndex))
    name = "K315N_CO.vll";
  // Otherwise the field holds the folder alone, which no reader opens.
  MakeDataPath(folder, name, out);
}

void MakeGrayFileName(std::string_view folder, const ImgProcessSettings& s, char (&out)[kPathFieldSize]) {
  // This default remains only for volume index 0 outside print mode 1. Any other index, even one
  // outside 0..9, takes K315C_80.vlg, so unlike the look-up table name this one is never empty.
  std::string_view name = "K315CW_100.vlg";
  if (s.printMode == 1)
    name = "K315C_DP.vlg";
  else if (s.inkVolumeIndex != 0)
    name = "K315C_80.vlg";
  MakeDataPath(folder, name, out);
}

void MakeCalibrationFileName(std::string_view folder, const ImgProcessSettings& s,
                             char (&out)[kPathFieldSize]) {
  std::string_view name;
  // With white on, modes 1 and 3 share one file and every other value takes the other; the print
  // mode counts only with white off.
  if (s.white.whiteOn)
    name = (s.white.whiteInkMode == 1 || s.white.whiteInkMode == 3) ? "K315N_WCMY.vlc" : "K315N_WCMYK.vlc";
  else if (s.printMode == 1)
    name = "K315C_DP.vlc";
  else if (s.printMode == 2)
    name = "K315C_SPT.vlc";
  else
    name = "K315C_SP.vlc";
  MakeDataPath(folder, name, out);
}

}  // namespace engine
