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
//
// The vector kernels (the rows' dots, the drawing, the density sums) run in
// the copy of one of the processor targets the build made, chosen by the
// input's bytes, so that every copy is fuzzed on whatever processor runs the
// fuzzing. A stretch of the input is also decoded as a run-length row by the
// decoder the parser runs and by its plain reference, which must agree.
//
// Mutations work on whole records (vlp_record_mutator.h); one in eight
// then cuts the job anywhere, inside an item too, as a partly written or
// copied file ends. Jobs with a large preview are mostly made again or
// refused (kLargePreviewPixels).
#include <hwy/targets.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/modules/module_location.h"
#include "platform/testing/fuzz_scratch.h"
#include "raster/run_length_row.h"
#include "viewer/viewer_strings.h"
#include "viewer/vlp_file.h"
#include "vlp_record_mutator.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// A job whose preview has more pixels than this takes up to a thousand
// times as long as the others (the 14 x 16 inch platen at 600 dpi has 1.27
// million, megabytes of buffers to clear, fill, draw and sum) and reaches
// nothing more than its buffers' sizes; the seeds' small platens have some
// thousands. Such a job is made again by the mutator where it can, and run
// for one input in kLargePreviewOneIn (chosen by its bytes, so that a kept
// one runs again); the others are refused.
constexpr std::int64_t kLargePreviewPixels = 64 * 1024;
constexpr std::uint64_t kLargePreviewOneIn = 256;

std::size_t MutateOnce(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
  const std::size_t mutated = vlp_fuzz::MutateJobRecords(data, size, maxSize, seed, LLVMFuzzerMutate);
  std::minstd_rand random(seed ^ 0x5bd1e995u);
  if (mutated < 2 || random() % 8 != 0) return mutated;
  return 1 + random() % (mutated - 1);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  thread_local std::vector<std::uint8_t> original;
  original.assign(data, data + size);
  std::minstd_rand random(seed);
  for (int attempt = 0;; ++attempt) {
    const std::size_t mutated = MutateOnce(data, size, maxSize, attempt == 0 ? seed : static_cast<unsigned>(random()));
    if (attempt == 3 || vlp_fuzz::PreviewPixels(data, mutated) <= kLargePreviewPixels) return mutated;
    std::memcpy(data, original.data(), size);
  }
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

// Choices from the input's bytes beyond its size: a mix of its size and
// sixteen of its bytes, so that a mutation anywhere in a small job, and
// most mutations of a large one, choose anew.
std::uint64_t Choices(std::span<const std::uint8_t> job) {
  std::uint64_t h = job.size() * 0x9E3779B97F4A7C15u;
  for (std::size_t k = 0; k < 16 && !job.empty(); ++k) h = (h ^ job[job.size() * k / 16]) * 0x100000001B3u;
  h ^= h >> 31;
  return h * 0xD6E8FEB86659FD93u ^ (h >> 29);
}

// A stretch of the job decoded as a run-length row of a line of 1..300
// bytes from a position in it, with the record now and then longer than
// the bytes there are: both decoders give the same code, and on success the
// same end and line.
void CompareRunLengthDecoders(std::span<const std::uint8_t> job, std::uint64_t choices) {
  if (job.empty()) return;
  const std::size_t from = (choices >> 8) % job.size();
  const std::span<const std::uint8_t> payload = job.subspan(from, std::min<std::size_t>(job.size() - from, 256));
  const std::size_t length = payload.size() + ((choices >> 24 & 3) == 0 ? (choices >> 26) % 8 : 0);
  const std::size_t lineBytes = 1 + (choices >> 32) % 300;
  const std::size_t start = (choices >> 44) % (lineBytes + 1);
  std::uint8_t fast[300], plain[300];
  std::memset(fast, 0xA5, sizeof fast);
  std::memset(plain, 0xA5, sizeof plain);
  const viewer::RunLengthRow got = viewer::DecodeRunLengthRow(payload, length, std::span(fast, lineBytes), start);
  const viewer::RunLengthRow want =
      viewer::DecodeRunLengthRowReference(payload, length, std::span(plain, lineBytes), start);
  if (got.code != want.code) __builtin_trap();
  if (got.code == 0 && (got.end != want.end || std::memcmp(fast, plain, got.end) != 0)) __builtin_trap();
}

// Runs the vector kernels in one target's copy while it lives: the best
// one the processor has for most inputs, each of the others for one in
// 8 * (their number), the emulated one (a hundred times as slow as the
// rest) for one in 8 of those. The best one is the copy that runs in use.
class VectorTarget {
 public:
  explicit VectorTarget(std::uint64_t choice) {
    // The targets this build made that the processor runs, the best first.
    static const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
    if (targets.size() < 2 || choice % 8 != 0) return;
    const std::int64_t target = targets[1 + choice / 8 % (targets.size() - 1)];
    if ((target & (HWY_EMU128 | HWY_SCALAR)) != 0 && choice / 64 % 8 != 0) return;
    mocked_ = true;
    hwy::SetSupportedTargetsForTest(target);
  }
  ~VectorTarget() {
    if (mocked_) hwy::SetSupportedTargetsForTest(0);
  }
  VectorTarget(const VectorTarget&) = delete;
  VectorTarget& operator=(const VectorTarget&) = delete;

 private:
  bool mocked_ = false;
};

}  // namespace

// The viewer's module is not loaded in the target, so its texts (the levels,
// On and Off of the settings) are never found; said once here, the parser
// no longer searches the loaded modules for it at every record that names
// a text.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::OverrideModuleFolder(viewer::kViewerModuleName, "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> job(data, size);
  const std::uint64_t choices = Choices(job);
  if ((choices >> 56) % kLargePreviewOneIn != 0 && vlp_fuzz::PreviewPixels(data, size) > kLargePreviewPixels)
    return -1;
  CompareRunLengthDecoders(job, choices);
  const VectorTarget vectors(choices);

  const bool fromFile = (size >> 3 & 3) == 0;
  // The file in memory: written afresh for every input at no cost of a disk.
  static platform::testing::ScratchMemoryFile scratch;
  const std::string path = fromFile ? scratch.path() : "fuzz.vlp";
  if (fromFile && !scratch.Write(job)) return 0;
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
