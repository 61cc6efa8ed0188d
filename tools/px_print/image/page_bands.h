// The page's bands computed by the image library's own threads while the
// plug-in prints: the library runs its pipeline top to bottom with a few
// threads (the decoder takes its rows one strip at a time, every other step,
// the colour transform, compositing, resampling and placement, runs on
// whichever thread computes a strip), and the strips go in page order into
// two band buffers in the driver's row layout: the band the plug-in prints
// and the next one, filled meanwhile. The buffers are made once for the
// page; the pixels are the pipeline's, whatever the threads.
#pragma once

#include <vips/vips8>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/band_source.h"

namespace pxprint {

class PageBands {
 public:
  // Starts computing `page` (8-bit, three bands) in bands of `rows` rows.
  // Nothing, with `error` saying why, when its buffers or its thread cannot
  // be had.
  static std::unique_ptr<PageBands> Start(const vips::VImage& page, std::int32_t rows, std::string* error);
  // Stops the computation and waits for it.
  ~PageBands();
  PageBands(const PageBands&) = delete;
  PageBands& operator=(const PageBands&) = delete;

  std::int32_t rows() const { return rows_; }
  // Band `index` (0 for the top), once all its rows are in; the band keeps
  // its pixels until the next call, which gives its buffer back for the
  // band after. Bands are taken in order.
  // False when the pipeline failed before the band was complete (error()
  // says why).
  bool Take(std::int32_t index, Band& band);
  std::string error() const;

 private:
  static constexpr std::int32_t kSlots = 2;  // the band taken and the one being filled

  PageBands(const vips::VImage& page, std::int32_t rows);
  void Compute();
  static int WriteStrip(VipsRegion* region, VipsRect* area, void* self);
  int write(VipsRegion* region, const VipsRect& area);

  vips::VImage page_;
  const std::int32_t width_, height_, rows_;
  const std::size_t rowBytes_;
  std::vector<std::uint8_t> slots_[kSlots];
  bool blank_[kSlots] = {};
  std::vector<std::uint8_t> whiteRow_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::int32_t asked_ = -1;     // the band of the latest Take
  std::int32_t complete_ = -1;  // the last band whose rows are all in
  bool finished_ = false;       // the pipeline has ended
  bool stop_ = false;
  bool ranOut_ = false;  // the pipeline failed and memory was short for its message
  std::string error_;
  std::thread thread_;
};

}  // namespace pxprint
