// The print-file name rule (8.3 names with the extension ".vlp") and the
// extension the companion gives a saved print file.
#pragma once

#include <string>
#include <string_view>

namespace companion {

// CheckPrintFileName's answers: the first rule the name breaks.
enum PrintFileNameCode : int {
  kNameKeepsTheRule = 0,
  kNameHasByteAbove7F = -1,     // a byte of 0x80 or more in the name
  kNameExtensionNotVlp = -2,    // the extension is not ".vlp" (any letter case)
  kNameLongerThan8 = -3,        // the name without its extension is longer than 8 bytes
  kNameHasForbiddenChar = -4,   // one of . [ ] ; = , or a blank in the name
};

// Checks the file-name part of `path` (ANSI bytes; the folder is ignored):
// the name before its last dot and the extension from it.
int CheckPrintFileName(std::string_view path);

// `path` ending in ".vlp": unchanged when its extension is ".vlp" in any
// letter case; else ".vlp" is appended, the path first cut to 255 units
// when it is longer (a path with another extension, a lone dot included,
// only when it is longer than 256).
std::u16string NormalizeVlpExtension(std::u16string_view path);

// The file-name part of `path`: what follows its last separator.
std::string_view FileNamePart(std::string_view path);
std::u16string_view FileNamePart(std::u16string_view path);

}  // namespace companion
