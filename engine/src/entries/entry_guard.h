// The edge between the engine's C entries and the C++ inside: no exception
// crosses it. Inside, only running out of memory throws (std::bad_alloc from
// new or a container; parts never catch it); an entry turns it into its
// family's no-memory code.
#pragma once

#include <cstdint>

namespace engine {

// Runs an entry's body; an exception becomes `failure`.
template <typename Body>
[[nodiscard]] std::int32_t GuardEntry(std::int32_t failure, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// Runs an opening entry's body, which returns a handle or -1; an exception
// becomes -1 with `noMemory` in `error`.
template <typename Body>
intptr_t GuardOpenEntry(std::int32_t* error, std::int32_t noMemory, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    if (error) *error = noMemory;
    return -1;
  }
}

}  // namespace engine
