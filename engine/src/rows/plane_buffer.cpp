// The row container of the engine's stages.
#include "plane_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace engine {

// Keeps a set of plane rows in one zeroed block of 8-bit or 16-bit samples. CreatePlaneBuffer owns
// the block and gives each PlaneRow a pointer to its slice, where the planes lie one after
// another, each rowWidth_ samples long. Clearing and copying work through these pointers and pick
// the sample type by wide_, so a row is usable only while its buffer's store stays in place.
void PlaneRow::clearPlanes() {
  const std::size_t samples = static_cast<std::size_t>(planeCount_) * static_cast<std::size_t>(rowWidth_);
  if (wide_)
    std::fill_n(wide16_, samples, std::uint16_t{0});
  else
    std::fill_n(bytes_, samples, std::uint8_t{0});
}

// Zeroes everything except samples first to first + count - 1 of the leading `planes` planes;
// planes after those are cleared whole. The caller must keep first + count within the row width,
// as the tail is an unsigned difference. Width 10, first 2 and count 5 clear samples 0..1 and
// 7..9.
void PlaneRow::clearAround(std::int32_t first, std::int32_t count, std::int32_t planes) {
  const auto width = static_cast<std::size_t>(rowWidth_);
  const auto head = static_cast<std::size_t>(first), tail = width - head - static_cast<std::size_t>(count);
  const std::int32_t kept = std::clamp(planes, 0, planeCount_);
  auto clear = [&](auto* samples) {
    using Sample = std::remove_pointer_t<decltype(samples)>;
    for (std::int32_t p = 0; p < kept; ++p, samples += width) {
      std::fill_n(samples, head, Sample{0});
      std::fill_n(samples + width - tail, tail, Sample{0});
    }
    // The loop has moved samples past the kept planes, so this fill starts at the first plane to
    // be cleared whole.
    std::fill_n(samples, static_cast<std::size_t>(planeCount_ - kept) * width, Sample{0});
  };
  if (wide_)
    clear(wide16_);
  else
    clear(bytes_);
}

std::unique_ptr<PlaneBuffer> CreatePlaneBuffer(std::int32_t rows, std::int32_t width, std::int32_t planes,
                                               bool wide) {
  if (rows <= 0 || width <= 0 || planes <= 0) return nullptr;
  const std::size_t perRow = static_cast<std::size_t>(width) * static_cast<std::size_t>(planes);
  // Dividing first tells whether the product below would overflow, without computing it.
  if (perRow > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(rows)) return nullptr;
  const std::size_t samples = perRow * static_cast<std::size_t>(rows);
  // The limit is in bytes, so a wide buffer may hold only half as many samples.
  if (samples > kMaxPlaneBufferBytes / (wide ? 2 : 1)) return nullptr;
  auto buffer = std::unique_ptr<PlaneBuffer>(new PlaneBuffer);
  buffer->rows_.resize(static_cast<std::size_t>(rows));
  if (wide)
    buffer->wideStore_.assign(samples, 0);
  else
    buffer->byteStore_.assign(samples, 0);
  // The store has its final size by now; resizing it later would leave these row pointers
  // dangling.
  for (std::int32_t i = 0; i < rows; ++i) {
    PlaneRow& row = buffer->rows_[static_cast<std::size_t>(i)];
    row.planeCount_ = planes;
    row.rowWidth_ = width;
    row.wide_ = wide;
    const std::size_t offset = perRow * static_cast<std::size_t>(i);
    if (wide)
      row.wide16_ = buffer->wideStore_.data() + offset;
    else
      row.bytes_ = buffer->byteStore_.data() + offset;
  }
  return buffer;
}

std::int32_t CopyPlaneRow(PlaneRow& destination, const PlaneRow* source) {
  if (!source) return kPlaneRowNoSource;
  destination.blank_ = source->blank_;
  // A blank row passes on only its flag: the destination keeps its old samples and emitted count,
  // and the shapes need not match.
  if (source->blank_) return 0;
  if (source->wide_ != destination.wide_ || source->planeCount_ != destination.planeCount_ ||
      source->rowWidth_ != destination.rowWidth_)
    return kPlaneRowOtherShape;
  const std::size_t samples = static_cast<std::size_t>(source->planeCount_) * static_cast<std::size_t>(source->rowWidth_);
  if (source->wide_)
    std::memcpy(destination.wide16_, source->wide16_, samples * sizeof(std::uint16_t));
  else
    std::memcpy(destination.bytes_, source->bytes_, samples);
  destination.emitted_ = source->emitted_;
  return 0;
}

std::int32_t CopyPlaneRange(PlaneRow& destination, const PlaneRow* source, std::int32_t first,
                            std::int32_t last) {
  if (!source) return kPlaneRangeNoSource;
  destination.blank_ = source->blank_;
  if (source->blank_) return 0;
  // The destination must have exactly the planes of the range: first 1 and last 3 need a
  // three-plane row, where source plane 1 becomes plane 0.
  if (source->wide_ != destination.wide_ || source->rowWidth_ != destination.rowWidth_ || first < 0 ||
      last >= source->planeCount_ || last < first || destination.planeCount_ != last - first + 1)
    return kPlaneRangeDoesNotFit;
  const std::size_t samples = static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(source->rowWidth_);
  if (source->wide_)
    std::memcpy(destination.wide16_, source->widePlane(first), samples * sizeof(std::uint16_t));
  else
    std::memcpy(destination.bytes_, source->bytePlane(first), samples);
  destination.emitted_ = source->emitted_;
  return 0;
}

}  // namespace engine
