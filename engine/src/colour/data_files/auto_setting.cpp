// ApplyAutoSetting and the reader of the AutoSetting record.
#include "auto_setting.h"

#include <cstring>
#include <limits>
#include <string>

#include "data_file_header.h"

namespace engine {
namespace {

float ReadLeFloat(const std::uint8_t* p) {
  const std::uint32_t bits = static_cast<std::uint32_t>(ReadLe32(p));
  // The bits are assembled as an integer first, so the result does not depend on the host's byte
  // order, and memcpy moves them into the float without breaking the aliasing rules.
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// (10 - index) x base / 10, truncated toward zero; computed wide so that no
// value of the file or the settings overflows. A result beyond int32 is
// saturated (the ink limiter refuses it as out of range).
std::int32_t ScaledInkLimit(std::int32_t base, std::int32_t volumeIndex) {
  // Index 0 keeps the base; base 255 at index 3 gives 7 x 255 / 10 = 178. An index above 10 turns
  // a positive base negative: base 200 at 12 gives -40, which CreateInkLimiter refuses.
  const std::int64_t value = (std::int64_t{10} - volumeIndex) * base / 10;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t ReadAutoSettingFile(std::string_view folder, AutoSettingRecord* out) {
  DataFileBody file;
  // Without a folder the path stays empty and Open answers with its not-opened code; the bare file
  // name would be looked up in the current directory instead.
  const std::string path = folder.empty() ? std::string() : std::string(folder) + std::string(kAutoSettingFileName);
  const std::int32_t opened =
      file.Open(path, {kAutoSettingSignature, kAutoSettingFileType, std::nullopt},
                {kAutoSettingNotOpened, kAutoSettingBadFile, kAutoSettingBadFile});
  if (opened < 0) return opened;
  // The whole record is 160 bytes: the header and 44 bytes behind it.
  if (!file.Take(sizeof(AutoSettingRecord) - kDataFileHeaderSize)) return kAutoSettingBadFile;
  // The record overlays the file from byte 0, and inkLimitBase at offset 108 still lies inside the
  // 116 header bytes. So the fields are read from the whole file, and the Take above serves only
  // as the length check.
  const std::uint8_t* bytes = file.whole().data();
  AutoSettingRecord record{};
  std::memcpy(record.fileSignature, bytes, sizeof record.fileSignature);
  record.fileType = ReadLe32(bytes + offsetof(AutoSettingRecord, fileType));
  record.inkLimitBase = ReadLe32(bytes + offsetof(AutoSettingRecord, inkLimitBase));
  record.inkLimitDouble = ReadLe32(bytes + offsetof(AutoSettingRecord, inkLimitDouble));
  record.blackFactorDouble = ReadLeFloat(bytes + offsetof(AutoSettingRecord, blackFactorDouble));
  // The ten factors lie at offsets 120, 124 .. 156, so the last one ends exactly at byte 160.
  for (int i = 0; i < 10; ++i)
    record.blackFactorByVolume[i] = ReadLeFloat(bytes + offsetof(AutoSettingRecord, blackFactorByVolume) + 4 * i);
  *out = record;
  return 0;
}

std::int32_t ApplyAutoSetting(ImgProcessSettings* settings) {
  if (!settings->autoDataFiles) return 0;
  const std::string folder = DataFolder();
  settings->halftoneType = 1;
  settings->lutBypass = 0;
  MakeImproveFileName(folder, settings->improvePath);
  MakeLutFileName(folder, *settings, settings->lutPath);
  MakeGrayFileName(folder, *settings, settings->grayPath);
  MakeCalibrationFileName(folder, *settings, settings->calibrationPath);

  AutoSettingRecord record{};
  // On failure the ink limit and black factor keep the values the caller had, since record is
  // copied out only after a complete read.
  if (const std::int32_t code = ReadAutoSettingFile(folder, &record); code < 0) return code;
  if (settings->printMode == 1) {
    settings->inkLimitPercent = record.inkLimitDouble;
    settings->blackFactor = record.blackFactorDouble;
    return 0;
  }
  // Outside print mode 1 the limit is scaled for whatever index is set, while the black factor
  // changes only for an index that has an entry in the table.
  settings->inkLimitPercent = ScaledInkLimit(record.inkLimitBase, settings->inkVolumeIndex);
  if (settings->inkVolumeIndex >= 0 && settings->inkVolumeIndex <= 9)
    settings->blackFactor = record.blackFactorByVolume[settings->inkVolumeIndex];
  return 0;
}

}  // namespace engine
