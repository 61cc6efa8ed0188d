// The platen table's reader: count line, field split, entries and selection.
#include "driver_common/platen_table.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/files/files.h"
#include "platform/modules/module_location.h"

namespace driver {
namespace {

// Reads a text table of platens and copies the one with a given identifier into a job.
// SelectPlatenEntry loads the file and has ParsePlatenTable read the count, reserve room, split
// the lines into fields and convert them. The fields are views into the file's bytes, which must
// outlive the conversion. Entries and identifiers are parallel vectors: an identifier's index is
// also its entry's.
bool IsTableSpace(char c) { return c == '\n' || c == '\r' || c == '\t' || c == ' '; }

std::size_t SkipTableSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && IsTableSpace(text[at])) ++at;
  return at;
}

// A decimal integer as the table's numbers read: white space, a sign, digits
// up to the first other character (none: 0); saturated to 32 bits.
std::int32_t DecimalValue(std::string_view s) {
  std::size_t at = 0;
  while (at < s.size() && (IsTableSpace(s[at]) || s[at] == '\v' || s[at] == '\f')) ++at;
  bool negative = false;
  // The sign is stepped over whether plus or minus; only a minus sets the flag.
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) negative = s[at++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  // Capping at 2147483648 after each digit keeps the next multiplication well inside 64 bits,
  // however long the number is.
  for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at) value = std::min(value * 10 + (s[at] - '0'), kLimit);
  // The cap is one above the largest positive value, so -99999999999 becomes -2147483648, while
  // 99999999999 becomes 2147483647 below.
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadPlatenTable(std::string_view shippedModuleName) {
  const auto modulePath = platform::LoadedModulePath(shippedModuleName);
  // The size check keeps the subtraction below from wrapping around.
  if (!modulePath || modulePath->size() < shippedModuleName.size()) return std::nullopt;
  // The name is cut off by length, not by searching for a separator: "K315Uni.dll" takes 11
  // characters off the path and leaves the folder with its separator.
  const std::string path = modulePath->substr(0, modulePath->size() - shippedModuleName.size()) + kPlatenTableFile;
  return platform::ReadWholeFile(path, kMaxPlatenTableBytes);
}

std::int32_t ReadPlatenCount(std::size_t& position, std::string_view text) {
  std::size_t at = text.find('\n', position);
  if (at == std::string_view::npos) return 0;
  at = SkipTableSpace(text, at + 1);
  constexpr std::string_view kCountTag = "Num:";
  if (text.substr(at, kCountTag.size()) != kCountTag) return 0;
  at += kCountTag.size();
  const std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) return 0;
  // Set only on success; the failing returns above leave the caller's position alone.
  position = end + 1;
  // A carriage return before the line feed does no harm, as the number ends at the first other
  // character: " 12\r" reads as 12.
  return DecimalValue(text.substr(at, end - at));
}

std::optional<PlatenTable> AllocPlatenTable(std::int32_t count) {
  // A negative count would become a huge size in the casts below.
  if (count < 0) return std::nullopt;
  try {
    PlatenTable table;
    // Only capacity is reserved; both vectors stay empty until FillPlatenEntries appends to them.
    table.entries.reserve(static_cast<std::size_t>(count));
    table.ids.reserve(static_cast<std::size_t>(count));
    return table;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool SplitPlatenFields(std::string_view text, std::size_t position, std::int32_t count,
                       std::vector<std::string_view>& fields) {
  const std::size_t wanted = kPlatenFieldsPerEntry * static_cast<std::size_t>(std::max(count, 0));
  fields.clear();
  fields.reserve(wanted);
  std::size_t start = position, commas = 0;
  // Ends as soon as the wanted fields are there, 12 for a count of 2, so later lines are never
  // examined.
  for (std::size_t at = position; at < text.size() && fields.size() < wanted;) {
    const char c = text[at];
    if (c == ',') {
      // A sixth comma makes a line of seven fields.
      if (commas == kPlatenFieldsPerEntry - 1) return false;
      fields.push_back(text.substr(start, at - start));
      ++commas;
      start = ++at;
    } else if (c == '\n') {
      if (commas != kPlatenFieldsPerEntry - 1) return false;
      // The sixth field has no comma behind it, so the line feed closes it; a carriage return
      // stays in the view and ends the number later.
      fields.push_back(text.substr(start, at - start));
      commas = 0;
      // Also passes blank lines and indentation, so the next identifier starts at its first
      // visible character.
      start = at = SkipTableSpace(text, at + 1);
    } else {
      ++at;
    }
  }
  // Too few lines, or a last line without its line feed, leave the fields short and fail here.
  return fields.size() == wanted;
}

bool FillPlatenEntries(std::span<const std::string_view> fields, PlatenTable& table) {
  for (std::size_t first = 0; first + kPlatenFieldsPerEntry <= fields.size(); first += kPlatenFieldsPerEntry) {
    const std::string_view name = fields[first + 1];
    if (name.size() > kMaxPlatenNameBytes) return false;
    // Zeroing the entry first gives the name its NUL and its zero tail, as at most 31 of 36 bytes
    // are copied.
    PlatenEntry entry{};
    std::memcpy(entry.name, name.data(), name.size());
    entry.width = DecimalValue(fields[first + 2]);
    entry.height = DecimalValue(fields[first + 3]);
    entry.offsetX = DecimalValue(fields[first + 4]);
    entry.offsetY = DecimalValue(fields[first + 5]);
    // Both vectors grow together, which keeps their indexes matched.
    table.ids.push_back(DecimalValue(fields[first]));
    table.entries.push_back(entry);
  }
  return true;
}

std::int32_t ParsePlatenTable(std::span<const std::uint8_t> file, PlatenTable& table) {
  const std::string_view text = AsText(file);
  std::size_t position = 0;
  const std::int32_t count = ReadPlatenCount(position, text);
  position = SkipTableSpace(text, position);
  // Also catches the 0 that ReadPlatenCount returns for a missing or malformed count line.
  if (count < 1 || count > kMaxPlatenCount) return kPlatenTableUnusable;
  auto room = AllocPlatenTable(count);
  if (!room) return kPlatenTableNoMemory;
  try {
    std::vector<std::string_view> fields;
    if (!SplitPlatenFields(text, position, count, fields) || !FillPlatenEntries(fields, *room))
      return kPlatenTableUnusable;
  } catch (const std::bad_alloc&) {
    return kPlatenTableNoMemory;
  }
  // The caller's table is replaced only after the whole parse succeeded.
  table = std::move(*room);
  return 0;
}

std::int32_t SelectPlatenEntry(ImgProcessJob& job, std::int32_t platenId, std::string_view shippedModuleName) {
  PlatenTable table;
  try {
    const auto file = ReadPlatenTable(shippedModuleName);
    if (!file) return kPlatenTableUnusable;
    if (const std::int32_t code = ParsePlatenTable(*file, table); code != 0) return code;
  } catch (const std::bad_alloc&) {
    return kPlatenTableNoMemory;
  }
  const auto found = std::find(table.ids.begin(), table.ids.end(), platenId);
  // An unknown identifier is no error: the job's platen fields stay as they were.
  if (found == table.ids.end()) return 0;
  const PlatenEntry& entry = table.entries[static_cast<std::size_t>(found - table.ids.begin())];
  static_assert(sizeof job.platenName == sizeof entry.name);
  std::memcpy(job.platenName, entry.name, sizeof entry.name);
  job.platenWidth = entry.width;
  job.platenHeight = entry.height;
  job.platenOffsetX = entry.offsetX;
  job.platenOffsetY = entry.offsetY;
  return 0;
}

}  // namespace driver
