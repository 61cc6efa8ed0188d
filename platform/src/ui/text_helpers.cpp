// Small text helpers of the window layer.
#include "text_helpers.h"

#include <limits>
#include <string>

namespace platform::ui::detail {

// Turns numbers into UTF-16 text and back, and orders UTF-16 strings without regard to ASCII case.
// Formatting goes through AsciiText, which widens one byte to one code unit, while parsing and
// comparing walk the view in place. No state is kept between calls.
std::u16string DecimalText(long long value) { return AsciiText(std::to_string(value)); }

std::optional<int> ParseDecimal(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  const std::size_t digits = i;
  long long value = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    value = value * 10 + (text[i++] - u'0');
    // Stopping here keeps the long long from overflowing on a long run of digits. One past the
    // largest int still passes, because 2147483648 becomes a valid int once it is negated.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (i == digits) return std::nullopt;
  while (i < text.size() && text[i] == u' ') ++i;
  if (i != text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(value);
}

std::u16string AsciiText(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Folding covers a to z and leaves other letters to compare by code unit; if one string begins
// with the other, the shorter sorts first.
int CompareIgnoreCase(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = fold(a[i]);
    const char16_t y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace platform::ui::detail
