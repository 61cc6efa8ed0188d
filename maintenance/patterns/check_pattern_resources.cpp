// The generated check patterns, linked into the program as read-only data.
//
// The build writes them into PX_CHECK_PATTERN_FOLDER (px-make-check-patterns)
// before this file is compiled; the assembler includes each file whole.
#include "patterns/check_patterns.h"

#ifndef PX_CHECK_PATTERN_FOLDER
#error "PX_CHECK_PATTERN_FOLDER names the folder of the generated patterns"
#endif

// Embeds the generated job files in the program's read-only data and finds them by id. For each id
// the macro has the assembler include the file between two labels and declares both as C arrays,
// whose addresses fill a table that LoadCheckPatternResource searches. The generated files must
// exist when this is compiled.
#define PX_EMBED_PATTERN(id)                                                        \
  __asm__(".section .rodata\n"                                                      \
          ".balign 16\n"                                                            \
          ".hidden px_check_pattern_" #id "_begin\n"                                \
          ".hidden px_check_pattern_" #id "_end\n"                                  \
          "px_check_pattern_" #id "_begin:\n"                                       \
          ".incbin \"" PX_CHECK_PATTERN_FOLDER "pattern_" #id ".vlp\"\n"            \
          "px_check_pattern_" #id "_end:\n"                                         \
          ".previous\n");                                                           \
  extern "C" const std::uint8_t px_check_pattern_##id##_begin[];                    \
  extern "C" const std::uint8_t px_check_pattern_##id##_end[];

// The labels in the assembler text must equal the declared names exactly, which is why the
// declarations use C linkage. A further pattern needs a line here and a row in kResources.
PX_EMBED_PATTERN(191)
PX_EMBED_PATTERN(192)
PX_EMBED_PATTERN(193)
PX_EMBED_PATTERN(198)

namespace maint {
namespace {

// `end` points just past the last byte, so the length is end - begin.
struct PatternResource {
  std::int32_t id;
  const std::uint8_t* begin;
  const std::uint8_t* end;
};

const PatternResource kResources[] = {
    {kFiringPatternColor, px_check_pattern_191_begin, px_check_pattern_191_end},
    {kFiringPatternWhite, px_check_pattern_192_begin, px_check_pattern_192_end},
    {kAlignmentPattern, px_check_pattern_193_begin, px_check_pattern_193_end},
    {kAlignmentPatternService, px_check_pattern_198_begin, px_check_pattern_198_end},
};

}  // namespace

// The returned span refers to the embedded bytes themselves; nothing is copied or needs freeing.
std::span<const std::uint8_t> LoadCheckPatternResource(std::int32_t id) {
  for (const PatternResource& r : kResources)
    if (r.id == id) return {r.begin, r.end};
  return {};
}

}  // namespace maint
