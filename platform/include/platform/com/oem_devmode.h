// The private-DEVMODE protocol between the universal printer driver and its
// plug-ins: the parameter block of the plug-ins' DevMode method and its modes.
//
// A DEVMODE of a printer driven by the universal driver carries, behind its
// public part and the universal driver's own data, one private part per
// plug-in. Every private part starts with the same header (size, signature,
// version); the plug-in reports its size and signature, and the universal
// driver allocates and passes the parts.
#pragma once

#include <cstdint>

namespace platform {

// DevMode modes.
inline constexpr std::uint32_t OEMDM_SIZE = 1;     // report the private part's size in cbBufSize
inline constexpr std::uint32_t OEMDM_DEFAULT = 2;  // write the defaults into pOEMDMOut
inline constexpr std::uint32_t OEMDM_CONVERT = 3;  // take pOEMDMIn over into pOEMDMOut
inline constexpr std::uint32_t OEMDM_MERGE = 4;    // take pOEMDMIn over into pOEMDMOut, header rewritten

// The header every private part starts with (12 bytes).
struct OemDevmodeHeader {
  std::uint32_t dwSize;       // bytes of the whole private part
  std::uint32_t dwSignature;  // the plug-in's signature
  std::uint32_t dwVersion;
};
static_assert(sizeof(OemDevmodeHeader) == 12);

// The DevMode method's parameter block.
//
// The universal driver allocates pOEMDMOut with the size the plug-in reported
// for OEMDM_SIZE. An input part comes from a stored DEVMODE: before passing
// it, the universal driver checks that the bytes it holds of that part cover
// its header and the size the header states (up to the size reported for
// OEMDM_SIZE), and passes no input part otherwise.
struct OEMDMPARAM {
  std::uint32_t cbSize;   // bytes of this block
  void* pdriverobj;       // the universal driver's object of the call
  void* hPrinter;         // the printer
  void* hModule;          // the plug-in's module
  void* pPublicDMIn;      // public DEVMODE the input part belongs to, or null
  void* pPublicDMOut;     // public DEVMODE the output part belongs to, or null
  void* pOEMDMIn;         // the input private part, or null
  void* pOEMDMOut;        // the output private part, or null
  std::uint32_t cbBufSize;  // OEMDM_SIZE: set by the plug-in; otherwise the output part's size
};

}  // namespace platform
