// Reading the white adjustment table "K315.vlw".
#include <charconv>
#include <string>
#include <vector>

#include "color_stage.h"
#include "data_folder.h"
#include "platform/files/files.h"
#include "white_adjust_table.h"

namespace engine {
namespace {

// Reads the white adjustment percentages from a small text file and ties the table built from them
// to the colour stage. The text goes through ParseWhiteAdjustText and ParseFields into a grid of
// percentages, which MakeWhiteAdjustTable turns into the look-up table. This happens when the
// adjustment is attached; the row callback then works from the finished table without reading the
// file again. A path, read or parse failure gives kWhiteAdjustNoFile and no table.
constexpr std::size_t kMaxLineCharacters = 99;
constexpr std::size_t kFields = 13;
// Nine columns serve eight lightness steps of 32, because interpolation reads column L / 32 and
// the next one: L = 255 needs columns 7 and 8.
constexpr std::size_t kLightnessLines = 9;
// The table is a dozen short lines; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Thirteen values 0..255 separated by commas; a trailing comma is allowed.
bool ParseFields(std::string_view line, std::array<std::uint8_t, kFields>& out) {
  line = Trim(line);
  // Just one trailing comma is dropped; a second leaves an empty last field, which is refused
  // below.
  if (!line.empty() && line.back() == ',') line.remove_suffix(1);
  std::size_t field = 0;
  while (true) {
    const std::size_t comma = line.find(',');
    const std::string_view text = Trim(line.substr(0, comma));
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 255) return false;
    // Tested before the write, so a fourteenth value cannot land past the end of the array.
    if (field == kFields) return false;
    out[field++] = static_cast<std::uint8_t>(value);
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return field == kFields;
}

}  // namespace

std::optional<WhiteAdjustPercents> ParseWhiteAdjustText(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size() && lines.size() < 1 + kLightnessLines) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // The carriage return goes first so that it does not count towards the 99 characters.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineCharacters) return std::nullopt;
    lines.push_back(line);
    pos = end + 1;
  }
  if (lines.size() < 1 + kLightnessLines) return std::nullopt;
  WhiteAdjustPercents t{};
  for (std::size_t i = 0; i < kLightnessLines; ++i) {
    std::array<std::uint8_t, kFields> fields{};
    if (!ParseFields(lines[1 + i], fields)) return std::nullopt;
    for (std::size_t k = 0; k < kFields; ++k) t[k][i] = fields[k];
    // Row 13 repeats row 1 to close the hue circle: HueValue at c = 345 has n = 11 and e = 15,
    // halfway between rows 12 and 13.
    t[13][i] = fields[1];
  }
  return t;
}

std::unique_ptr<WhiteAdjustTable> CreateWhiteAdjustTableFrom(std::string_view path, std::int32_t width,
                                                             std::int32_t start, std::int32_t highlightLevel,
                                                             std::int32_t& err) {
  const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path, kMaxFileBytes);
  std::optional<WhiteAdjustPercents> t;
  if (bytes) t = ParseWhiteAdjustText(*bytes);
  if (!t) {
    err = kWhiteAdjustNoFile;
    return nullptr;
  }
  err = 0;
  return MakeWhiteAdjustTable(*t, width, start, highlightLevel);
}

std::unique_ptr<WhiteAdjustTable> CreateWhiteAdjustTable(std::int32_t width, std::int32_t start,
                                                         std::int32_t highlightLevel, std::int32_t& err) {
  char path[kPathFieldSize];
  if (!MakeDataPath(DataFolder(), kWhiteAdjustFileName, path)) {
    err = kWhiteAdjustNoFile;
    return nullptr;
  }
  return CreateWhiteAdjustTableFrom(path, width, start, highlightLevel, err);
}

std::int32_t AttachWhiteAdjust(ColorStage& stage, const ImgProcessSettings& settings) {
  std::int32_t code = 0;
  std::shared_ptr<WhiteAdjustTable> table =
      CreateWhiteAdjustTable(stage.width, stage.start, settings.white.highlightLevel, code);
  if (!table) return code;
  // ConvertRepeatedRow runs the pixel kernel on this pointer directly, so it must be the same
  // table the callback holds.
  stage.whiteAdjustTable = table;
  stage.whiteAdjust = [table](const ColorRow& row) -> std::int32_t {
    if (!row.rgb || row.planes.count < 5 || row.rowLength < 0) return kWhiteAdjustBadLine;
    // A negative width becomes 0, as the cast would otherwise wrap to a huge byte count.
    const std::size_t rowBytes = static_cast<std::size_t>(row.width < 0 ? 0 : row.width) * 3;
    return AdjustWhiteLine(table.get(), std::span(row.rgb, rowBytes),
                           std::span(row.planes.plane[kPlaneW], static_cast<std::size_t>(row.rowLength)));
  };
  return 0;
}

}  // namespace engine
