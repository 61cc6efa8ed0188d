// The universal driver's helper object, handed to the rendering plug-in by
// PublishDriverInterface: spool writes go to the host's spool sink, the
// copy count comes from the job.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/com/oem_render.h"

namespace pxprint {

// Takes the bytes written to the spool; false when they could not be kept.
using SpoolSink = std::function<bool(std::span<const std::uint8_t>)>;

class DriverHelper final : public platform::IPrintOemDriverUni {
 public:
  // A new helper with one reference (the host's).
  static DriverHelper* Create(SpoolSink sink, std::int32_t copies);

  // IUnknown or IPrintOemDriverUni.
  platform::HRESULT QueryInterface(const platform::Guid& iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;

  // All bytes into the sink (written = size), or none and E_FAIL;
  // E_OUTOFMEMORY (and ERROR_NOT_ENOUGH_MEMORY) when the sink had no memory
  // for them.
  platform::HRESULT DrvWriteSpoolBuf(platform::DevObj* device, const void* buffer, std::uint32_t size,
                                     std::uint32_t* written) override;
  // SVI_COPIES: the copy count as a 32-bit number (needed = 4); a smaller
  // buffer: ERROR_INSUFFICIENT_BUFFER and E_FAIL; another index: E_FAIL.
  platform::HRESULT DrvGetStandardVariable(platform::DevObj* device, std::uint32_t index, void* buffer,
                                           std::uint32_t size, std::uint32_t* needed) override;

  std::uint64_t bytesWritten() const { return bytesWritten_; }
  // Whether a spool write found no memory.
  bool ranOutOfMemory() const { return ranOutOfMemory_; }
  std::int32_t references() const { return refCount_; }

 private:
  DriverHelper(SpoolSink sink, std::int32_t copies) : sink_(std::move(sink)), copies_(copies) {}
  ~DriverHelper() = default;

  std::atomic<std::int32_t> refCount_{1};
  SpoolSink sink_;
  std::int32_t copies_;
  std::uint64_t bytesWritten_ = 0;
  bool ranOutOfMemory_ = false;
};

}  // namespace pxprint
