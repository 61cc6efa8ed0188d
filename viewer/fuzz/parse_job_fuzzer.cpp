// libFuzzer target: the print-data parser on arbitrary bytes.
//
// The parse must end with a code on every input, never read or write out
// of bounds, overflow or allocate without bound. Odd-sized inputs are
// parsed with the highlight layer shown, so both layer paths are covered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "viewer/vlp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  viewer::CVlpFile file("fuzz.vlp");
  file.SetShowHighlight(static_cast<int>(size & 1));
  viewer::VlpReader reader(std::span<const std::uint8_t>(data, size));
  std::string text;
  std::uint32_t background = 0;
  const int code = file.ParseJob(reader, &background, &text, 1);
  // A refused file always says why, except an empty one.
  if (code < 0 && code != viewer::kVlpEmptyFile && text.empty()) __builtin_trap();
  return 0;
}
