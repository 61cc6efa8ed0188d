// libFuzzer target: the print-data parser on arbitrary bytes, and the
// preview drawn from what it read.
//
// The parse must end with a code on every input, never read or write out
// of bounds, overflow or allocate without bound. The viewer's choices come
// from the input's size: odd sizes parse with the highlight layer shown;
// one input in four is loaded from a file as the viewer opens it (with the
// bit-plane, Show White and the file's garment colour taken or not), the
// others are parsed from memory and drawn as the viewer draws them (Show
// White, no black ink, the garment colour from the last bytes). A job that
// loads has its text fields and density planes read as the dialog does.
// Mutations work on whole records (vlp_record_mutator.h); one in eight
// then cuts the job anywhere, inside an item too, as a partly written or
// copied file ends.
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "platform/testing/fuzz_scratch.h"
#include "viewer/vlp_file.h"
#include "vlp_record_mutator.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  const std::size_t mutated = vlp_fuzz::MutateJobRecords(data, size, maxSize, seed, LLVMFuzzerMutate);
  std::minstd_rand random(seed ^ 0x5bd1e995u);
  if (mutated < 2 || random() % 8 != 0) return mutated;
  return 1 + random() % (mutated - 1);
}

namespace {

// What the dialog reads of a loaded job.
void ReadLikeTheDialog(const viewer::CVlpFile& file) {
  const viewer::VlpJobFields& f = file.fields();
  std::size_t visible = 0;
  for (const std::string* text : {&f.jobComment, &f.jobName, &f.platenName, &f.mediaColorText})
    visible += viewer::VisibleText(*text).size();
  std::uint64_t dots = 0;
  for (const int plane : {viewer::kPlaneC, viewer::kPlaneM, viewer::kPlaneY, viewer::kPlaneK, viewer::kPlaneWhite})
    dots += viewer::DensitySum(file, plane);
  // Keeps the sums from being optimised away.
  if (visible == SIZE_MAX || dots == UINT64_MAX) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> job(data, size);
  const bool fromFile = (size >> 3 & 3) == 0;
  const std::string path = fromFile ? platform::testing::FuzzScratchFolder() + "job.vlp" : "fuzz.vlp";
  if (fromFile && !platform::testing::WriteScratchFile(path, job)) return 0;
  viewer::CVlpFile file(path);
  file.SetShowHighlight(static_cast<int>(size & 1));
  std::string text;
  std::uint32_t background = 0;
  int code;
  if (fromFile) {
    const bool noBackground = (size >> 5 & 3) == 0;
    code = file.LoadFile(&text, static_cast<int>(size >> 7 & 3), noBackground ? nullptr : &background,
                         static_cast<int>(size >> 1 & 1), static_cast<int>(size >> 2 & 1));
  } else {
    viewer::VlpReader reader(job);
    code = file.ParseJob(reader, &background, &text, 1);
  }
  // A refused file always says why, except an empty one.
  if (code < 0 && code != viewer::kVlpEmptyFile && text.empty()) __builtin_trap();
  if (code < 0) return 0;
  if (!fromFile) {
    const std::uint32_t garment = size >= 3 ? data[size - 1] | data[size - 2] << 8 | data[size - 3] << 16 : background;
    file.Render(static_cast<int>(size >> 1 & 1), garment, static_cast<int>(size >> 2 & 1));
  }
  ReadLikeTheDialog(file);
  return 0;
}
