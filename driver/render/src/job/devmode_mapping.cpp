// The private DEVMODE mapped into the engine's blocks.
#include "job/devmode_mapping.h"

#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "driver_common/ansi_field.h"
#include "driver_common/platen_table.h"
#include "platform/files/windows_path.h"
#include "platform/modules/module_location.h"

namespace render {
namespace {

// The name serves two purposes: it is passed to the platen lookup, and its length is cut from the
// module's path to get the folder.
constexpr const char* kModuleName = "K315Uni.dll";

struct MaskRow {
  std::int32_t level, curveLevel, whiteAmount;
};
// Levels 0 and 3 carry the same values (20 and 400), which agrees with ApplyDevmodeToPdev turning
// a level of 0 into 3.
constexpr MaskRow kMaskTable[] = {{0, 20, 400}, {1, 0, 200}, {2, 10, 300}, {3, 20, 400}, {4, 30, 400}, {5, 40, 400}};

struct ResolutionRow {
  std::uint32_t callbackId;
  std::int32_t x, y;  // indexes: 0 = 600, 1 = 450, 2 = 300, 3 = 1200 dpi
};
// Identifier 101 has indexes 0 and 1, so 600 dpi across x and 450 along y; 106 has 3 and 2, so
// 1200 by 300.
constexpr ResolutionRow kResolutionCallbacks[] = {{100, 0, 0}, {101, 0, 1}, {102, 2, 2}, {103, 1, 1},
                                                  {104, 0, 2}, {105, 3, 0}, {106, 3, 2}, {107, 3, 1}};

template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  // The bound comes first because a full field may have no NUL. The view points into the field,
  // which must outlive it.
  std::size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return {field, length};
}

// Colour matching on: a stored 0 ("never set") means step 5, 41 means 0.
std::int32_t DecodeStep(std::int32_t stored) {
  if (stored == 0) return 5;
  if (stored == 41) return 0;
  return stored;
}

// A path field of the engineering block into a field of the engine's
// block. A path that is no drive path of the system root (a field without
// its NUL included) goes on as a path that every mapping refuses, so that
// the engine fails as on a file it cannot open.
template <std::size_t N, std::size_t M>
void CopyPath(char (&to)[N], const char (&from)[M]) {
  static_assert(N >= M && N > platform::kRefusedPath.size());
  const std::string_view path(from, strnlen(from, M));
  // An empty path is copied as empty, not refused, so that DefaultPath can still fill the field
  // later.
  const std::string_view copied = path.empty() || platform::IsDataPath(path) ? path : platform::kRefusedPath;
  std::memset(to, 0, N);
  std::memcpy(to, copied.data(), copied.size());
}

// Folder + name into an empty path field, when it fits.
template <std::size_t N>
void DefaultPath(char (&field)[N], const std::string& folder, std::string_view name) {
  // The test with >= keeps one byte for the NUL: in a field of 64, a total of 63 characters fits,
  // while 64 leaves the field empty. A field that already has text is not changed.
  if (field[0] != 0 || folder.size() + name.size() >= N) return;
  std::memcpy(field, folder.data(), folder.size());
  std::memcpy(field + folder.size(), name.data(), name.size());
  field[folder.size() + name.size()] = 0;
}

// This runs after the ordinary mapping, so an active override replaces values that
// ApplyDevmodeToPdev has just set.
void ApplyEngineering(OemPdev& pdev, driver::PrivateDevmode& p) {
  ImgProcessSettings& s = pdev.settings;
  ImgProcessJob& j = pdev.job;
  const driver::EngineeringBlock& e = p.engineering;
  // A block of another size is not read any further than this; like a disabled one it only turns
  // the automatic data files on.
  if (e.size != driver::kEngineeringBlockSize || e.enabled == 0) {
    s.autoDataFiles = 1;
    return;
  }
  // Without the override nothing is written, and autoDataFiles keeps the value already in the
  // state.
  if (e.overrideOn == 0) return;
  s.halftoneType = e.halftoneType;
  s.autoDataFiles = 0;
  s.separationMode = e.separationMode;
  s.cmykInputCalibrate = e.cmykInputCalibrate;
  s.lutBypass = e.lutBypass;
  CopyPath(s.lutPath, e.lutPath);
  CopyPath(s.improvePath, e.improvePath);
  CopyPath(s.grayPath, e.grayPath);
  CopyPath(s.calibrationPath, e.calibrationPath);
  CopyPath(s.layerMaskPath, e.layerMaskPath);
  s.customFeeds = e.customFeeds;
  // The length is that of the destination, so the block's table must be at least as large. With
  // custom feeds off the old table stays.
  if (e.customFeeds != 0) std::memcpy(s.feedTable, e.feedTable, sizeof s.feedTable);
  s.blackFactor = e.blackFactor;
  // A limit of 0 counts as not given and keeps the present one, 180 on a new device.
  if (e.inkLimitPercent != 0) s.inkLimitPercent = e.inkLimitPercent;
  j.bidiShift = e.bidiShift;
  j.compressionThreshold = e.compressionThreshold;
  j.headMoveMode = e.headMoveMode;
  j.compression = e.compression;
  j.dotCountDump = e.dotCountDump;
  // Mode 5 forces the bypass whatever the block's own lutBypass says, so this must come after that
  // field is copied.
  if (e.separationMode == 5) s.lutBypass = 1;
  j.debugCopy = e.debugCopy;
  j.doublePrintVariant = e.doublePrintVariant;
  j.settingsFlag = e.settingsFlag;
  j.rowCountVariant = e.rowCountVariant;
  // The assignment replaces the whole white block, including the choke widths and ink mode set
  // before. The mask level and the values derived from it are then taken from the DEVMODE again,
  // so the block's own do not survive, except where the level matches no table row.
  s.white = e.white;
  s.white.maskLevel = p.maskLevel;
  SetMaskParams(s.white, p);
  j.spareFlagA = e.spareFlagA;
  j.spareFlagB = e.spareFlagB;
  s.keyColorOn = e.keyColorOn;
  // Red lies in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412. The masks keep
  // a larger value from spilling into the next colour.
  s.keyColorRgb = static_cast<std::uint32_t>(e.keyRed & 0xFF) | static_cast<std::uint32_t>(e.keyGreen & 0xFF) << 8 |
                  static_cast<std::uint32_t>(e.keyBlue & 0xFF) << 16;
  s.keyColorRadius = e.keyColorRadius;
}

}  // namespace

