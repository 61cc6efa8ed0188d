// A string of the plug-in's own string table in a chosen language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace driver {

inline constexpr int kLangStringMissing = -100;

// Clears `capacity` characters of `buffer`, then looks up string
// `identifier` of the loaded module `shippedModuleName` ("K315Uni.dll") in
// exactly `language` (no fall-back). Found and not empty: copies at most
// capacity - 1 characters and a NUL, and returns 0. Otherwise (no table or
// block in that language, an empty entry, no room) returns -100 with the
// buffer cleared.
int LoadLangString(std::string_view shippedModuleName, std::uint32_t identifier, char16_t* buffer,
                   std::size_t capacity, unsigned language);

}  // namespace driver
