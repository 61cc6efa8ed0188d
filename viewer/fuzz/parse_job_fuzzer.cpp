// libFuzzer target: the print-data parser on arbitrary bytes, and the
// preview drawn from what it read.
//
// The parse must end with a code on every input, never read or write out
// of bounds, overflow or allocate without bound. Odd-sized inputs are
// parsed with the highlight layer shown, so both layer paths are covered.
// A job that loads is drawn as the viewer draws it, with the other choices
// (Show White, no black ink, the garment colour) taken from the input.
// Mutations work on whole records (vlp_record_mutator.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "viewer/vlp_file.h"
#include "vlp_record_mutator.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  return vlp_fuzz::MutateJobRecords(data, size, maxSize, seed, LLVMFuzzerMutate);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  viewer::CVlpFile file("fuzz.vlp");
  file.SetShowHighlight(static_cast<int>(size & 1));
  viewer::VlpReader reader(std::span<const std::uint8_t>(data, size));
  std::string text;
  std::uint32_t background = 0;
  const int code = file.ParseJob(reader, &background, &text, 1);
  // A refused file always says why, except an empty one.
  if (code < 0 && code != viewer::kVlpEmptyFile && text.empty()) __builtin_trap();
  if (code >= 0) {
    const std::uint32_t garment = size >= 3 ? data[size - 1] | data[size - 2] << 8 | data[size - 3] << 16 : background;
    file.Render(static_cast<int>(size >> 1 & 1), garment, static_cast<int>(size >> 2 & 1));
  }
  return 0;
}
