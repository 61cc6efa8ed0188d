// The printer's data blocks that the tool reads by code, and the values it
// takes out of two of them. Every value is read only when the block's data
// reaches that far.
#pragma once

#include <cstdint>
#include <span>

namespace maint {

// Blocks read with CmdBlockRead; the log collection saves all ten per side.
inline constexpr std::uint32_t kBlockAlignment = 0x8001;  // current X alignment per platen
inline constexpr std::uint32_t kBlockSerialNumber = 0x8013;
inline constexpr std::uint32_t kPrinterBlockCodes[] = {0x8001, 0x8002, 0x8003, 0x8004, 0x8005,
                                                       0x8006, 0x8010, 0x8011, 0x8012, 0x8013};

// Block 0x8001: the signed X alignment value of the left platen at data
// byte 54, of the right one at byte 55. False when the data is shorter.
bool CurrentXFromBlock(std::span<const std::uint8_t> data, bool rightPlaten, std::int8_t* x);

// Block 0x8013: the serial number, BE32 at data bytes 28..31. False when the
// data is shorter.
bool SerialNumberFromBlock(std::span<const std::uint8_t> data, std::uint32_t* serial);

}  // namespace maint
