// What an entry leaves behind when an exception stopped it.
#include "com/entry_guard.h"

#include "device/oem_pdev.h"
#include "job/job_flow.h"
#include "k315uni_codes.h"
#include "platform/base/last_error.h"

namespace render {

void EntryFailed(platform::DevObj* device, bool outOfMemory) noexcept {
  if (OemPdev* pdev = PdevOf(device)) {
    try {
      // The job is marked failed before its report, which needs memory of its own.
      ReportFailure(*pdev, outOfMemory ? kJobNoMemoryForOutput : kJobEntryFault);
    } catch (...) {
    }
  }
  platform::SetLastError(outOfMemory ? platform::ERROR_NOT_ENOUGH_MEMORY : platform::ERROR_INTERNAL_ERROR);
}

}  // namespace render
