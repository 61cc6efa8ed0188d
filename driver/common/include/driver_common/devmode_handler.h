// The private-DEVMODE handler both plug-ins answer DevMode with: size,
// defaults, convert and merge of the `PrivateDevmode`.
#pragma once

#include <cstdint>
#include <span>

#include "platform/com/com.h"
#include "platform/com/oem_devmode.h"

namespace driver {

// The DevMode method: OEMDM_SIZE reports 1952 bytes, OEMDM_DEFAULT writes
// the defaults, OEMDM_CONVERT takes a part of this driver over,
// OEMDM_MERGE does the same and rewrites the header. S_OK, also when a part
// is missing for CONVERT or MERGE (nothing changes then); E_FAIL with the
// last error ERROR_INVALID_PARAMETER for a missing block, a missing output
// part for DEFAULT or an unknown mode, and nothing is written.
platform::HRESULT HandleDevMode(std::uint32_t mode, platform::OEMDMPARAM* param);

// Writes the defaults into a 1952-byte output part: every byte, so that
// no field a later step reads (the settings page's list indexes among
// them) keeps what an uninitialised buffer held. Fields without a
// default of their own are zero.
void WriteDevmodeDefaults(std::span<std::uint8_t, 1952> output);

// Writes the defaults into `output`, then, when `input` carries this
// driver's signature (whatever `output` held before), copies the first min(input size, 1952)
// bytes of `input` over it (no more than `input` holds) and sets size 1952
// and version 1. The settings plug-in's two run-time pointer slots of a
// copied part are cleared: a stored pointer is never taken over.
void ConvertPrivateDevmode(std::span<const std::uint8_t> input, std::span<std::uint8_t, 1952> output);

}  // namespace driver
