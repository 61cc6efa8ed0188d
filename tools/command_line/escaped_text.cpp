// Control bytes and backslashes written as C escapes.
#include "escaped_text.h"

#include <cstdio>

namespace cli {

// Walks the text once, byte by byte, so UTF-8 sequences pass through unchanged; a byte 0x01
// becomes the four characters \x01.
std::string EscapedText(std::string_view text, bool quotes) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || (quotes && c == '"')) out += {'\\', c};
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace cli
