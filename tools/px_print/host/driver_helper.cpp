// The helper object's spool writes and standard variables.
#include "host/driver_helper.h"

#include <cstring>
#include <new>

#include "platform/base/last_error.h"

namespace pxprint {

// Stands in for the universal driver's helper object: it passes spool writes on to the host's sink
// and answers a query for the copy count. Its life is governed by the reference count, which
// starts at one for the caller of Create, and the object deletes itself when the last reference
// goes. A sink without memory becomes a result code and a flag that the host can read after the
// job.
DriverHelper* DriverHelper::Create(SpoolSink sink, std::int32_t copies) {
  return new DriverHelper(std::move(sink), copies);
}

platform::HRESULT DriverHelper::QueryInterface(const platform::Guid& iid, void** out) {
  if (iid == platform::IID_IUnknown || iid == platform::IID_IPrintOemDriverUni) {
    *out = static_cast<platform::IPrintOemDriverUni*>(this);
    AddRef();
    return platform::S_OK;
  }
  *out = nullptr;
  return platform::E_NOINTERFACE;
}

std::uint32_t DriverHelper::AddRef() { return static_cast<std::uint32_t>(++refCount_); }

std::uint32_t DriverHelper::Release() {
  // The count is kept in a local because the member is gone after the delete.
  const std::int32_t left = --refCount_;
  if (left == 0) delete this;
  return static_cast<std::uint32_t>(left);
}

platform::HRESULT DriverHelper::DrvWriteSpoolBuf(platform::DevObj*, const void* buffer, std::uint32_t size,
                                                 std::uint32_t* written) {
  // Cleared first, so that a failing return reports nothing written.
  if (written) *written = 0;
  if (size != 0 && !buffer) return platform::E_FAIL;
  // Nothing is thrown into the plug-in.
  try {
    if (!sink_(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(buffer), size))) return platform::E_FAIL;
  } catch (const std::bad_alloc&) {
    ranOutOfMemory_ = true;
    platform::SetLastError(platform::ERROR_NOT_ENOUGH_MEMORY);
    return platform::E_OUTOFMEMORY;
  }
  bytesWritten_ += size;
  if (written) *written = size;
  return platform::S_OK;
}

platform::HRESULT DriverHelper::DrvGetStandardVariable(platform::DevObj*, std::uint32_t index, void* buffer,
                                                       std::uint32_t size, std::uint32_t* needed) {
  if (index != platform::SVI_COPIES) {
    platform::SetLastError(platform::ERROR_NOT_SUPPORTED);
    return platform::E_FAIL;
  }
  // Set before the buffer is checked, so that a call without a buffer still learns the size, 4
  // bytes.
  if (needed) *needed = sizeof copies_;
  if (!buffer || size < sizeof copies_) {
    platform::SetLastError(platform::ERROR_INSUFFICIENT_BUFFER);
    return platform::E_FAIL;
  }
  std::memcpy(buffer, &copies_, sizeof copies_);
  return platform::S_OK;
}

}  // namespace pxprint
