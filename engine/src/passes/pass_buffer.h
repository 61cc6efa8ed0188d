// The pass buffer: one layer's halftoned rows in a ring, handed to the pass
// emitter pass by pass as the interlace completes them.
//
// The page's rows arrive in order, one per push, and land in the ring from
// the feed plan's first write row on. The pass whose nozzle 0 is ring row
// `passBase` covers ring rows passBase + k * size (k = 0..127, mod the ring
// size); it is emitted once the last nozzle row of the pass after it has
// arrived (the `trigger` row), since the emitter needs that pass's margins
// first. At page end the remaining passes are flushed with blank rows.
// Operations return 0 or a negative code: PassBufferCode of their own, the
// codes of the plane buffer copy, the row shifter, the emitter and the
// writer passed through.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "band_scan.h"
#include "dot_table.h"
#include "engine_codes/pass_codes.h"
#include "feed_plan.h"
#include "k315imgprcs2.h"
#include "pass_emitter.h"
#include "plane_buffer.h"
#include "print_data_format.h"
#include "print_data_writer.h"
#include "row_shifter.h"

namespace engine {

// Planes of a layer in the halftoned row: colour 0..3 (K, Y, C, M); white
// 4, or 4..7 with multi-level white; highlight 5.
struct LayerPlanes {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::int32_t count() const { return last - first + 1; }
};
LayerPlanes PlanesOfLayer(print_data::LayerKind kind, const WhiteSettings& white);

struct PassBufferConfig {
  std::int32_t yResolutionIndex = 0;
  std::int32_t rowBytes = 0;              // bytes of a halftoned plane row
  std::int32_t compression = 0;           // 0 none, 1 run-length, 2 zlib
  std::int32_t headMoveMode = 0;
  std::int32_t bidiShift = 0;             // -8..8 dots for odd nozzle rows
  std::int32_t compressionThreshold = 0;  // 0..100
  std::int32_t customFeeds = 0;
  std::array<std::int32_t, kFeedSlots> feedTable{};
  print_data::LayerKind kind = print_data::LayerKind::Color;
  WhiteSettings white{};                  // as processed (multi-level cleared for a highlight layer)
  std::int32_t multiPass = 0;             // the colour layer of a multi-pass job
  PrintDataWriter* writer = nullptr;
};

class PassBuffer {
 public:
  std::int32_t ringSize() const { return ringSize_; }
  std::int32_t size() const { return size_; }
  std::int32_t writeIndex() const { return writeIndex_; }
  std::int32_t passBase() const { return passBase_; }
  std::int32_t trigger() const { return trigger_; }
  std::int32_t feedIndex() const { return feedIndex_; }
  std::span<const std::int32_t> feeds() const { return feeds_; }
  std::int32_t planeCount() const { return planeCount_; }
  const PlaneBuffer& ring() const { return *ring_; }

 private:
  friend std::unique_ptr<PassBuffer> CreatePassBuffer(const PassBufferConfig&, std::int32_t*);
  friend std::int32_t PushRows(PassBuffer*, const PlaneRow*);
  friend std::int32_t FlushPasses(PassBuffer*);
  friend std::int32_t EmitPass(PassBuffer&);
  friend void AdvancePass(PassBuffer&);
  friend std::span<const DotTable> PassDots(const PassBuffer*);

  std::int32_t rowsPerPush_ = 1;
  std::unique_ptr<PlaneBuffer> ring_;
  std::int32_t ringSize_ = 0;
  std::int32_t size_ = 0;
  std::int32_t writeIndex_ = 0;
  std::int32_t feedIndex_ = 0;
  std::int32_t passBase_ = 0;
  std::int32_t trigger_ = 0;
  std::array<std::int32_t, kFeedSlots> feeds_{};
  PassScan next_;
  PassScan current_;
  bool first_ = true;
  std::int32_t direction_ = 1;
  std::unique_ptr<RowShifter> shifter_;
  std::unique_ptr<PassEmitter> emitter_;
  std::vector<DotTable> dots_;
  std::int32_t planeCount_ = 0;
  std::int32_t firstPlane_ = 0;
  std::int32_t lastPlane_ = 0;
};

// A buffer with an empty ring and zero dot tables; nullptr with the code in
// `error`: kPassBufferNoFeedPlan no feed table for the y index or unusable
// custom feeds, kPassBufferNoRingMemory a ring beyond the plane buffer
// limit, the row shifter's and the emitter's creation codes.
std::unique_ptr<PassBuffer> CreatePassBuffer(const PassBufferConfig& config, std::int32_t* error);

// Takes the layer's planes of one halftoned row (blank flag and printing count
// along) and emits the pass that it completes. kPassBufferBadPush for no
// buffer.
[[nodiscard]] std::int32_t PushRows(PassBuffer* buffer, const PlaneRow* halftoned);

// Page end: emits every pass that can hold a written row, the rows after the
// page's last row taken as blank, then the held pass. kPassBufferBadFlush for
// no buffer.
[[nodiscard]] std::int32_t FlushPasses(PassBuffer* buffer);

// Shifts and scans the pass after the one at `passBase` (and, the first
// time, that pass itself) and emits the pass at `passBase`.
[[nodiscard]] std::int32_t EmitPass(PassBuffer& buffer);
// Moves `passBase` to the next pass and recomputes the trigger row.
void AdvancePass(PassBuffer& buffer);

// The layer's dot tables, one per plane; empty for no buffer.
std::span<const DotTable> PassDots(const PassBuffer* buffer);

}  // namespace engine
