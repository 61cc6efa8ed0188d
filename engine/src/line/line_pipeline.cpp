// The line pipeline on a session's worker threads: which step of which row
// can run, handed to whichever worker asks, with the layers' records sent
// from the caller.
#include "line_pipeline.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <vector>

#include "engine_codes/session_codes.h"
#include "platform/process/thread_preemptions.h"
#include "spin_wait.h"
#include "white_choke.h"

namespace engine {
namespace {

// Lines a chain, a lane or the choke takes in one go, so that the others
// keep finding work.
constexpr std::int32_t kBatchLines = 8;
// How long a worker without a step watches for one before it sleeps.
constexpr std::chrono::microseconds kStepSpin{50};

// Steps are the band's rows, 0 .. height - 1; lines the rows halftoned in
// this call, 0 .. lines - 1. Line k is the window row entered as page row
// lineFirst + k (counted from the page's first row), halftoned at the step
// that enters the row r rows below it.
class BandRun {
 public:
  BandRun(LineContext& c, const std::uint8_t* rgbRows, std::size_t stride, std::int32_t height,
          std::int32_t firstPageRow, std::span<const LineLane> lanes)
      : c_(c), rgb_(rgbRows), stride_(stride), height_(height), firstPageRow_(firstPageRow) {
    radius_ = (c.windowRows - 1) / 2;
    ring_ = c.ringRows;
    entered_ = c.rowsEntered;
    lineFirst_ = std::max<std::int64_t>(0, entered_ - radius_);
    lines_ = static_cast<std::int32_t>(std::max<std::int64_t>(0, entered_ + height - radius_ - lineFirst_));
    chains_ = HalftoneChains(c.halftoner.get());
    outputRows_ = c.output->rows();
    parallelConversion_ = !c.helpers.empty();
    slotReady_.assign(static_cast<std::size_t>(ring_), 0);
    slotCode_.assign(static_cast<std::size_t>(ring_), 0);
    // Lines in flight: those not yet sent that the chains and the
    // choke can reach.
    prepared_.resize(static_cast<std::size_t>(outputRows_ + ring_ + 1));
    lineCode_.assign(prepared_.size(), 0);
    for (std::int32_t chain = 0; chain < chains_; ++chain)
      readsWhite_[static_cast<std::size_t>(chain)] = ChainReadsWhite(c.halftoner.get(), chain);
    laneCount_ = static_cast<std::int32_t>(std::min(lanes.size(), kMaxLineLanes));
    std::copy_n(lanes.begin(), laneCount_, lanes_.begin());
    laneQueue_.assign(prepared_.size() * kMaxLineLanes, -1);
    laneCode_.assign(prepared_.size() * kMaxLineLanes, 0);
    // A queue for every line in flight and one that each lane fills: the
    // free list never grows under the lock. Queues keep their room from
    // band to band; the few in use take it.
    const std::size_t queues = (prepared_.size() + 1) * static_cast<std::size_t>(laneCount_);
    while (c.recordQueues.size() < queues) c.recordQueues.push_back(std::make_unique<RecordQueue>());
    freeQueues_.reserve(c.recordQueues.size());
    for (std::size_t q = c.recordQueues.size(); q-- > 0;) {
      c.recordQueues[q]->clear();  // what a failed band left
      freeQueues_.push_back(static_cast<std::int32_t>(q));
    }
    for (std::int32_t lane = 0; lane < laneCount_; ++lane) laneQueueNow_[lane] = takeQueue();
  }

  void work(std::int32_t worker);
  std::int32_t finish();
  // Whether a worker without a step watches for one a moment before it
  // sleeps.
  void setWatch(bool watch) { watch_ = watch; }

 private:
  bool watch_ = true;
  enum class Kind { kNone, kConvert, kChoke, kChain, kLane, kSend };
  struct Task {
    Kind kind = Kind::kNone;
    std::int32_t first = 0;  // the step or line
    std::int32_t count = 0;
    std::int32_t chain = 0;  // or the lane
  };

