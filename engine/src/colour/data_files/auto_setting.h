// Automatic choice of the data files and the AutoSetting record ("K315.vla"),
// which supplies the ink limit and the black factor.
#pragma once

#include <cstdint>
#include <string_view>

#include "data_folder.h"
#include "engine_codes/colour_codes.h"
#include "k315imgprcs2.h"

namespace engine {

inline constexpr std::string_view kAutoSettingFileName = "K315.vla";
inline constexpr std::int32_t kAutoSettingFileType = 5;

// Codes of the AutoSetting step.

// The whole AutoSetting file (160 bytes, little-endian), as read.
struct AutoSettingRecord {
  char fileSignature[32];
  std::int32_t fileType;
  std::uint8_t unread[72];
  std::int32_t inkLimitBase;       // percent, print modes other than 1, before ink-volume scaling
  std::int32_t inkLimitDouble;     // percent, print mode 1
  float blackFactorDouble;         // print mode 1
  float blackFactorByVolume[10];   // by inkVolumeIndex 0..9
};
static_assert(sizeof(AutoSettingRecord) == 160);
static_assert(offsetof(AutoSettingRecord, fileType) == 32);
static_assert(offsetof(AutoSettingRecord, inkLimitBase) == 108);
static_assert(offsetof(AutoSettingRecord, inkLimitDouble) == 112);
static_assert(offsetof(AutoSettingRecord, blackFactorDouble) == 116);
static_assert(offsetof(AutoSettingRecord, blackFactorByVolume) == 120);

// Reads folder + "K315.vla": 0, kAutoSettingBadFile or kAutoSettingNotOpened.
[[nodiscard]] std::int32_t ReadAutoSettingFile(std::string_view folder, AutoSettingRecord* out);

// With autoDataFiles set: chooses the four data files in the data folder, sets
// halftoneType 1 and lutBypass 0, then the ink limit and black factor from the
// AutoSetting file. 0, kAutoSettingBadFile or kAutoSettingNotOpened; the path,
// halftone and bypass writes stay when the file fails.
[[nodiscard]] std::int32_t ApplyAutoSetting(ImgProcessSettings* settings);

// File-name builders of the automatic choice (data_file_names.cpp). Each
// writes folder + name into its path field, or leaves the field empty when
// the whole path would not fit.
void MakeImproveFileName(std::string_view folder, char (&out)[kPathFieldSize]);
void MakeLutFileName(std::string_view folder, const ImgProcessSettings& settings, char (&out)[kPathFieldSize]);
void MakeGrayFileName(std::string_view folder, const ImgProcessSettings& settings, char (&out)[kPathFieldSize]);
void MakeCalibrationFileName(std::string_view folder, const ImgProcessSettings& settings,
                             char (&out)[kPathFieldSize]);

}  // namespace engine
