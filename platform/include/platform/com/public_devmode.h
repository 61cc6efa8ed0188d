// The public part of a printer DEVMODE, as the universal driver keeps it:
// the settings every driver shares, followed by dmDriverExtra bytes of
// private data (the driver's plug-in part). A stored format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr std::uint32_t DM_COPIES = 0x00000100;
inline constexpr std::uint32_t DM_PRINTQUALITY = 0x00000400;
inline constexpr std::uint32_t DM_YRESOLUTION = 0x00002000;
inline constexpr std::uint32_t DM_FORMNAME = 0x00010000;
inline constexpr std::uint32_t DM_ICMMETHOD = 0x00800000;

inline constexpr std::uint16_t kDevmodeSpecVersion = 0x0401;

struct PublicDevmode {
  char16_t dmDeviceName[32];  // the printer's name, NUL-terminated
  std::uint16_t dmSpecVersion;
  std::uint16_t dmDriverVersion;
  std::uint16_t dmSize;         // sizeof(PublicDevmode)
  std::uint16_t dmDriverExtra;  // private bytes behind the public part
  std::uint32_t dmFields;       // DM_ flags of the fields that are set
  std::int16_t dmCopies;
  std::int16_t dmPrintQuality;  // horizontal dots per inch
  std::int16_t dmYResolution;   // vertical dots per inch
  std::int16_t dmColor;
  char16_t dmFormName[32];      // the form (platen), NUL-terminated
  std::uint32_t dmICMMethod;
  std::uint32_t dmReserved;
};
static_assert(sizeof(PublicDevmode) == 156);
static_assert(offsetof(PublicDevmode, dmSize) == 68 && offsetof(PublicDevmode, dmFormName) == 84);

}  // namespace platform
