// String tables: readable sources, counted blocks, lookup beside the module.
#include "platform/modules/string_tables.h"

#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/text/text_encoding.h"

namespace platform {
namespace {

// Most bytes of one table file; the largest real table is a few kilobytes.
constexpr std::size_t kMaxTableFileBytes = 1u << 20;

// Always false, so a parser can report and leave in one return statement; `error` may be null.
bool Fail(StringTableError* error, std::size_t line, const char* message) {
  if (error) *error = {line, message};
  return false;
}

// Parses one non-comment line into `table`.
bool ParseLine(std::string_view line, std::size_t number, StringTable& table, StringTableError* error) {
  std::size_t i = 0;
  std::uint32_t id = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    id = id * 10 + static_cast<std::uint32_t>(line[i] - '0');
    // Tested after each digit, so `id` cannot overflow however long the number is: "65536" passes
    // at 6553 and fails at the next digit.
    if (id > 0xFFFF) return Fail(error, number, "identifier above 65535");
    ++i;
  }
  if (i == 0) return Fail(error, number, "line does not start with an identifier");
  std::string text;
  // An identifier alone on its line is valid and gives an empty text.
  if (i < line.size()) {
    if (line[i] != ' ' && line[i] != '\t') return Fail(error, number, "no blank after the identifier");
    // Just one blank is skipped; further blanks belong to the text.
    for (++i; i < line.size(); ++i) {
      if (line[i] != '\\') {
        text += line[i];
        continue;
      }
      if (++i == line.size()) return Fail(error, number, "escape at the end of the line");
      switch (line[i]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case '\\': text += '\\'; break;
        default: return Fail(error, number, "unknown escape");
      }
    }
  }
  auto wide = Utf8ToUtf16(text);
  if (!wide) return Fail(error, number, "text is not UTF-8");
  // BuildStringBlock stores the length in a single 16-bit unit, which sets this limit.
  if (wide->size() > 0xFFFF) return Fail(error, number, "text longer than 65535 units");
  // emplace leaves an existing entry alone and reports it, so a repeated identifier is an error
  // instead of a silent replacement.
  if (!table.emplace(static_cast<std::uint16_t>(id), std::move(*wide)).second)
    return Fail(error, number, "identifier given twice");
  return true;
}

}  // namespace

std::optional<StringTable> ParseStringTable(std::string_view source, StringTableError* error) {
  StringTable table;
  std::size_t number = 0;
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);  // a byte-order mark from an editor
  while (!source.empty()) {
    // Counted before comments and empty lines are skipped, so errors name the line an editor
    // shows.
    ++number;
    const std::size_t nl = source.find('\n');
    std::string_view line = source.substr(0, nl);
    source.remove_prefix(nl == std::string_view::npos ? source.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    // One bad line rejects the whole table.
    if (!ParseLine(line, number, table, error)) return std::nullopt;
  }
  return table;
}

std::vector<char16_t> BuildStringBlock(const StringTable& table, unsigned block) {
  // Blocks count from 1 and hold 16 identifiers each, so 4096 blocks cover 0 to 65535. Identifier
  // 100 lies in block 7, which starts at (7 - 1) * 16 = 96, at index 4.
  if (block == 0 || block > 4096) return {};
  const std::uint32_t first = (block - 1) * 16;
  std::vector<char16_t> counted;
  bool any = false;
  for (std::uint32_t id = first; id < first + 16; ++id) {
    auto it = table.find(static_cast<std::uint16_t>(id));
    const std::u16string_view text = it == table.end() ? std::u16string_view() : it->second;
    any = any || !text.empty();
    // Missing identifiers still get a length of 0, because an entry is found only by counting the
    // ones before it.
    counted.push_back(static_cast<char16_t>(text.size()));
    counted.insert(counted.end(), text.begin(), text.end());
  }
  // Sixteen zero lengths would look like a real block; an empty vector tells LoadStringBlock there
  // is none.
  if (!any) counted.clear();
  return counted;
}

// Walks the lengths from the start. In {2, 'H', 'i', 0, 1, 'x'} index 0 gives "Hi", index 1
// nothing, and index 2 "x" after skipping three units and then one. The view points into `block`,
// which must outlive it.
std::optional<std::u16string_view> CountedBlockEntry(std::span<const char16_t> block, unsigned index) {
  if (index >= 16) return std::nullopt;
  std::size_t pos = 0;
  for (unsigned entry = 0;; ++entry) {
    if (pos >= block.size()) return std::nullopt;
    const std::size_t length = block[pos++];
    // Compared with what remains after the length unit, so a truncated block ends the search
    // instead of being read past its end.
    if (length > block.size() - pos) return std::nullopt;
    if (entry == index) {
      if (length == 0) return std::nullopt;
      return std::u16string_view(block.data() + pos, length);
    }
    pos += length;
  }
}

std::string StringTableFileName(std::string_view shippedModuleName, unsigned language) {
  const std::size_t dot = shippedModuleName.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? shippedModuleName : shippedModuleName.substr(0, dot);
  // "tool.dll" with language 1033 gives "tool.1033.strings".
  return std::string(stem) + "." + std::to_string(language) + ".strings";
}

std::optional<std::vector<char16_t>> LoadStringBlock(std::string_view shippedModuleName, unsigned language,
                                                     unsigned block) {
  auto modulePath = LoadedModulePath(shippedModuleName);
  if (!modulePath || modulePath->size() < shippedModuleName.size()) return std::nullopt;
  // The path ends in the shipped name, so cutting its length leaves the folder with its separator.
  const std::string folder = modulePath->substr(0, modulePath->size() - shippedModuleName.size());
  auto bytes = ReadWholeFile(folder + StringTableFileName(shippedModuleName, language), kMaxTableFileBytes);
  if (!bytes) return std::nullopt;
  auto table = ParseStringTable(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  // No error record is passed, so a malformed table looks the same to the caller as an absent one.
  if (!table) return std::nullopt;
  std::vector<char16_t> counted = BuildStringBlock(*table, block);
  if (counted.empty()) return std::nullopt;
  return counted;
}

}  // namespace platform