  // --- the bookkeeping, under mutex_ ---------------------------------------
  std::int32_t slotOf(std::int64_t pageRowIndex) const { return static_cast<std::int32_t>(pageRowIndex % ring_); }
  std::int32_t stepSlot(std::int32_t step) const { return slotOf(entered_ + step); }
  // The line halftoned at a step, or -1.
  std::int32_t lineAt(std::int32_t step) const {
    const std::int64_t line = entered_ + step - radius_ - lineFirst_;
    return line >= 0 && line < lines_ ? static_cast<std::int32_t>(line) : -1;
  }
  // The step that enters line k's row (negative: an earlier band).
  std::int64_t rowStep(std::int32_t line) const { return lineFirst_ + line - entered_; }
  PreparedLine& prepared(std::int32_t line) { return prepared_[static_cast<std::size_t>(line) % prepared_.size()]; }
  std::int32_t& lineCode(std::int32_t line) { return lineCode_[static_cast<std::size_t>(line) % lineCode_.size()]; }
  PlaneRow& windowRow(std::int32_t line) { return c_.window->row(slotOf(lineFirst_ + line)); }
  PlaneRow& outputRow(std::int32_t line) { return c_.output->row(line % outputRows_); }
  const std::uint8_t* rgbRow(std::int32_t step) const {
    return rgb_ ? rgb_ + static_cast<std::size_t>(step) * stride_ : nullptr;
  }
  std::int32_t chainsDone() const {
    std::int32_t done = lines_;
    for (std::int32_t chain = 0; chain < chains_; ++chain) done = std::min(done, chainNext_[chain]);
    return done;
  }
  // Lines every lane has taken (their output rows are free again).
  std::int32_t lanesDone() const {
    if (laneCount_ == 0) return chainsDone();
    std::int32_t done = lines_;
    for (std::int32_t lane = 0; lane < laneCount_; ++lane) done = std::min(done, laneNext_[lane]);
    return done;
  }
  std::size_t laneSlot(std::int32_t line, std::int32_t lane) const {
    return static_cast<std::size_t>(line) % prepared_.size() * kMaxLineLanes + static_cast<std::size_t>(lane);
  }
  std::int32_t takeQueue() {
    const std::int32_t q = freeQueues_.back();
    freeQueues_.pop_back();
    return q;
  }

  bool canConvert(std::int32_t worker) const;
  bool canChoke() const;
  std::int32_t chainReady(std::int32_t chain, std::int32_t limit) const;  // lines ready from chainNext_
  std::int32_t laneReady(std::int32_t lane, std::int32_t limit) const;    // lines ready from laneNext_
  // Lines the caller can send from sunk_ on: those every lane has taken, or
  // the one a chain failed.
  std::int32_t sendReady() const {
    if (stopped_ || sendBusy_ || sunk_ >= lines_) return 0;
    if (sunk_ < lanesDone()) return std::min(lanesDone() - sunk_, kBatchLines);
    return sunk_ < chainsDone() && lineCode_[static_cast<std::size_t>(sunk_) % lineCode_.size()] < 0 ? 1 : 0;
  }
  bool canSend() const { return sendReady() > 0; }
  bool canPrepare() const {
    return !prepareFailed_ && !stopped_ && preparedCount_ < lines_ &&
           preparedCount_ < static_cast<std::int64_t>(sunk_) + static_cast<std::int64_t>(prepared_.size());
  }
  bool anyWork() const;
  // Whom to wake; the notes go out once the lock is released, so that the
  // woken do not find it held.
  struct Wakes {
    bool caller = false;
    std::int32_t workers = 0;
    void add(const Wakes& more) {
      caller = caller || more.caller;
      workers += more.workers;
    }
    bool any() const { return caller || workers > 0; }
  };
  // After a commit by `worker`, which looks for work itself next: the
  // caller for its own steps, and as many waiting workers as there are
  // steps for them.
  Wakes wakeFor(std::int32_t worker) const;
  void send(Wakes& wakes);
  Task pick(std::int32_t worker);
  bool prepareAhead();  // whether it prepared a line
  // A task's work outside the lock; the failing step or line, or -1, and
  // its code.
  struct Outcome {
    std::int32_t at = -1;
    std::int32_t code = 0;
    bool kept = false;  // a line whose layers failed: it went out all the same
    std::int32_t done = 0;      // a lane's lines taken
    bool handedQueue = false;   // the last of them left records in the lane's queue
  };
  Outcome run(const Task& task, std::int32_t worker);
  void commit(const Task& task, const Outcome& outcome);

