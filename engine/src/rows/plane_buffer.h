// The row container that every stage of the engine shares.
//
// A PlaneBuffer holds `rows` rows; each row has `planeCount` planes of
// `rowWidth` samples (bytes, or 16-bit samples in a wide buffer) and its
// bookkeeping: `blank` (the row carries nothing; test it before reading the
// planes) and `emitted` (how often the row went out in a pass). Plane order:
// 0 K, 1 Y, 2 C, 3 M, 4 white, 5 second white bit-plane (highlight), 6 and 7
// third and fourth white bit-planes. Halftoned rows hold 8 dots per byte,
// leftmost dot in the top bit. All samples of a buffer live in one zeroed
// block; the planes of a row lie one after the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "engine_codes/pass_codes.h"

namespace engine {

// No buffer of the engine comes near this; larger requests are refused.
inline constexpr std::size_t kMaxPlaneBufferBytes = std::size_t{1} << 30;

class PlaneBuffer;
std::unique_ptr<PlaneBuffer> CreatePlaneBuffer(std::int32_t rows, std::int32_t width, std::int32_t planes,
                                               bool wide);

class PlaneRow {
 public:
  std::int32_t planeCount() const { return planeCount_; }
  std::int32_t rowWidth() const { return rowWidth_; }
  bool wide() const { return wide_; }

  bool blank() const { return blank_; }
  void setBlank(bool blank) { blank_ = blank; }
  std::int32_t emitted() const { return emitted_; }
  void addEmitted() { ++emitted_; }

  // Plane rows; valid for planes 0..planeCount()-1 of a buffer of the
  // matching width.
  std::uint8_t* bytePlane(std::int32_t plane) { return bytes_ + plane * rowWidth_; }
  const std::uint8_t* bytePlane(std::int32_t plane) const { return bytes_ + plane * rowWidth_; }
  std::uint16_t* widePlane(std::int32_t plane) { return wide16_ + plane * rowWidth_; }
  const std::uint16_t* widePlane(std::int32_t plane) const { return wide16_ + plane * rowWidth_; }

  // Zeroes every plane (the flags stay).
  void clearPlanes();
  // Zeroes what a writer of samples first .. first + count - 1 of planes
  // 0 .. planes - 1 leaves: those planes' samples outside the range and every
  // later plane. The range lies within the row.
  void clearAround(std::int32_t first, std::int32_t count, std::int32_t planes);

 private:
  friend class PlaneBuffer;
  friend std::unique_ptr<PlaneBuffer> CreatePlaneBuffer(std::int32_t, std::int32_t, std::int32_t, bool);
  friend std::int32_t CopyPlaneRow(PlaneRow& destination, const PlaneRow* source);
  friend std::int32_t CopyPlaneRange(PlaneRow& destination, const PlaneRow* source, std::int32_t first,
                                     std::int32_t last);

  std::int32_t planeCount_ = 0;
  std::int32_t rowWidth_ = 0;
  bool wide_ = false;
  bool blank_ = false;
  std::int32_t emitted_ = 0;
  std::uint8_t* bytes_ = nullptr;
  std::uint16_t* wide16_ = nullptr;
};

class PlaneBuffer {
 public:
  std::int32_t rows() const { return static_cast<std::int32_t>(rows_.size()); }
  PlaneRow& row(std::int32_t i) { return rows_[static_cast<std::size_t>(i)]; }
  const PlaneRow& row(std::int32_t i) const { return rows_[static_cast<std::size_t>(i)]; }

 private:
  friend std::unique_ptr<PlaneBuffer> CreatePlaneBuffer(std::int32_t, std::int32_t, std::int32_t, bool);
  std::vector<PlaneRow> rows_;
  std::vector<std::uint8_t> byteStore_;
  std::vector<std::uint16_t> wideStore_;
};

// A buffer of zeroed rows with blank and emitted 0; nullptr when the sizes
// are not positive or the buffer would exceed kMaxPlaneBufferBytes (each
// caller maps it to its own code). Running out of memory throws.
std::unique_ptr<PlaneBuffer> CreatePlaneBuffer(std::int32_t rows, std::int32_t width, std::int32_t planes, bool wide);

// Copies a whole row. kPlaneRowNoSource no source; kPlaneRowOtherShape rows of
// another shape. A blank source only marks the destination blank.
[[nodiscard]] std::int32_t CopyPlaneRow(PlaneRow& destination, const PlaneRow* source);
// Copies planes first..last of the source into planes 0.. of the destination.
// kPlaneRangeNoSource no source; kPlaneRangeDoesNotFit other width or kind, or
// a destination without exactly last - first + 1 planes.
[[nodiscard]] std::int32_t CopyPlaneRange(PlaneRow& destination, const PlaneRow* source, std::int32_t first,
                                          std::int32_t last);

}  // namespace engine
