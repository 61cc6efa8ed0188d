// The per-thread last error.
#include "platform/base/last_error.h"

namespace platform {
namespace {
thread_local std::uint32_t tLastError = ERROR_SUCCESS;
}

std::uint32_t GetLastError() { return tLastError; }
void SetLastError(std::uint32_t error) { tLastError = error; }

}  // namespace platform
