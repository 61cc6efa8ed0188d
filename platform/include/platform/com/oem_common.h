// What both printer-driver plug-ins answer, the rendering and the settings
// plug-in: IUnknown, then GetInfo and DevMode in the first slots.
#pragma once

#include <cstdint>

#include "platform/com/com.h"
#include "platform/com/oem_devmode.h"

namespace platform {

// GetInfo modes.
inline constexpr std::uint32_t OEMGI_GETSIGNATURE = 1;
inline constexpr std::uint32_t OEMGI_GETINTERFACEVERSION = 2;
inline constexpr std::uint32_t OEMGI_GETVERSION = 3;
inline constexpr std::uint32_t OEMGI_GETPUBLISHERINFO = 4;

class IPrintOemCommon : public IUnknown {
 public:
  // Copies what `mode` asks for into `buffer` (`size` bytes); `needed`
  // receives its size.
  virtual HRESULT GetInfo(std::uint32_t mode, void* buffer, std::uint32_t size, std::uint32_t* needed) = 0;
  // The private-DEVMODE protocol (oem_devmode.h).
  virtual HRESULT DevMode(std::uint32_t mode, OEMDMPARAM* param) = 0;

 protected:
  ~IPrintOemCommon() = default;
};

}  // namespace platform
