// The custom colour conversion: record checks, building the parts, a line.
#include "custom_conversion.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "chroma_adjust.h"
#include "improve_table.h"

namespace engine {

namespace {

// Both the Improve and the Chroma level are held to 0..40, ends included.
constexpr std::int32_t kMaxLevel = 40;
constexpr std::int32_t kLutDepth = 10;
constexpr std::int32_t kRawSeparationMode = 5;

// A path field of the record: up to its first NUL, never past the field.
template <std::size_t N>
std::string_view Field(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

bool OutsideLevels(std::int32_t level) { return level < 0 || level > kMaxLevel; }

// The table, rebuilt through the Improve curve and the Chroma curve as the
// record asks. The Improve table lives only for the rebuild.
[[nodiscard]] std::int32_t BuildLut(CustomImgPrcsHandle& handle, const CustomImgPrcsParam& param) {
  // Stays empty when the record names no Improve file; that is what later decides whether the
  // table is rebuilt through a curve.
  std::unique_ptr<ImproveTable> improve;
  std::int32_t code = 0;
  if (!Field(param.improvePath).empty()) {
    improve = CreateImproveTable(Field(param.improvePath), param.improveLevel, code);
    if (!improve) return code;
  }
  // Without a table path there is nothing to rebuild, so the Improve table just read is dropped; a
  // failure to read it has already ended the build above.
  if (Field(param.lutPath).empty()) return 0;
  handle.lut = CreateRgbLut(Field(param.lutPath), true, &code);
  if (!handle.lut) return code;
  // Every later step reads the table's output as 3 x uint16 on the
  // 0..1020 scale: a table of another depth would write bytes, or read six
  // bytes per pixel from a line of three.
  if (handle.lut->depth != kLutDepth) return kLutDepthDiffers;
  // Both rebuilds act on the same table, so their order counts: Chroma works on colours the
  // Improve curve has already changed.
  if (improve)
    if ((code = ResampleRgbLutThroughCurve(handle.lut.get(), improve->curve, kLutDepth)) < 0) return code;
  // A Chroma level of 0 passes validation but skips the rebuild, whereas an Improve file is
  // applied at level 0 too.
  if (!Field(param.chromaOn).empty() && param.chromaLevel > 0)
    if ((code = ResampleLutThroughChroma(handle.lut.get(), param.chromaLevel)) < 0) return code;
  return 0;
}

// Stops at the first part that fails; parts already built stay in the handle and are freed with it
// by the caller.
[[nodiscard]] std::int32_t BuildParts(CustomImgPrcsHandle& handle, const CustomImgPrcsParam& param) {
  std::int32_t code = BuildLut(handle, param);
  if (code < 0) return code;
  if (param.separationOn) {
    handle.separation = CreateSeparationTable(param.separationMode, Field(param.grayPath), &code);
    if (!handle.separation) return code;
  }
  if (param.separationMode == kRawSeparationMode) {
    handle.rawSeparation = true;
  } else if (!Field(param.calibrationPath).empty()) {
    handle.calibration = CreateCalibrationTable(Field(param.calibrationPath), std::nullopt, &code);
    if (!handle.calibration) return code;
  }
  // The limiter is built in mode 5 too, so a limit that cannot be built fails the open even though
  // raw lines bypass it.
  if (param.inkLimitPercent != 0) {
    handle.inkLimiter = CreateInkLimiter(param.inkLimitPercent, true, param.blackFactor, &code);
    if (!handle.inkLimiter) return code;
  }
  return 0;
}

}  // namespace

std::int32_t ValidateCustomParam(const CustomImgPrcsParam& param) {
  std::int32_t code = 0;
  const bool table = !Field(param.lutPath).empty() || !Field(param.improvePath).empty();
  const bool inkSteps = !Field(param.calibrationPath).empty() || param.inkLimitPercent != 0;
  // A table yields three RGB values per pixel while calibration and ink limit work on four ink
  // planes, so only a separation can join them.
  if (param.separationOn == 0 && table && inkSteps) code = kCustomLutWithoutSeparation;
  if (!Field(param.improvePath).empty() && OutsideLevels(param.improveLevel)) code = kCustomBadImproveLevel;
  // With improveLevel 41 and chromaLevel -1, both fields set, this assignment wins and the Chroma
  // code is returned.
  if (!Field(param.chromaOn).empty() && OutsideLevels(param.chromaLevel)) code = kCustomBadChromaLevel;
  return code;
}

std::unique_ptr<CustomImgPrcsHandle> OpenCustomConversion(const CustomImgPrcsParam& param, std::int32_t* error) {
  auto fail = [error](std::int32_t code) {
    if (error) *error = code;
    return nullptr;
  };
  if (error) *error = 0;
  auto handle = std::make_unique<CustomImgPrcsHandle>();
  // Runs before any data file is opened, so a bad record costs no file access.
  if (const std::int32_t code = ValidateCustomParam(param); code < 0) return fail(code);
  if (const std::int32_t code = BuildParts(*handle, param); code < 0) return fail(code);
  return handle;
}

std::int32_t ConvertCustomLine(const CustomImgPrcsHandle* handle, std::int32_t count, const std::uint8_t* data,
                               std::int16_t* out) {
  if (!handle || count <= 0) return 0;
  // Keeps the table's three values per pixel away from the four-plane steps below, which would
  // read a fourth value that was never filled.
  if (handle->lut && !handle->separation && (handle->calibration || handle->inkLimiter))
    return kCustomBadCombination;
  if (!data || !out) return kCustomNoWorkMemory;

  const auto n = static_cast<std::size_t>(count);
  const bool separation = handle->separation != nullptr;
  std::vector<std::uint16_t> work(n * (separation ? 3 : 4));
  std::int32_t result = 0;
  // Keeps the first failure only; later steps may still run and the line is still written out.
  auto keep = [&result](std::int32_t code) {
    if (result == 0 && code < 0) result = code;
  };
  if (handle->lut)
    keep(ApplyRgbLutLine(handle->lut.get(), data, work.data(), count));
  else
    for (std::size_t i = 0; i < work.size(); ++i) work[i] = static_cast<std::uint16_t>(data[i] * 4);

  // Out as 16-bit values; the bit patterns are the caller's unsigned amounts.
  auto put = [out](std::size_t i, std::uint32_t v) {
    // The largest amount, 65280, fits 16 bits unsigned but reads as -256 through the int16 output,
    // hence the copy of bits instead of a value conversion.
    const auto u = static_cast<std::uint16_t>(v);
    std::memcpy(out + i, &u, sizeof u);
  };
  // RGB leaves here, three interleaved values per pixel: byte 255 became 1020 and goes out as
  // 65280.
  if (!separation && !handle->calibration && !handle->inkLimiter) {
    for (std::size_t i = 0; i < 3 * n; ++i) put(i, std::uint32_t{work[i]} * 64);
    return result;
  }

  // The four planes lie end to end, so value i of plane p is at p * n + i; the planes point into
  // this vector, which must not be resized.
  std::vector<std::uint16_t> planeStore(4 * n);
  InkPlanes planes;
  planes.count = 4;
  for (std::size_t p = 0; p < 4; ++p) planes.plane[p] = planeStore.data() + p * n;

  // Unseparated input is copied index for index, so its bytes must already be in plane order, n
  // per ink; 255 arrives as 1020 and becomes 4080.
  if (separation)
    keep(SeparateLine(handle->separation.get(), work.data(), std::span(planes.plane.data(), 4), count, 0));
  else
    for (std::size_t i = 0; i < 4 * n; ++i) planeStore[i] = static_cast<std::uint16_t>(work[i] * 4);

  // Raw values are already 0 or 65280, and a further x 16 would overflow 16 bits; the other modes
  // still need it, 4080 x 16 being 65280.
  if (!handle->rawSeparation) {
    if (handle->calibration)
      keep(CalibrateLine4(handle->calibration.get(), planes, count, 0, kCalibrationBadLine4));
    else
      for (std::uint16_t& v : planeStore) v = static_cast<std::uint16_t>(v * 16);
    // Skipped after any earlier failure, so the limiter never works on planes a failed step left
    // incomplete.
    if (result == 0 && handle->inkLimiter) keep(LimitInkLine(handle->inkLimiter.get(), planes, count));
  }
  // Output is planar: after a separation with n = 2, out[0..1] are K and out[2..3] are Y.
  for (std::size_t i = 0; i < 4 * n; ++i) put(i, planeStore[i]);
  return result;
}

}  // namespace engine