  LineContext& c_;
  const std::uint8_t* rgb_;
  std::size_t stride_;
  std::int32_t height_;
  std::int32_t firstPageRow_;
  std::int32_t radius_ = 0;
  std::int32_t ring_ = 1;
  std::int64_t entered_ = 0;    // rows entered before this band
  std::int64_t lineFirst_ = 0;  // page row index of line 0
  std::int32_t lines_ = 0;
  std::int32_t chains_ = 0;
  std::int32_t outputRows_ = 1;
  bool parallelConversion_ = false;
  std::array<bool, kMaxDiffusionPlanes> readsWhite_{};

  std::mutex mutex_;
  std::condition_variable wake_;        // the other workers
  std::condition_variable wakeCaller_;  // worker 0, the only one that sends
  std::int32_t waiting_ = 0;
  bool callerWaiting_ = false;
  // Counts the changes of the bookkeeping (commits, prepared lines, the
  // end), for the workers watching before they sleep; changed under the lock.
  std::atomic<std::uint32_t> changes_{0};
  std::int32_t running_ = 0;
  bool finished_ = false;

  std::int32_t converting_ = 0;  // the next step to convert
  bool serialBusy_ = false;      // a conversion in page order is running
  std::int32_t convertStop_ = std::numeric_limits<std::int32_t>::max();  // a conversion failed at this step
  std::vector<std::uint8_t> slotReady_;  // per window slot: converted, not yet choked
  std::vector<std::int32_t> slotCode_;   // the conversion's code
  std::int32_t choked_ = 0;              // steps through the choke
  bool chokeBusy_ = false;
  std::int32_t preparedCount_ = 0;       // lines prepared
  bool prepareFailed_ = false;
  std::vector<PreparedLine> prepared_;  // a ring of lines in flight
  std::vector<std::int32_t> lineCode_;  // a chain's code per line in flight
  std::array<std::int32_t, kMaxDiffusionPlanes> chainNext_{};
  std::array<bool, kMaxDiffusionPlanes> chainBusy_{};
  std::array<LineLane, kMaxLineLanes> lanes_{};
  std::int32_t laneCount_ = 0;
  std::array<std::int32_t, kMaxLineLanes> laneNext_{};
  std::array<bool, kMaxLineLanes> laneBusy_{};
  std::array<bool, kMaxLineLanes> laneStopped_{};   // failed at its last line
  std::array<std::int32_t, kMaxLineLanes> laneQueueNow_{};  // the queue each lane fills
  std::vector<std::int32_t> laneQueue_;  // per line in flight and lane: its records' queue, or -1
  std::vector<std::int32_t> laneCode_;   // per line in flight and lane: the pass buffer's code
  std::vector<std::int32_t> freeQueues_;
  std::int32_t sunk_ = 0;  // lines sent
  bool sendBusy_ = false;

