// Percent-coded field values and key=value lines of the spooler's files.
#include "spool_text.h"

#include <charconv>

namespace platform::spool {
namespace {

// Turns spool values into text and back in two codings, percent and hexadecimal, and builds and
// parses lines made of them. LineWriter codes text values so that blanks, equals signs and
// newlines cannot appear in them, which lets ParseTextLine split a line on blanks and equals signs
// without any quoting. The parsers are strict: malformed input gives nothing, and is neither
// repaired nor returned in part.
constexpr char kHex[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

// Appends `bytes` percent-coded to `out`.
void AppendPercentEncoded(std::string& out, std::string_view bytes) {
  out.reserve(out.size() + bytes.size());
  for (const unsigned char c : bytes) {
    if (Plain(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high half comes first: a blank, byte 0x20, becomes %20.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

void AppendHex(std::string& out, std::span<const std::uint8_t> bytes) {
  const std::size_t start = out.size();
  out.resize(start + 2 * bytes.size());
  char* to = out.data() + start;
  for (const std::uint8_t b : bytes) {
    *to++ = kHex[b >> 4];
    *to++ = kHex[b & 15];
  }
}

}  // namespace

std::string PercentEncode(std::string_view bytes) {
  std::string out;
  AppendPercentEncoded(out, bytes);
  return out;
}

// Strict inverse of PercentEncode: a byte that should have been coded is refused, so a raw blank
// fails. Hex digits of either case are taken, though the encoder writes capitals.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A run of plain bytes goes in whole.
    std::size_t run = i;
    while (run < text.size() && Plain(static_cast<unsigned char>(text[run]))) ++run;
    if (run > i) {
      out.append(text.substr(i, run - i));
      i = run;
      if (i == text.size()) break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      // Both digits must lie inside the text: in "a%4" the percent sign is at 1, and 1 + 2 reaches
      // the length 3, so it fails.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (Plain(c)) {
      out += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string HexEncode(std::span<const std::uint8_t> bytes) {
  std::string out;
  AppendHex(out, bytes);
  return out;
}

std::optional<std::vector<std::uint8_t>> HexDecode(std::string_view text) {
  // Two digits make one byte, so an odd length cannot be whole.
  if (text.size() % 2) return std::nullopt;
  std::vector<std::uint8_t> out(text.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return out;
}

std::optional<std::uint32_t> ParseU32(std::string_view text) {
  // Ten digits reach at most 9999999999, which the 64-bit sum holds; 4294967296 is then refused by
  // the range check below. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

std::optional<std::int64_t> ParseI64(std::string_view text) {
  std::int64_t v = 0;
  // The longest value, -9223372036854775808, has 20 characters. from_chars takes a minus but no
  // plus or leading blank, and the end check refuses trailing text.
  if (text.empty() || text.size() > 20) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<TextLine> ParseTextLine(std::string_view line) {
  TextLine out;
  const std::size_t space = line.find(' ');
  out.word = std::string(line.substr(0, space));
  if (out.word.empty()) return std::nullopt;
  if (space == std::string_view::npos) return out;
  std::string_view rest = line.substr(space + 1);
  while (true) {
    const std::size_t end = rest.find(' ');
    const std::string_view field = rest.substr(0, end);
    const std::size_t eq = field.find('=');
    // Two blanks in a row or one at the end make an empty field, which has no equals sign and
    // fails here. "key=" is fine and gives an empty value.
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    auto value = PercentDecode(field.substr(eq + 1));
    if (!value) return std::nullopt;
    if (!out.fields.emplace(std::string(field.substr(0, eq)), std::move(*value)).second) return std::nullopt;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

// The key goes in uncoded, so it must itself hold no blank, equals sign or newline.
LineWriter& LineWriter::Field(std::string_view key, std::string_view value) {
  line_ += ' ';
  line_ += key;
  line_ += '=';
  AppendPercentEncoded(line_, value);
  return *this;
}

LineWriter& LineWriter::HexField(std::string_view key, std::span<const std::uint8_t> bytes) {
  line_.reserve(line_.size() + key.size() + 2 * bytes.size() + 3);  // and the line's end
  line_ += ' ';
  line_ += key;
  line_ += '=';
  AppendHex(line_, bytes);  // hexadecimal digits need no coding
  return *this;
}

LineWriter& LineWriter::Field(std::string_view key, std::uint64_t value) {
  line_ += ' ';
  line_ += key;
  line_ += '=';
  line_ += std::to_string(value);
  return *this;
}

// Changes A to Z only, whatever the locale; bytes above 127 stay as they are.
std::string LowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace platform::spool
