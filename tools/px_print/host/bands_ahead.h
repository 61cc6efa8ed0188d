// The page's next band rendered on a thread of its own while the plug-in
// prints the current one, so that reading and converting the image overlaps
// the engine's work. The bands, their order and their pixels are those of
// the page itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/band_source.h"

namespace pxprint {

class BandsAhead final : public BandSource {
 public:
  // Bands of `rows` rows from `page`, which outlives this. A page that keeps
  // fewer than two bands, or a thread the system does not give, leaves the
  // bands to be rendered when they are asked for.
  BandsAhead(BandSource& page, std::int32_t rows);
  // Waits for the band being rendered, then stops.
  ~BandsAhead() override;
  BandsAhead(const BandsAhead&) = delete;
  BandsAhead& operator=(const BandsAhead&) = delete;

  std::int32_t width() const override { return page_.width(); }
  std::int32_t height() const override { return page_.height(); }
  // `rows` must be the rows given at construction (another number ends the
  // page with an error).
  bool NextBand(std::int32_t rows, Band& band) override;
  std::string error() const override;
  std::int32_t bandsKept() const override { return 1; }

  // Whether the bands are rendered ahead on a thread of their own.
  bool ahead() const { return worker_.joinable(); }

 private:
  struct Rendered {
    bool ok = false;
    Band band;
  };
  void Render();

  BandSource& page_;
  const std::int32_t rows_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Rendered> ready_;  // rendered, not yet taken; at the end, the end
  bool stop_ = false;
  std::string failure_;  // why the bands ended early
  std::thread worker_;
};

}  // namespace pxprint
