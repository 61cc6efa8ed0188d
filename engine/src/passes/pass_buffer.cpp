// The pass buffer: ring, trigger, pass emission and page-end flush.
#include "pass_buffer.h"

namespace engine {
namespace {

// The C++ remainder keeps the sign of the dividend, so a negative row needs ringSize added: in a
// ring of 646 rows, -1 becomes 645 and 762 becomes 116.
std::int32_t Wrap(std::int64_t row, std::int32_t ringSize) {
  const std::int64_t r = row % ringSize;
  return static_cast<std::int32_t>(r < 0 ? r + ringSize : r);
}

// The ring row of the last nozzle of the pass `feed` rows after `passBase`.
std::int32_t TriggerRow(std::int32_t size, std::int32_t ringSize, std::int32_t passBase, std::int32_t feed) {
  return Wrap(std::int64_t{size} * (kNozzles - 1) + feed + passBase, ringSize);
}

// Whether `row` lies in the ring rows from `from` up to (not including) `to`, cyclically.
bool InCyclicRange(std::int32_t row, std::int32_t from, std::int32_t to) {
  // The range is empty when both ends are equal. One that passes the ring's end, say 600 up to 81
  // of 646 rows, takes 600..645 and 0..80.
  if (from <= to) return row >= from && row < to;
  return row >= from || row < to;
}

}  // namespace

LayerPlanes PlanesOfLayer(print_data::LayerKind kind, const WhiteSettings& white) {
  switch (kind) {
    case print_data::LayerKind::White: return white.whiteMultiLevel ? LayerPlanes{4, 7} : LayerPlanes{4, 4};
    case print_data::LayerKind::Highlight: return {5, 5};
    case print_data::LayerKind::Color:
      break;
  }
  return {0, 3};
}

std::unique_ptr<PassBuffer> CreatePassBuffer(const PassBufferConfig& config, std::int32_t* error) {
  auto fail = [error](std::int32_t code) {
    if (error) *error = code;
    return nullptr;
  };
  auto b = std::unique_ptr<PassBuffer>(new PassBuffer);
  const LayerPlanes planes = PlanesOfLayer(config.kind, config.white);
  b->firstPlane_ = planes.first;
  b->lastPlane_ = planes.last;
  b->planeCount_ = planes.count();

  FeedPlan plan;
  const FeedChoice choice{config.yResolutionIndex, config.multiPass != 0, config.customFeeds != 0,
                          config.feedTable};
  if (const std::int32_t code = PlanFeeds(choice, &plan); code < 0) return fail(code);
  b->size_ = plan.size;
  b->feeds_ = plan.feeds;
  b->ringSize_ = plan.ringSize;
  b->writeIndex_ = plan.firstWriteRow;
  b->ring_ = CreatePlaneBuffer(plan.ringSize, config.rowBytes, b->planeCount_, false);
  if (!b->ring_) return fail(kPassBufferNoRingMemory);
  // With the built-in 600 dpi feeds the ring has 646 rows, writing starts at row 378 and the
  // trigger is 4 x 127 + 127 = 635, so the 258th push emits the first pass.
  b->trigger_ = TriggerRow(b->size_, b->ringSize_, b->passBase_, b->feeds_[0]);

  std::int32_t code = 0;
  b->shifter_ = CreateRowShifter(config.bidiShift, &code);
  if (!b->shifter_) return fail(code);
  const PassEmitterConfig emitterConfig{config.compression, config.headMoveMode, config.rowBytes, b->planeCount_,
                                        config.compressionThreshold, config.writer,
                                        config.white.whiteMultiLevel, config.multiPass};
  b->emitter_ = CreatePassEmitter(emitterConfig, &code);
  if (!b->emitter_) return fail(code);
  b->dots_.assign(static_cast<std::size_t>(b->planeCount_), DotTable{});
  if (error) *error = 0;
  return b;
}

std::int32_t EmitPass(PassBuffer& b) {
  PlaneBuffer& ring = *b.ring_;
  // Only the first pass is prepared here. Each later one was shifted and scanned as the following
  // pass of the call before and is carried over in current_; a second scan would add its dots to
  // the tables twice.
  if (b.first_) {
    ShiftPassRows(*b.shifter_, ring, b.passBase_, b.size_);
    b.current_ = ScanPass(ring, b.passBase_, b.size_, b.dots_);
    const std::int32_t code = WriteFirstCRScan(b.emitter_.get(), b.current_);
    b.first_ = false;
    if (code < 0) return code;
  }
  const std::int32_t feed = b.feeds_[static_cast<std::size_t>(b.feedIndex_)];
  const std::int32_t nextBase = Wrap(std::int64_t{b.passBase_} + feed, b.ringSize_);
  ShiftPassRows(*b.shifter_, ring, nextBase, b.size_);
  b.next_ = ScanPass(ring, nextBase, b.size_, b.dots_);
  const std::int32_t code = EmitPassRecords(b.emitter_.get(), ring, b.passBase_, b.size_, &b.direction_,
                                            b.current_, b.next_, feed);
  b.current_ = b.next_;
  return code;
}

void AdvancePass(PassBuffer& b) {
  b.passBase_ = Wrap(std::int64_t{b.passBase_} + b.feeds_[static_cast<std::size_t>(b.feedIndex_)], b.ringSize_);
  if (++b.feedIndex_ >= b.size_) b.feedIndex_ = 0;
  // Comes after both steps above, as it needs the new base and the feed that follows it. From base
  // 0 at 600 dpi, the base becomes 127 and the trigger 762, which is ring row 116.
  b.trigger_ = TriggerRow(b.size_, b.ringSize_, b.passBase_, b.feeds_[static_cast<std::size_t>(b.feedIndex_)]);
}

std::int32_t PushRows(PassBuffer* buffer, const PlaneRow* halftoned) {
  if (!buffer) return kPassBufferBadPush;
  PassBuffer& b = *buffer;
  for (std::int32_t i = 0; i < b.rowsPerPush_; ++i) {
    std::int32_t code = CopyPlaneRange(b.ring_->row(b.writeIndex_), halftoned, b.firstPlane_, b.lastPlane_);
    if (code < 0) return code;
    // Tested after the copy, because the trigger row belongs to the pass EmitPass scans ahead.
    // Base and write index move on even when emitting fails; a failed copy leaves both unchanged.
    if (b.writeIndex_ == b.trigger_) {
      code = EmitPass(b);
      AdvancePass(b);
    }
    if (++b.writeIndex_ >= b.ringSize_) b.writeIndex_ = 0;
    if (code < 0) return code;
  }
  return 0;
}

std::int32_t FlushPasses(PassBuffer* buffer) {
  if (!buffer) return kPassBufferBadFlush;
  PassBuffer& b = *buffer;
  const std::int32_t last = b.writeIndex_ == 0 ? b.ringSize_ - 1 : b.writeIndex_ - 1;
  std::int32_t code = 0;
  for (;;) {
    const std::int32_t base = b.passBase_;
    // The rows still to come up to the trigger row are past the page's end.
    for (;;) {
      // The ring may still hold rows of earlier passes here, which would otherwise be printed
      // again.
      b.ring_->row(b.writeIndex_).setBlank(true);
      const bool wasTrigger = b.writeIndex_ == b.trigger_;
      if (++b.writeIndex_ >= b.ringSize_) b.writeIndex_ = 0;
      if (wasTrigger) break;
    }
    code = EmitPass(b);
    AdvancePass(b);
    if (code < 0) return code;
    // Later passes start past the last written row. After a single 600 dpi row, in ring row 378,
    // passes go out at bases 0, 127 and 254; the new base 381 ends the loop.
    if (InCyclicRange(last, base, b.passBase_)) break;
  }
  return EmitHeldPass(b.emitter_.get(), &b.direction_);
}

// The counts run one pass ahead of the emitted one, since EmitPass scans the following pass too.
// The span points into the buffer and must not outlive it.
std::span<const DotTable> PassDots(const PassBuffer* buffer) {
  if (!buffer) return {};
  return buffer->dots_;
}

}  // namespace engine
