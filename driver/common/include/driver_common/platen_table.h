// The platen table "K315.vlpi": the platens the printer description names by
// command-callback identifier, with their sizes, read beside the plug-in.
//
// The file is single-byte text: a first line that is ignored, white space,
// "Num:" and the count (1..999) on a line of its own, white space, then as
// many entry lines "id,name,width,height,offsetX,offsetY" (sizes in 1/100
// inch, the name fewer than 32 bytes, taken as written), each ended by a
// line feed and followed by any white space. Lines behind the counted
// entries are ignored. Numbers read as decimal integers: leading white
// space, a sign, then digits up to the first other character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "k315imgprcs2.h"

namespace driver {

inline constexpr char kPlatenTableFile[] = "K315.vlpi";
inline constexpr std::int32_t kPlatenTableUnusable = -5;  // missing, unreadable or malformed
inline constexpr std::int32_t kPlatenTableNoMemory = -6;
inline constexpr std::int32_t kMaxPlatenCount = 999;
inline constexpr std::size_t kPlatenFieldsPerEntry = 6;
inline constexpr std::size_t kPlatenNameSize = 36;
inline constexpr std::size_t kMaxPlatenNameBytes = 31;
// Larger files are refused unread: 999 entries of any sensible length fit.
inline constexpr std::size_t kMaxPlatenTableBytes = std::size_t{1} << 20;

struct PlatenEntry {
  char name[kPlatenNameSize];  // NUL-terminated, zero-filled
  std::int32_t width, height, offsetX, offsetY;
};
static_assert(sizeof(PlatenEntry) == 52);

// Entries and their identifiers, in file order.
struct PlatenTable {
  std::vector<PlatenEntry> entries;
  std::vector<std::int32_t> ids;
};

// The whole file beside the loaded module `shippedModuleName` (its path with
// the module's name cut off, then "K315.vlpi"); nothing when it cannot be
// opened or read, or is larger than kMaxPlatenTableBytes.
std::optional<std::vector<std::uint8_t>> ReadPlatenTable(std::string_view shippedModuleName);

// Steps over the first line, white space and the count line; returns the
// count and leaves `position` behind the count line's line feed. 0 when the
// count line is missing, does not start with "Num:" or has no line feed.
std::int32_t ReadPlatenCount(std::size_t& position, std::string_view text);

// Room for `count` entries; nothing (and nothing held) when memory is short.
std::optional<PlatenTable> AllocPlatenTable(std::int32_t count);

// Splits the entry lines from `position` into exactly 6 x count fields:
// commas separate fields, a line feed ends a line that has had exactly five
// commas; false for any other line or when the text ends first.
bool SplitPlatenFields(std::string_view text, std::size_t position, std::int32_t count,
                       std::vector<std::string_view>& fields);

// Converts the fields into the table's entries; false when a name has 32
// bytes or more.
bool FillPlatenEntries(std::span<const std::string_view> fields, PlatenTable& table);

// The whole parse of a file's bytes: 0 and the table, -5 or -6.
std::int32_t ParsePlatenTable(std::span<const std::uint8_t> file, PlatenTable& table);

// The rendering plug-in's use: reads the table beside `shippedModuleName`
// and, when an entry has the identifier `platenId` (the first of several),
// copies its name and sizes into the job's platen fields; otherwise they
// stay. 0, -5 (table unusable) or -6 (no memory).
std::int32_t SelectPlatenEntry(ImgProcessJob& job, std::int32_t platenId,
                               std::string_view shippedModuleName = "K315Uni.dll");

}  // namespace driver
