// Texts made safe for one line of output.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// The text with backslash, line feed, carriage return, tab and the other
// control bytes escaped ("\\", "\n", "\r", "\t", "\xHH"), and double quotes
// too ("\"") when `quotes` is set.
std::string EscapedText(std::string_view text, bool quotes = false);

}  // namespace cli
