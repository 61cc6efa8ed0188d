// Conversions between UTF-8, UTF-16 and the ANSI code pages.
//
// Wide texts are UTF-16 (std::u16string) as the modules' wide interfaces
// hold them; narrow texts are either UTF-8 (host files, tools) or bytes of
// an ANSI code page: 1252 (Western) or 932 (Japanese, double-byte). The
// conversions go through iconv. Which code page the machine uses is a
// machine fact (machine_facts.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr unsigned kCodePageWestern = 1252;
inline constexpr unsigned kCodePageJapanese = 932;

// True for the code pages the conversions below know (1252 and 932).
bool IsKnownCodePage(unsigned codePage);

// True when `byte` starts a double-byte character in `codePage` (932: 0x81
// to 0x9F and 0xE0 to 0xFC); never in a single-byte code page.
bool IsLeadByte(unsigned codePage, unsigned char byte);

// Strict conversions: nothing when the input is not valid UTF-8 / UTF-16.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);

// Lossy conversions as the system's own: a character the code page cannot
// hold becomes '?', an invalid or cut byte sequence becomes '?' too. An
// unknown code page gives an empty result.
std::string WideToAnsi(std::u16string_view text, unsigned codePage);
std::u16string AnsiToWide(std::string_view bytes, unsigned codePage);

}  // namespace platform