  // The failures: at a step (the choke finds them in page order), and in a
  // sent line (always before the choke's); the first one counts.
  std::int32_t failedStep_ = -1;
  std::int32_t stepFailure_ = 0;
  std::int32_t failedLine_ = -1;  // lines before it stay; with keptFailedLine_ it stays too
  bool keptFailedLine_ = false;
  std::int32_t lineFailure_ = 0;
  bool stopped_ = false;  // after a sent line failed nothing more runs
  std::exception_ptr thrown_;  // the first exception a task threw
};

bool BandRun::canConvert(std::int32_t worker) const {
  if (stopped_ || converting_ >= height_ || converting_ >= convertStop_ || failedStep_ >= 0) return false;
  if (!parallelConversion_ && (worker != 0 || serialBusy_)) return false;
  // The slot holds the row `ring_` rows up; it is free once that row's line
  // went through every chain.
  const std::int64_t occupant = entered_ + converting_ - ring_ - lineFirst_;
  return occupant < 0 || occupant < chainsDone();
}

bool BandRun::canChoke() const {
  if (stopped_ || chokeBusy_ || failedStep_ >= 0 || choked_ >= height_) return false;
  if (!slotReady_[static_cast<std::size_t>(stepSlot(choked_))]) return false;
  const std::int32_t line = lineAt(choked_);
  return line < 0 || line < preparedCount_;
}

std::int32_t BandRun::chainReady(std::int32_t chain, std::int32_t limit) const {
  const std::int32_t first = chainNext_[chain];
  std::int32_t count = 0;
  while (count < limit) {
    const std::int32_t line = first + count;
    if (line >= lines_ || line >= preparedCount_ || line >= lanesDone() + outputRows_) break;
    // A colour plane needs its row converted (the choke took it), the white
    // and ordered dither the choke's work on it.
    const std::int64_t needed = rowStep(line) + (readsWhite_[chain] ? radius_ : 0);
    if (needed >= choked_) break;
    ++count;
  }
  return count;
}

std::int32_t BandRun::laneReady(std::int32_t lane, std::int32_t limit) const {
  if (stopped_ || laneStopped_[lane]) return 0;
  const std::int32_t first = laneNext_[lane];
  const std::int32_t end = std::min(chainsDone(), first + limit);
  std::int32_t line = first;
  // A line a chain failed goes no further.
  while (line < end && lineCode_[static_cast<std::size_t>(line) % lineCode_.size()] >= 0) ++line;
  return line - first;
}

bool BandRun::anyWork() const {
  if (canSend() || canChoke() || canPrepare()) return true;
  if (!stopped_ && converting_ < height_ && converting_ < convertStop_ && failedStep_ < 0 && !serialBusy_) {
    const std::int64_t occupant = entered_ + converting_ - ring_ - lineFirst_;
    if (occupant < 0 || occupant < chainsDone()) return true;
  }
  if (stopped_) return false;
  for (std::int32_t chain = 0; chain < chains_; ++chain)
    if (!chainBusy_[chain] && chainReady(chain, 1) > 0) return true;
  for (std::int32_t lane = 0; lane < laneCount_; ++lane)
    if (!laneBusy_[lane] && laneReady(lane, 1) > 0) return true;
  return false;
}

BandRun::Wakes BandRun::wakeFor(std::int32_t worker) const {
  Wakes wakes;
  wakes.caller =
      worker != 0 && callerWaiting_ && (canSend() || canPrepare() || (!parallelConversion_ && anyWork()));
  if (waiting_ == 0) return wakes;
  std::int32_t steps = canChoke() ? 1 : 0;
  if (!stopped_) {
    for (std::int32_t chain = 0; chain < chains_; ++chain)
      if (!chainBusy_[chain] && chainReady(chain, 1) > 0) ++steps;
    for (std::int32_t lane = 0; lane < laneCount_; ++lane)
      if (!laneBusy_[lane] && laneReady(lane, 1) > 0) ++steps;
  }
  if (parallelConversion_ && !stopped_ && failedStep_ < 0) {
    const std::int64_t free = lineFirst_ + chainsDone() + ring_ - entered_;  // steps below it have a free slot
    const std::int64_t end = std::min<std::int64_t>({free, height_, convertStop_});
    steps += static_cast<std::int32_t>(std::clamp<std::int64_t>(end - converting_, 0, waiting_));
  }
  // The worker that committed takes one step itself, unless it is the
  // caller with lines to send.
  if (!(worker == 0 && canSend())) --steps;
  wakes.workers = std::max(0, std::min(steps, waiting_));
  return wakes;
}

void BandRun::send(Wakes& wakes) {
  if (wakes.caller) wakeCaller_.notify_one();
  for (; wakes.workers > 0; --wakes.workers) wake_.notify_one();
  wakes = {};
}

BandRun::Task BandRun::pick(std::int32_t worker) {
  if (worker == 0) {
    if (const std::int32_t count = sendReady(); count > 0) {
      sendBusy_ = true;
      return {Kind::kSend, sunk_, count, 0};
    }
  }
  if (canChoke()) {
    std::int32_t count = 1;
    while (count < kBatchLines && choked_ + count < height_ &&
           slotReady_[static_cast<std::size_t>(stepSlot(choked_ + count))]) {
      const std::int32_t line = lineAt(choked_ + count);
      if (line >= 0 && line >= preparedCount_) break;
      ++count;
    }
    chokeBusy_ = true;
    return {Kind::kChoke, choked_, count, 0};
  }
  // The lanes before the chains, as they free the output rows; on the
  // caller after everything else, as their passes hold up its own steps.
  auto lane = [this]() -> Task {
    for (std::int32_t l = 0; l < laneCount_; ++l)
      if (!laneBusy_[l])
        if (const std::int32_t count = laneReady(l, kBatchLines); count > 0) {
          laneBusy_[l] = true;
          return {Kind::kLane, laneNext_[l], count, l};
        }
    return {};
  };
  if (worker != 0)
    if (const Task task = lane(); task.kind != Kind::kNone) return task;
  if (!stopped_) {
    // The chain furthest behind first: the chains are the page's longest
    // paths.
    std::int32_t best = -1;
    for (std::int32_t chain = 0; chain < chains_; ++chain)
      if (!chainBusy_[chain] && chainReady(chain, 1) > 0 && (best < 0 || chainNext_[chain] < chainNext_[best]))
        best = chain;
    if (best >= 0) {
      chainBusy_[best] = true;
      return {Kind::kChain, chainNext_[best], chainReady(best, kBatchLines), best};
    }
  }
  if (canConvert(worker)) {
    if (!parallelConversion_) serialBusy_ = true;
    return {Kind::kConvert, converting_++, 1, 0};
  }
  return worker == 0 ? lane() : Task{};
}

// On the calling thread: the lines' checks and random starts, in order.
bool BandRun::prepareAhead() {
  const std::int32_t before = preparedCount_;
  while (canPrepare()) {
    const std::int32_t line = preparedCount_;
    const std::int64_t step = rowStep(line);
    // A row of an earlier band carries its mark; one of this band is blank
    // when the band is (a layer mask converts blank rows too).
    const bool blank = step < 0 ? windowRow(line).blank() : (!rgb_ && !c_.maskMode);
    if (PrepareLine(c_.halftoner.get(), windowRow(line), blank, outputRow(line), c_.halftoneRow + line,
                    &prepared(line)) < 0)
      prepareFailed_ = true;
    lineCode(line) = 0;
    ++preparedCount_;
  }
  return preparedCount_ > before;
}

BandRun::Outcome BandRun::run(const Task& task, std::int32_t worker) {
  switch (task.kind) {
    case Kind::kConvert: {
      const std::int32_t step = task.first;
      PlaneRow& target = c_.window->row(stepSlot(step));
      const auto pageRow =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(firstPageRow_) + static_cast<std::uint32_t>(step));
      slotCode_[static_cast<std::size_t>(stepSlot(step))] =
          ConvertLineRowOn(&c_, worker, rgbRow(step), target, pageRow);
      break;
    }
    case Kind::kChoke:
      for (std::int32_t step = task.first; step < task.first + task.count; ++step) {
        const PlaneRow& entered = c_.window->row(stepSlot(step));
        std::int32_t code = slotCode_[static_cast<std::size_t>(stepSlot(step))];
        const std::int32_t pushed = PushChokeRow(c_.choke.get(), entered.blank() ? nullptr : &entered);
        if (code >= 0) code = pushed;
        const std::int32_t line = lineAt(step);
        if (code >= 0 && line >= 0) {
          code = ApplyWhiteChoke(c_.choke.get(), &windowRow(line));
          if (code >= 0) code = prepared(line).code;
        }
        if (code < 0) return {step, code};
      }
      break;
    case Kind::kChain:
      for (std::int32_t line = task.first; line < task.first + task.count; ++line)
        if (const std::int32_t code =
                HalftoneChain(c_.halftoner.get(), task.chain, windowRow(line), outputRow(line), prepared(line));
            code < 0)
          lineCode(line) = code;
      break;
    case Kind::kLane: {
      // The lane's queue is its own until the commit hands it to a line.
      const LineLane& lane = lanes_[static_cast<std::size_t>(task.chain)];
      RecordQueue& queue = *c_.recordQueues[static_cast<std::size_t>(laneQueueNow_[task.chain])];
      lane.writer->queue = &queue;
      Outcome outcome;
      for (std::int32_t line = task.first; line < task.first + task.count;) {
        const std::int32_t code = PushRows(lane.buffer, &outputRow(line));
        laneCode_[laneSlot(line, task.chain)] = code;
        ++line;
        outcome.done = line - task.first;
        if (code < 0) outcome.at = line - 1;
        outcome.handedQueue = !queue.empty();
        if (code < 0 || outcome.handedQueue) break;
      }
      return outcome;
    }
    case Kind::kSend:
      for (std::int32_t line = task.first; line < task.first + task.count; ++line) {
        if (const std::int32_t code = lineCode(line); code < 0) return {line, code};
        // Layer after layer, as the one-thread engine pushes the row; the
        // first layer that fails ends the line.
        std::int32_t failure = 0;
        for (std::int32_t lane = 0; lane < laneCount_; ++lane) {
          if (const std::int32_t q = laneQueue_[laneSlot(line, lane)]; q >= 0) {
            RecordQueue& queue = *c_.recordQueues[static_cast<std::size_t>(q)];
            if (failure >= 0) failure = ReplayRecords(queue, *lanes_[static_cast<std::size_t>(lane)].writer);
            queue.clear();
          }
          if (failure >= 0) failure = laneCode_[laneSlot(line, lane)];
        }
        if (failure < 0) return {line, failure, true};
      }
      break;
    case Kind::kNone: break;
  }
  return {};
}

void BandRun::commit(const Task& task, const Outcome& outcome) {
  switch (task.kind) {
    case Kind::kConvert:
      slotReady_[static_cast<std::size_t>(stepSlot(task.first))] = 1;
      if (slotCode_[static_cast<std::size_t>(stepSlot(task.first))] < 0)
        convertStop_ = std::min(convertStop_, task.first + 1);
      serialBusy_ = false;
      break;
    case Kind::kChoke: {
      if (outcome.at >= 0) {
        failedStep_ = outcome.at;
        stepFailure_ = outcome.code;
      }
      const std::int32_t end = outcome.at >= 0 ? outcome.at : task.first + task.count;
      for (std::int32_t step = task.first; step < end; ++step) slotReady_[static_cast<std::size_t>(stepSlot(step))] = 0;
      choked_ = end;
      chokeBusy_ = false;
      break;
    }
    case Kind::kChain: {
      const std::int32_t before = chainsDone();
      chainNext_[task.chain] = task.first + task.count;
      chainBusy_[task.chain] = false;
      // Lines through every chain are whole: marked, they go to the lanes.
      for (std::int32_t line = before; line < chainsDone(); ++line) outputRow(line).setBlank(prepared(line).blank);
      break;
    }
    case Kind::kLane: {
      const std::int32_t end = task.first + outcome.done;
      for (std::int32_t line = task.first; line < end; ++line) laneQueue_[laneSlot(line, task.chain)] = -1;
      if (outcome.handedQueue) {
        laneQueue_[laneSlot(end - 1, task.chain)] = laneQueueNow_[task.chain];
        laneQueueNow_[task.chain] = takeQueue();
      }
      laneNext_[task.chain] = end;
      laneBusy_[task.chain] = false;
      if (outcome.at >= 0) laneStopped_[task.chain] = true;
      break;
    }
    case Kind::kSend: {
      sendBusy_ = false;
      const std::int32_t end = outcome.at >= 0 ? outcome.at + 1 : task.first + task.count;
      for (std::int32_t line = task.first; line < end; ++line)
        for (std::int32_t lane = 0; lane < laneCount_; ++lane)
          if (std::int32_t& q = laneQueue_[laneSlot(line, lane)]; q >= 0) {
            freeQueues_.push_back(q);
            q = -1;
          }
      if (outcome.at >= 0) {
        failedLine_ = outcome.at;
        keptFailedLine_ = outcome.kept;
        lineFailure_ = outcome.code;
        stopped_ = true;
        sunk_ = outcome.at;
      } else {
        sunk_ = end;
      }
      break;
    }
    case Kind::kNone: break;
  }
}

void BandRun::work(std::int32_t worker) {
  std::unique_lock lock(mutex_);
  Wakes wakes;
  for (;;) {
    if (finished_) return;
    // Prepared lines can be steps for the others.
    if (worker == 0 && prepareAhead()) {
      changes_.fetch_add(1, std::memory_order_release);
      wakes.add(wakeFor(0));
    }
    const Task task = pick(worker);
    if (task.kind == Kind::kNone) {
      if (running_ == 0 && !anyWork()) {
        finished_ = true;
        changes_.fetch_add(1, std::memory_order_release);
        wake_.notify_all();
        wakeCaller_.notify_all();
        return;
      }
      if (wakes.any()) {
        // Wake the others first, then look again.
        lock.unlock();
        send(wakes);
        lock.lock();
        continue;
      }
      // A moment's watch for a change before sleeping.
      if (watch_) {
        const std::uint32_t seen = changes_.load(std::memory_order_relaxed);
        lock.unlock();
        const bool changed =
            SpinUntil(kStepSpin, [&] { return changes_.load(std::memory_order_acquire) != seen; });
        lock.lock();
        if (changed || changes_.load(std::memory_order_relaxed) != seen) continue;
      }
      if (worker == 0) {
        callerWaiting_ = true;
        wakeCaller_.wait(lock);
        callerWaiting_ = false;
      } else {
        ++waiting_;
        wake_.wait(lock);
        --waiting_;
      }
      continue;
    }
    ++running_;
    lock.unlock();
    send(wakes);
    Outcome outcome;
    std::exception_ptr thrown;
    try {
      outcome = run(task, worker);
    } catch (...) {
      // Running out of memory: everything stops, and the caller's thread
      // throws it on (finish) once every worker is out.
      thrown = std::current_exception();
    }
    lock.lock();
    commit(task, outcome);
    if (thrown && !thrown_) {
      thrown_ = thrown;
      stopped_ = true;
    }
    --running_;
    changes_.fetch_add(1, std::memory_order_release);
    wakes.add(wakeFor(worker));
  }
}

// On the calling thread after the run: what stays, what is taken back, and
// the window's place for the next band.
std::int32_t BandRun::finish() {
  std::int32_t kept = lines_;
  std::int32_t result = 0;
  if (thrown_) {
    kept = sunk_;
  } else if (failedLine_ >= 0) {
    kept = failedLine_ + (keptFailedLine_ ? 1 : 0);
    result = lineFailure_;
  } else if (failedStep_ >= 0) {
    kept = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(entered_ + failedStep_ - radius_ - lineFirst_, 0, lines_));
    result = stepFailure_;
  }
  for (std::int32_t line = preparedCount_ - 1; line >= kept; --line) TakeBackLine(prepared(line));

