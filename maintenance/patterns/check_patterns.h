// The check patterns the maintenance tool carries and sends unchanged:
// complete print-data jobs stored as resources of the type "VLP".
#pragma once

#include <cstdint>
#include <span>

namespace maint {

inline constexpr const char* kPatternResourceType = "VLP";
inline constexpr std::int32_t kFiringPatternColor = 191;
inline constexpr std::int32_t kFiringPatternWhite = 192;
inline constexpr std::int32_t kAlignmentPattern = 193;
inline constexpr std::int32_t kAlignmentPatternService = 198;

// The bytes of the pattern resource `id` linked into the program; empty
// when there is no such resource.
std::span<const std::uint8_t> LoadCheckPatternResource(std::int32_t id);

}  // namespace maint
