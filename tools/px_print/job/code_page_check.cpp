// Which characters of a job's text the machine's code page can store.
#include "job/code_page_check.h"

#include "platform/machine/machine_facts.h"
#include "platform/text/text_encoding.h"
#include "report/print_report.h"

namespace pxprint {

// Tests a UTF-16 text character by character, converting each to the system code page and back;
// one that does not return unchanged is unstorable. A surrogate pair is converted as one
// character, since its halves mean nothing apart, and a lone surrogate is tested by itself.
// WarnOfUnstorableCharacters stays silent when nothing was collected.
std::u16string UnstorableCharacters(std::u16string_view text) {
  std::u16string unstorable;
  for (std::size_t i = 0; i < text.size();) {
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] <= 0xDFFF;
    const std::u16string_view character = text.substr(i, pair ? 2 : 1);
    i += character.size();
    // A "?" in the text itself passes, because it comes back as the same character.
    if (platform::SystemAnsiToWide(platform::WideToSystemAnsi(character)) == character) continue;
    if (unstorable.find(character) == std::u16string::npos) unstorable += character;
  }
  return unstorable;
}

void WarnOfUnstorableCharacters(const char* what, std::u16string_view text) {
  const std::u16string unstorable = UnstorableCharacters(text);
  if (unstorable.empty()) return;
  Warn(std::string(what) + " \"" + platform::Utf16ToUtf8(text).value_or("") + "\" holds \"" +
       platform::Utf16ToUtf8(unstorable).value_or("") + "\", which the machine's code page " +
       std::to_string(platform::AnsiCodePage()) + " cannot store: the print data has \"?\" in its place");
}

}  // namespace pxprint