  const std::int64_t entered = entered_ + height_;
  c_.rowsEntered = entered;
  c_.writeIndex = slotOf(entered);
  const std::int64_t read = entered - radius_ - 1;
  c_.readIndex = read < 0 ? static_cast<std::int32_t>(read) : slotOf(read);
  c_.halftoneRow += lines_;
  for (std::int32_t lane = 0; lane < laneCount_; ++lane) lanes_[static_cast<std::size_t>(lane)].writer->queue = nullptr;
  if (thrown_) std::rethrow_exception(thrown_);
  return result;
}

}  // namespace

std::int32_t RunLineRows(LineContext* c, const std::uint8_t* rgbRows, std::size_t stride, std::int32_t height,
                         std::int32_t firstPageRow, WorkerPool* pool, std::span<const LineLane> lanes) {
  if (!c || c->workers <= 1 || !c->output || c->output->rows() < 1 || lanes.size() > kMaxLineLanes) return kLineBadRow;
  for (const LineLane& lane : lanes)
    if (!lane.buffer || !lane.writer) return kLineBadRow;
  if (height <= 0) return 0;
  // A blank band has nothing to convert: its rows cost less than handing
  // them on. It says nothing about the machine's load either.
  if (!rgbRows && !c->maskMode) return RunLineRowsInOrder(c, rgbRows, stride, height, firstPageRow, lanes);
  const std::int32_t active = std::clamp(c->activeWorkers, 1, c->workers);
  SetColourGrouping(c->halftoner.get(), GroupColourPlanes(active));
  if (active == 1) {
    // The calling thread alone, counted as a band of one worker.
    const std::int64_t before = platform::ThreadPreemptions();
    const std::int32_t code = RunLineRowsInOrder(c, rgbRows, stride, height, firstPageRow, lanes);
    c->activeWorkers = ActiveWorkersAfterBand(1, c->workers, platform::ThreadPreemptions() - before);
    return code;
  }
  BandRun run(*c, rgbRows, stride, height, firstPageRow, lanes);
  const bool busy = active < c->workers;
  run.setWatch(!busy);
  if (pool) pool->setWatch(!busy);
  std::atomic<std::int64_t> preemptions{0};
  RunOnEachWorker(pool, [&](std::int32_t, std::int32_t worker) {
    if (worker >= active) return;
    const std::int64_t before = platform::ThreadPreemptions();
    run.work(worker);
    preemptions.fetch_add(platform::ThreadPreemptions() - before, std::memory_order_relaxed);
  });
  c->activeWorkers = ActiveWorkersAfterBand(active, c->workers, preemptions.load());
  return run.finish();
}

std::int32_t RunLineRowsInOrder(LineContext* c, const std::uint8_t* rgbRows, std::size_t stride, std::int32_t height,
                                std::int32_t firstPageRow, std::span<const LineLane> lanes) {
  std::int32_t code = 0;
  for (std::int32_t i = 0; i < height && code >= 0; ++i) {
    const std::uint8_t* row = rgbRows ? rgbRows + static_cast<std::size_t>(i) * stride : nullptr;
    bool ready = false;
    // Page rows count modulo 2^32, as the caller's 32-bit row numbers do.
    const auto pageRow =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(firstPageRow) + static_cast<std::uint32_t>(i));
    code = ProcessLineRow(c, row, &ready, pageRow);
    if (!ready) continue;
    for (const LineLane& lane : lanes)
      if (code >= 0) code = PushRows(lane.buffer, HalftonedRow(c));
  }
  return code;
}

std::int32_t ActiveWorkersAfterBand(std::int32_t active, std::int32_t workers, std::int64_t preemptions) {
  if (workers <= 1) return 1;
  active = std::clamp(active, 1, workers);
  if (preemptions > active) return std::max(1, active - 1);
  if (4 * preemptions <= active) return std::min(workers, active + 1);
  return active;
}

}  // namespace engine
