// The page's bands from the image library's threaded pipeline.
#include "image/page_bands.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

#include "host/memory_failure.h"

namespace pxprint {

// Runs a libvips pipeline on a background thread and passes its rows to the job as bands through a
// small ring of buffers. Start allocates the buffers and launches the thread; the library then
// hands strips to write, which fills one slot after another, while Take waits for the band it
// wants. The writer may go one band beyond the latest one asked for, so each Take also lets it
// move on. The counters are shared under one mutex, and one condition variable wakes both sides.
// Bands are to be taken in rising order, and a band's pixels must not be used after the next Take.
PageBands::PageBands(const vips::VImage& page, std::int32_t rows)
    : page_(page), width_(page.width()), height_(page.height()), rows_(rows), rowBytes_(BandRowBytes(width_)) {}

// Needs rows of at least 1, since write divides by it, and a non-null error, which is written
// without a check on failure.
std::unique_ptr<PageBands> PageBands::Start(const vips::VImage& page, std::int32_t rows, std::string* error) {
  std::unique_ptr<PageBands> bands(new PageBands(page, rows));
  // A page shorter than one band needs only its own rows: 100 rows with bands of 128 allocate 100.
  const std::size_t bandBytes = bands->rowBytes_ * static_cast<std::size_t>(std::min(rows, bands->height_));
  try {
    // Only the padding is set here: every row's pixels are written.
    for (std::vector<std::uint8_t>& slot : bands->slots_) slot.assign(bandBytes, 0);
    bands->whiteRow_.assign(static_cast<std::size_t>(bands->width_) * 3, 255);
  } catch (const std::bad_alloc&) {
    *error = std::string(kMemoryRanOut) + " while making the image's " + std::to_string(kSlots) + " bands of " +
             std::to_string(bandBytes) + " bytes (--band-height sets their rows)";
    return nullptr;
  }
  try {
    // The thread keeps the raw pointer, which stays good when the unique_ptr is moved because the
    // object itself does not move.
    bands->thread_ = std::thread([b = bands.get()] { b->Compute(); });
  } catch (const std::system_error& e) {
    *error = std::string(kMemoryRanOut) + " while starting the thread that reads the image (" + e.what() + ")";
    return nullptr;
  }
  return bands;
}

PageBands::~PageBands() {
  {
    // Set under the mutex so that a writer between testing its condition and going to sleep cannot
    // miss the wake-up. The join then keeps the buffers alive until the thread has left them; a
    // writer in mid-band sees stop_ only at the next band's first row.
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PageBands::Compute() {
  // Blocks until the whole page has been written or a strip callback returns non-zero.
  const int result = vips_sink_disc(page_.get_image(), &PageBands::WriteStrip, this);
  // Memory too short for the library's message ends the reading all the
  // same; the job then says that memory ran out.
  bool noMemoryForMessage = false;
  std::string why;
  try {
    if (result != 0) {
      // The library's error text is a shared buffer, so it is copied here and cleared below to
      // keep it out of later messages.
      why = vips_error_buffer();
      while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    }
  } catch (const std::bad_alloc&) {
    noMemoryForMessage = true;
  }
  if (result != 0) vips_error_clear();
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
    try {
      // A stop asked for by the destructor also makes the sink fail, but is not a reading error.
      if (result != 0 && !stop_ && !noMemoryForMessage)
        error_ = SaysMemoryRanOut(why) ? std::string(kMemoryRanOut) + " while reading the image (" + why + ")"
                                       : "the image cannot be read to its end: " + why;
    } catch (const std::bad_alloc&) {
      noMemoryForMessage = true;
    }
    ranOut_ = noMemoryForMessage && !stop_;
  }
  changed_.notify_all();
}

int PageBands::WriteStrip(VipsRegion* region, VipsRect* area, void* self) {
  return static_cast<PageBands*>(self)->write(region, *area);
}

// Called on the library's writing thread with each strip of whole rows, in
// page order; waits while the band a row belongs to still holds one the
// plug-in may read.
int PageBands::write(VipsRegion* region, const VipsRect& area) {
  const std::size_t pixelBytes = static_cast<std::size_t>(width_) * 3;
  for (std::int32_t y = area.top; y < area.top + area.height; ++y) {
    // With bands of 128 rows, y = 300 falls in band 2 at row 44. A strip may cross a band's edge,
    // so this is worked out for each row.
    const std::int32_t band = y / rows_;
    const std::int32_t slot = band % kSlots;
    const std::int32_t row = y - band * rows_;
    if (row == 0) {
      std::unique_lock lock(mutex_);
      // Checked only at a band's first row: once band 3 has been asked for, band 4 may be filled
      // and band 5 waits. The rows are then copied without the lock, as Take does not touch a slot
      // until complete_ reaches its band.
      changed_.wait(lock, [&] { return stop_ || band <= asked_ + 1; });
      if (stop_) return -1;
      blank_[slot] = true;
    }
    std::uint8_t* target = slots_[slot].data() + rowBytes_ * static_cast<std::size_t>(row);
    std::memcpy(target, VIPS_REGION_ADDR(region, 0, y), pixelBytes);
    blank_[slot] = blank_[slot] && std::memcmp(target, whiteRow_.data(), pixelBytes) == 0;
    // The last band may be short: a page of 300 rows in bands of 128 ends band 2 at row 43.
    if (row == rows_ - 1 || y == height_ - 1) {
      {
        const std::lock_guard lock(mutex_);
        complete_ = band;
      }
      changed_.notify_all();
    }
  }
  return 0;
}

bool PageBands::Take(std::int32_t index, Band& band) {
  std::unique_lock lock(mutex_);
  // Has to come before the wait, since the writer may itself be waiting for this number to rise.
  asked_ = index;
  changed_.notify_all();
  // The end of the thread also ends the wait, so a failed read cannot block the job, and bands
  // completed before the failure are still handed out.
  changed_.wait(lock, [&] { return complete_ >= index || finished_; });
  if (complete_ < index) {
    if (error_.empty()) error_ = "the image ended before row " + std::to_string(index * rows_);
    return false;
  }
  const std::int32_t slot = index % kSlots;
  // For 300 rows in bands of 128, band 2 gets 300 - 256 = 44 rows.
  const std::int32_t rows = std::min(rows_, height_ - index * rows_);
  band.firstRow = index * rows_;
  band.rows = rows;
  band.blank = blank_[slot];
  band.pixels = std::span(slots_[slot].data(), rowBytes_ * static_cast<std::size_t>(rows));
  return true;
}

std::string PageBands::error() const {
  const std::lock_guard lock(mutex_);
  if (error_.empty() && ranOut_) return std::string(kMemoryRanOut) + " while reading the image";
  return error_;
}

}  // namespace pxprint
