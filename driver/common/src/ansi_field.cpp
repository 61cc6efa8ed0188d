// Wide texts cut into fixed ANSI fields at character boundaries.
#include "driver_common/ansi_field.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/machine/machine_facts.h"
#include "platform/text/text_encoding.h"

namespace driver {

// Turns wide text into ANSI bytes and fits them to a fixed field, stepping over whole characters
// so that the cut falls between two of them.
std::size_t AnsiCutLength(std::string_view bytes, std::size_t limit, unsigned codePage) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t width = platform::IsLeadByte(codePage, static_cast<unsigned char>(bytes[at])) ? 2 : 1;
    // In code page 932 with a limit of 5, three double-byte characters stop at 4, because 4 + 2
    // passes 5.
    if (at + width > limit || at + width > bytes.size()) break;
    at += width;
  }
  return at;
}

void StoreAnsiField(std::u16string_view wide, std::span<char> field) {
  if (field.empty()) return;
  const unsigned codePage = platform::AnsiCodePage();
  const std::string ansi = platform::WideToAnsi(wide, codePage);
  const std::size_t length = AnsiCutLength(ansi, field.size() - 1, codePage);
  std::memcpy(field.data(), ansi.data(), length);
  // The length is at most field.size() - 1, so this writes at least the terminating NUL.
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(), '\0');
}

}  // namespace driver
