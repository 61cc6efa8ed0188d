// The document-start hook: keeps the document name for the print data.
#include <span>
#include <string_view>

#include "com/entry_guard.h"
#include "device/hook_table.h"
#include "device/oem_pdev.h"
#include "driver_common/ansi_field.h"
#include "driver_common/debug_print.h"

namespace render {
namespace {

// The name is read no further than the ANSI text it may become.
constexpr std::size_t kMaxDocumentNameUnits = 260;

std::u16string_view BoundedName(const char16_t* name) {
  std::size_t length = 0;
  while (length < kMaxDocumentNameUnits && name[length] != 0) ++length;
  return {name, length};
}

// TRUE once the name is kept in the device's state (or traced only, when
// there is no name); the conversion to ANSI text may run out of memory.
std::int32_t KeepDocumentName(platform::Dhpdev device, const char16_t* documentName, std::uint32_t jobId) {
  if (documentName) {
    driver::DebugPrint("KQVLUNI: OEMStartDoc: JobID=%d, pwszDocName=%ls\n", jobId, documentName);
    driver::DebugPrint("KQVLUNI: OEMStartDoc: pwszDocName[0]=%X\n", documentName[0]);
    if (OemPdev* pdev = PdevOf(device))
      driver::StoreAnsiField(BoundedName(documentName), std::span<char>(pdev->job.documentName));
  } else {
    driver::DebugPrint("KQVLUNI: OEMStartDoc: JobID=%d, pwszDocName=NULL\n", jobId);
  }
  return 1;
}

}  // namespace

std::int32_t StartDocHook(platform::SurfObj* surface, const char16_t* documentName, std::uint32_t jobId) {
  const platform::Dhpdev device = surface ? surface->dhpdev : nullptr;
  if (!GuardHook(device, [&] { return KeepDocumentName(device, documentName, jobId); })) return 0;
  const auto entry =
      reinterpret_cast<platform::DrvStartDocFn>(UnidrvEntry(device, HookSlot(platform::INDEX_DrvStartDoc)));
  if (!entry) return 0;
  return entry(surface, documentName, jobId);
}

}  // namespace render
