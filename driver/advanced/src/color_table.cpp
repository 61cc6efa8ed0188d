// Reads the transparent-colour list "K315.vlt".
#include "color_table.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "platform/files/files.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/text/text_encoding.h"

namespace advanced {
namespace {

constexpr char kModuleName[] = "K315AdUi.dll";

// The stream as a text-mode reader sees it, handed out in the pieces a
// 100-character line buffer takes.
class TextLines {
 public:
  explicit TextLines(std::span<const std::uint8_t> file) : file_(file) {}
  // The next piece (with its line feed when it has one); false at the end.
  bool Next(std::string& line) {
    line.clear();
    while (line.size() < kColorLinePiece && at_ < file_.size()) {
      char c = static_cast<char>(file_[at_++]);
      if (c == '\r' && at_ < file_.size() && file_[at_] == '\n') c = static_cast<char>(file_[at_++]);
      line.push_back(c);
      if (c == '\n') break;
    }
    return !line.empty();
  }

 private:
  std::span<const std::uint8_t> file_;
  std::size_t at_ = 0;
};

// A decimal integer as the C library reads one: leading white space, a
// sign, digits up to the first other character; too large a number stops
// at the limit.
int ReadInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  value = negative ? -value : std::min<long long>(value, INT_MAX);
  return static_cast<int>(value);
}

// Copies `text` into a label of kColorLabelSize, cut at a character
// boundary of the machine's code page.
void SetLabel(ColorEntry& entry, std::string_view text) {
  const unsigned codePage = platform::AnsiCodePage();
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t width =
        platform::IsLeadByte(codePage, static_cast<unsigned char>(text[length])) ? 2 : 1;
    if (length + width > kColorLabelSize - 1 || length + width > text.size()) break;
    length += width;
  }
  std::fill(std::begin(entry.label), std::end(entry.label), '\0');
  std::copy_n(text.data(), length, entry.label);
}

// One colour line: up to four fields, cut at commas and the line feed from
// the line's second character on; the name ends at the next comma or the
// line end, and without either it is empty.
ColorEntry ParseColorLine(std::string_view line) {
  std::string_view fields[4];
  std::size_t start = 0;
  std::size_t count = 0;
  bool nameEnded = false;
  for (std::size_t i = 1; i < line.size() && count < 4; ++i) {
    if (line[i] != ',' && line[i] != '\n') continue;
    fields[count++] = line.substr(start, i - start);
    if (count == 4) nameEnded = true;
    start = i + 1;
  }
  if (count < 4 && start <= line.size()) fields[count] = line.substr(start);
  const int red = ReadInteger(fields[0]);
  const int green = ReadInteger(fields[1]);
  const int blue = ReadInteger(fields[2]);
  const std::string_view name = nameEnded ? fields[3] : std::string_view{};
  ColorEntry entry{};
  entry.rgb = (static_cast<std::uint32_t>(red) & 0xFF) | ((static_cast<std::uint32_t>(green) & 0xFF) << 8) |
              ((static_cast<std::uint32_t>(blue) & 0xFF) << 16);
  char components[48];
  std::snprintf(components, sizeof components, " (%d,%d,%d)", red, green, blue);
  SetLabel(entry, std::string(name) + components);
  return entry;
}

}  // namespace

int ParseColorTable(std::span<const std::uint8_t> file, std::vector<ColorEntry>& table) {
  table.clear();
  TextLines lines(file);
  std::string line;
  const int count = lines.Next(line) ? ReadInteger(line) : 0;
  if (count <= 0 || count > kMaxColorCount) return kColorTableNoCount;
  try {
    table.reserve(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return kColorTableNoMemory;
  }
  for (int i = 0; i < count; ++i) table.push_back(lines.Next(line) ? ParseColorLine(line) : ParseColorLine({}));
  return kColorTableRead;
}

int ReadColorTable(std::vector<ColorEntry>& table) {
  table.clear();
  const auto modulePath = platform::LoadedModulePath(kModuleName);
  if (!modulePath || modulePath->size() < std::size(kModuleName) - 1) return kColorTableNotOpened;
  const std::string path =
      modulePath->substr(0, modulePath->size() - (std::size(kModuleName) - 1)) + kColorTableFile;
  const auto bytes = platform::ReadWholeFile(path, kMaxColorTableBytes);
  if (!bytes) return kColorTableNotOpened;
  return ParseColorTable(*bytes, table);
}

}  // namespace advanced
