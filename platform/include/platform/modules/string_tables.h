// String tables by language: the modules' localized texts.
//
// Each module ships one table per language as a readable UTF-8 text file
// beside the module: "<module>.<language>.strings" ("K315Uni.1033.strings"
// beside K315Uni.dll). A line holds a string identifier (0 to 65535), one
// blank or tab, and the text to the end of the line, with the escapes \n,
// \t and \\ . Lines that are empty or start with '#' are ignored.
//
// The strings are handed out as the system's resource loader hands them to
// the modules: block (identifier / 16) + 1 holds the identifiers
// 16 * (block - 1) to 16 * (block - 1) + 15 as 16 counted strings (a length
// unit, then that many UTF-16 units, no terminator; a missing string has
// length 0). A block with no string in it does not exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The languages of the modules' tables.
inline constexpr std::uint16_t kLanguageGerman = 1031;
inline constexpr std::uint16_t kLanguageEnglish = 1033;
inline constexpr std::uint16_t kLanguageFrench = 1036;
inline constexpr std::uint16_t kLanguageItalian = 1040;
inline constexpr std::uint16_t kLanguageJapanese = 1041;
inline constexpr std::uint16_t kLanguageSpanish = 3082;

using StringTable = std::map<std::uint16_t, std::u16string>;

struct StringTableError {
  std::size_t line = 0;  // 1-based
  std::string message;
};

// Parses a table source; nothing (and `error` filled when given) on a
// malformed line, a repeated identifier, invalid UTF-8 or a text longer
// than 65535 units.
std::optional<StringTable> ParseStringTable(std::string_view source, StringTableError* error = nullptr);

// The counted form of block `block` (1-based) of `table`; empty when the
// block holds no string.
std::vector<char16_t> BuildStringBlock(const StringTable& table, unsigned block);

// Walks a counted block to entry `index` (0..15) as the modules do; nothing
// when the block ends early or the entry is empty.
std::optional<std::u16string_view> CountedBlockEntry(std::span<const char16_t> block, unsigned index);

// "<stem of the shipped name>.<language>.strings".
std::string StringTableFileName(std::string_view shippedModuleName, unsigned language);

// Block `block` of the strings of the loaded module `shippedModuleName` in
// exactly `language` (no fall-back to another language); nothing when the
// module is not loaded (module_location.h), it has no readable table in that
// language, or the block does not exist.
std::optional<std::vector<char16_t>> LoadStringBlock(std::string_view shippedModuleName, unsigned language,
                                                     unsigned block);

}  // namespace platform
