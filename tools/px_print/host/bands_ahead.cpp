// The page's bands rendered one ahead on a thread of their own.
#include "host/bands_ahead.h"

#include <new>
#include <system_error>

#include "host/memory_failure.h"

namespace pxprint {

BandsAhead::BandsAhead(BandSource& page, std::int32_t rows) : page_(page), rows_(rows) {
  if (page.bandsKept() < 2) return;
  try {
    worker_ = std::thread([this] { Render(); });
  } catch (const std::system_error&) {
    // No thread: the bands are rendered when they are asked for.
  }
}

BandsAhead::~BandsAhead() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void BandsAhead::Render() {
  for (;;) {
    {
      // The page keeps two bands: the next one may be rendered once the
      // one before it has been taken, which gives back the band before that.
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || !ready_; });
      if (stop_) return;
    }
    Rendered rendered;
    std::string why;
    try {
      rendered.ok = page_.NextBand(rows_, rendered.band);
      if (!rendered.ok) why = page_.error();
    } catch (const std::bad_alloc&) {
      why = std::string(kMemoryRanOut) + " while reading the image";
    } catch (const std::exception& e) {
      why = std::string("the image cannot be read to its end: ") + e.what();
    }
    {
      const std::lock_guard lock(mutex_);
      ready_ = rendered;
      if (!rendered.ok) failure_ = why;
    }
    changed_.notify_all();
    if (!rendered.ok) return;
  }
}

bool BandsAhead::NextBand(std::int32_t rows, Band& band) {
  if (!ahead()) return page_.NextBand(rows, band);
  std::unique_lock lock(mutex_);
  if (rows != rows_) {
    if (failure_.empty())
      failure_ = "bands of " + std::to_string(rows) + " rows asked for, of " + std::to_string(rows_) + " rendered";
    return false;
  }
  changed_.wait(lock, [&] { return ready_.has_value(); });
  if (!ready_->ok) return false;  // the end stays for every later call
  band = ready_->band;
  ready_.reset();
  lock.unlock();
  changed_.notify_all();
  return true;
}

std::string BandsAhead::error() const {
  if (!ahead()) return page_.error();
  const std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace pxprint
