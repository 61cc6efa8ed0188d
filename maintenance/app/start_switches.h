// The switches the tool takes at start-up from its own file name and its
// command line: demo mode, the language of its texts, service mode.
//
// The file-name part is the program path from its last separator on,
// lower-cased. It switches demo mode on when it holds "demo", service mode
// when it holds the service word (a build setting), and chooses the
// language by the first of the tags "eng", "fre", "ger", "spa", "ita",
// "jpn" (in this order) that it holds; without a tag the installer's
// "SetupLangID" decides. The command line switches demo mode on when it
// holds "-demo" in any letter case, also inside a longer word ("--demo").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace maint {

#ifndef PX_MAINT_SERVICE_WORD
#define PX_MAINT_SERVICE_WORD "tolverab"
#endif
inline constexpr const char* kServiceWord = PX_MAINT_SERVICE_WORD;

struct StartSwitches {
  bool demo = false;
  bool service = false;
  std::uint16_t language = 1033;
};

// The lower-cased part of `programPath` from its last separator ('\' or
// '/', at a position above 0) to the end, the separator included; the whole
// path when it has none there.
std::string FileNamePart(std::string_view programPath);

// The language of the first tag the file-name part holds.
std::optional<std::uint16_t> ChooseLanguage(std::string_view fileNamePart);

// HKLM "SOFTWARE\Quorvex\PX-315 Tools" "SetupLangID" (a 32-bit number):
// 7 or 1031 German, 10 or 1034 Spanish (3082), 12 or 1036 French, 16 or
// 1040 Italian, 17 or 1041 Japanese; anything else, another type or no
// value English (1033).
std::uint16_t GetSetupLangId();

StartSwitches ReadStartSwitches(std::string_view programPath, std::string_view commandLine);

}  // namespace maint
