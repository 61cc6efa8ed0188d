// The job's texts as the driver stores them: in the machine's ANSI code
// page, where a character the code page lacks becomes "?".
#pragma once

#include <string>
#include <string_view>

namespace pxprint {

// The characters of `text` (each once, in order) that the machine's code
// page cannot store.
std::u16string UnstorableCharacters(std::u16string_view text);

// A warning on standard error when `text` holds such characters; `what`
// names the text ("the job comment").
void WarnOfUnstorableCharacters(const char* what, std::u16string_view text);

}  // namespace pxprint
