// Small text helpers of the window layer: numbers as UTF-16 text, and the
// case-insensitive order of sorted lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::ui::detail {

std::u16string DecimalText(long long value);
// A decimal number with an optional sign, blanks around it allowed; nothing
// when the text is not one or does not fit an int.
std::optional<int> ParseDecimal(std::u16string_view text);
std::u16string AsciiText(std::string_view text);
// Compares as the system sorts list items: letters without regard to case.
int CompareIgnoreCase(std::u16string_view a, std::u16string_view b);

}  // namespace platform::ui::detail
