// The tool's string tables as they were built into it: one source text per
// language (the format of platform/modules/string_tables.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace maint {

struct StringSource {
  std::uint16_t language;
  std::string_view text;
};

std::span<const StringSource> BuiltInStringSources();

}  // namespace maint
