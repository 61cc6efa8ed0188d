// The edge between the host and the plug-in: no exception crosses a method
// or hook entry. Inside, only running out of memory throws (std::bad_alloc
// from a container or a string); an entry turns it into its failure value
// and fails the device's job.
#pragma once

#include <cstdint>
#include <new>

#include "platform/com/com.h"
#include "platform/com/ddi.h"

namespace render {

// After an exception in an entry of `device` (null when it has none): the
// thread's last error (ERROR_NOT_ENOUGH_MEMORY when memory ran out) and the
// device's job failed as the job flow fails one, its first failure reported
// once and nothing more of it spooled.
void EntryFailed(platform::DevObj* device, bool outOfMemory) noexcept;

// Runs an entry's body: an exception becomes `outOfMemory` for
// std::bad_alloc and `otherFailure` for anything else.
template <typename R, typename Body>
[[nodiscard]] R GuardEntry(platform::DevObj* device, R outOfMemory, R otherFailure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    EntryFailed(device, true);
    return outOfMemory;
  } catch (...) {
    EntryFailed(device, false);
    return otherFailure;
  }
}

// A method answering an HRESULT: E_OUTOFMEMORY or E_FAIL.
template <typename Body>
[[nodiscard]] platform::HRESULT GuardMethod(platform::DevObj* device, Body&& body) noexcept {
  return GuardEntry<platform::HRESULT>(device, platform::E_OUTOFMEMORY, platform::E_FAIL, body);
}

// A drawing hook answering a BOOL: FALSE.
template <typename Body>
[[nodiscard]] std::int32_t GuardHook(platform::DevObj* device, Body&& body) noexcept {
  return GuardEntry<std::int32_t>(device, 0, 0, body);
}

}  // namespace render
