// libFuzzer target of the check of a stale set-up information copy: any
// bytes as the start of an inf file, fed whole and one byte at a time, which
// must give the same answer.
#include <cstddef>
#include <cstdint>
#include <span>

#include "oem_infs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  install::InfMarkerScan whole;
  (void)whole.Feed(bytes);
  install::InfMarkerScan piecewise;
  for (std::size_t i = 0; i < size && piecewise.Feed(bytes.subspan(i, 1)); ++i) {
  }
  if (whole.Matches() != piecewise.Matches()) __builtin_trap();
  return 0;
}
