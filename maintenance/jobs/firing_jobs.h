// The jobs of the firing adjustment: the check pattern of a head kind and
// the adjustment of one head kind on one platen.
//
// Each opens the queue by itself through a short-lived CPrinterReader,
// which tests that the printer is ready first; in demo mode each succeeds
// without a spooler call. Results are 0 or a JobCode.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace maint {

// The check pattern of the white heads (192) or of the colour heads (191);
// empty when the program carries none.
std::span<const std::uint8_t> LoadFiringPattern(bool whiteHeads);

// 0, kJobFiringPatternMissing or kJobFiringPatternNotSent.
std::int32_t SendFiringPatternJob(std::string_view queue, bool whiteHeads);

// The adjustment job (document "FiringAdjust"): the four head values
// (5 minus the pattern chosen), or with `reset` the printer's defaults
// (the values are then sent as 0). 0 or kJobFiringAdjustNotSent.
std::int32_t SendFiringAdjustJob(std::string_view queue, bool rightPlaten, bool whiteHeads, std::int32_t c,
                                 std::int32_t m, std::int32_t y, std::int32_t k, bool reset);
std::int32_t SendFiringAdjustValues(std::string_view queue, bool rightPlaten, bool whiteHeads, std::int32_t c,
                                    std::int32_t m, std::int32_t y, std::int32_t k);
std::int32_t SendFiringAdjustReset(std::string_view queue, bool rightPlaten, bool whiteHeads);

}  // namespace maint