// Level 2 gives curve level 10 and amount 300. A level outside 0 to 5 matches no row and leaves
// both values as they were, while the highlight level is set in any case.
void SetMaskParams(WhiteSettings& white, const driver::PrivateDevmode& devmode) {
  for (const MaskRow& row : kMaskTable) {
    if (row.level == devmode.maskLevel) {
      white.whiteCurveLevel = row.curveLevel;
      white.whiteAmount = row.whiteAmount;
    }
  }
  white.highlightLevel = devmode.highlight;
}

// The order matters: plain fields first, then the white settings, then the engineering override,
// and last the platen, whose result is returned. The DEVMODE is changed too: when white is in use,
// a mask level of 0 is written back as 3.
std::int32_t ApplyDevmodeToPdev(OemPdev& pdev, driver::PrivateDevmode& p) {
  ImgProcessSettings& s = pdev.settings;
  ImgProcessJob& j = pdev.job;
  s.improveLevel = p.contrast;
  s.inkVolumeIndex = p.inkVolume;
  s.chromaLevel = p.saturation;
  s.printMode = j.printMode = p.printMode;
  j.uniDirectional = p.uniDirectional;
  // The mode is reset on each call because only the branches below and the override set it;
  // otherwise a value from an earlier DEVMODE would remain.
  s.separationMode = 0;
  j.multiPass = p.multiPass;
  // With colour matching off the stored steps go on undecoded, so 0 and 41 stay 0 and 41.
  if (p.colorMatchingOff == 0) {
    s.improveLevel = DecodeStep(s.improveLevel);
    s.chromaLevel = DecodeStep(s.chromaLevel);
  }
  driver::StoreAnsiField(FieldText(p.jobComment), std::span<char>(j.jobComment));

  if (p.colorOnly == 0) {
    WhiteSettings& w = s.white;
    w.whiteMultiLevel = 0;
    w.whiteOn = 1;
    SetMaskParams(w, p);
    w.chokeWidthX = w.chokeWidthY = p.chokeWidth;
    w.chokeWithColor = 1;
    s.keyColorRgb = p.transparentRgb;
    s.keyColorOn = p.transparentOn;
    s.keyColorRadius = p.tolerance;
    if (p.maskLevel == 0) p.maskLevel = 3;
    w.maskLevel = p.maskLevel;
    if (p.whiteOnly) {
      w.whiteInkMode = 3;
      s.separationMode = 2;
      // White-only printing cancels the choke widths assigned just above.
      w.chokeWidthX = w.chokeWidthY = 0;
    } else if (p.noBlackInk) {
      w.whiteInkMode = 1;
      s.separationMode = 2;
    } else {
      w.whiteInkMode = 2;
      s.separationMode = 3;
    }
    // A job with white drops the ink volume and print mode taken from the DEVMODE at the start; an
    // active override does not bring them back.
    s.inkVolumeIndex = 0;
    s.printMode = j.printMode = 0;
  }
  ApplyEngineering(pdev, p);
  return driver::SelectPlatenEntry(j, pdev.platenId, kModuleName);
}

void SetColorTablePaths(ImgProcessSettings& settings) {
  // Automatic data files need no paths, so the fields stay as they are.
  if (settings.autoDataFiles) return;
  const auto module = platform::LoadedModulePath(kModuleName);
  // The module's path less its name leaves the folder with its separator.
  const std::string_view name(kModuleName);
  // The length test also guards the subtraction below, which is unsigned and would wrap for a path
  // shorter than the name.
  if (!module || module->size() < name.size()) return;
  const std::string folder = module->substr(0, module->size() - name.size());
  // DefaultPath writes only into empty fields, so a path from the engineering block takes
  // precedence.
  DefaultPath(settings.calibrationPath, folder, "K315C_SP.vlc");
  DefaultPath(settings.grayPath, folder, "K315CW_100.vlg");
  DefaultPath(settings.lutPath, folder, "K315WCMYK_100.vll");
}

// Both fields must be 0: turning colour matching off or printing white only is each enough for
// false.
bool UsesSecondGeneration(const driver::PrivateDevmode& devmode) {
  return devmode.colorMatchingOff == 0 && devmode.whiteOnly == 0;
}

// The indexes are written only on a match; for an unknown identifier the caller's values stay
// unchanged.
bool ResolutionOfCallback(std::uint32_t callbackId, std::int32_t& x, std::int32_t& y) {
  for (const ResolutionRow& row : kResolutionCallbacks) {
    if (row.callbackId == callbackId) {
      x = row.x;
      y = row.y;
      return true;
    }
  }
  return false;
}

}  // namespace render
