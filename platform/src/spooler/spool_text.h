// Field values of the spooler's text files: percent-coded bytes and
// "key=value" lines.
//
// A value keeps letters, digits and - _ . ~ as they are; every other byte is
// written %HH. A line is a word followed by fields separated by one blank.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::spool {

std::string PercentEncode(std::string_view bytes);
std::optional<std::string> PercentDecode(std::string_view text);

std::string HexEncode(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> HexDecode(std::string_view text);

// Decimal number that fits 32 bits (no sign, no blank, at most 10 digits).
std::optional<std::uint32_t> ParseU32(std::string_view text);
std::optional<std::int64_t> ParseI64(std::string_view text);

// One line: its word and its decoded fields; nothing when a field is not
// key=value, a key repeats or a value is badly coded.
struct TextLine {
  std::string word;
  std::map<std::string, std::string> fields;
};
std::optional<TextLine> ParseTextLine(std::string_view line);

// Builds a line: word, then " key=value" per call.
class LineWriter {
 public:
  explicit LineWriter(std::string_view word) : line_(word) {}
  LineWriter& Field(std::string_view key, std::string_view value);
  LineWriter& Field(std::string_view key, std::uint64_t value);
  // The bytes as hexadecimal digits, as HexEncode gives them.
  LineWriter& HexField(std::string_view key, std::span<const std::uint8_t> bytes);
  std::string Take() { return std::move(line_) + '\n'; }

 private:
  std::string line_;
};

// ASCII lower case, for keys of names that compare ignoring case.
std::string LowerName(std::string_view name);

}  // namespace platform::spool
