// The line pipeline on a session's worker threads: which step of which row
// can run, handed to whichever worker asks, with the sink on the caller.
#include "line_pipeline.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <vector>

#include "engine_codes/session_codes.h"
#include "white_choke.h"

namespace engine {
namespace {

// Lines a chain or the choke takes in one go, so that the others keep
// finding work.
constexpr std::int32_t kBatchLines = 8;

// Steps are the band's rows, 0 .. height - 1; lines the rows halftoned in
// this call, 0 .. lines - 1. Line k is the window row entered as page row
// lineFirst + k (counted from the page's first row), halftoned at the step
// that enters the row r rows below it.
class BandRun {
 public:
  BandRun(LineContext& c, const std::uint8_t* rgbRows, std::size_t stride, std::int32_t height,
          std::int32_t firstPageRow, const LineRowSink& sink)
      : c_(c), rgb_(rgbRows), stride_(stride), height_(height), firstPageRow_(firstPageRow), sink_(sink) {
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
    // Lines in flight: those not yet in the sink that the chains and the
    // choke can reach.
    prepared_.resize(static_cast<std::size_t>(outputRows_ + ring_ + 1));
    lineCode_.assign(prepared_.size(), 0);
    for (std::int32_t chain = 0; chain < chains_; ++chain)
      readsWhite_[static_cast<std::size_t>(chain)] = ChainReadsWhite(c.halftoner.get(), chain);
  }

  void work(std::int32_t worker);
  std::int32_t finish();

 private:
  enum class Kind { kNone, kConvert, kChoke, kChain, kSink };
  struct Task {
    Kind kind = Kind::kNone;
    std::int32_t first = 0;  // the step or line
    std::int32_t count = 0;
    std::int32_t chain = 0;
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

  bool canConvert(std::int32_t worker) const;
  bool canChoke() const;
  std::int32_t chainReady(std::int32_t chain, std::int32_t limit) const;  // lines ready from chainNext_
  bool canSink() const { return !stopped_ && !sinkBusy_ && sunk_ < chainsDone(); }
  bool canPrepare() const {
    return !prepareFailed_ && !stopped_ && preparedCount_ < lines_ &&
           preparedCount_ < static_cast<std::int64_t>(sunk_) + static_cast<std::int64_t>(prepared_.size());
  }
  bool anyWork() const;
  // After a commit by `worker`, which looks for work itself next: wakes the
  // caller for its own steps, and as many waiting workers as there are
  // steps for them.
  void wakeFor(std::int32_t worker);
  Task pick(std::int32_t worker);
  void prepareAhead();
  // A task's work outside the lock; the failing step or line, or -1, and
  // its code.
  struct Outcome {
    std::int32_t at = -1;
    std::int32_t code = 0;
    bool kept = false;  // a line the sink refused: it went out all the same
  };
  Outcome run(const Task& task, std::int32_t worker);
  void commit(const Task& task, const Outcome& outcome);

  LineContext& c_;
  const std::uint8_t* rgb_;
  std::size_t stride_;
  std::int32_t height_;
  std::int32_t firstPageRow_;
  const LineRowSink& sink_;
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
  std::condition_variable wakeCaller_;  // worker 0, the only one for the sink
  std::int32_t waiting_ = 0;
  bool callerWaiting_ = false;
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
  std::int32_t sunk_ = 0;  // lines in the sink
  bool sinkBusy_ = false;

  // The failures: at a step (the choke finds them in page order), and in the
  // sink (always before the choke's); the first one counts.
  std::int32_t failedStep_ = -1;
  std::int32_t stepFailure_ = 0;
  std::int32_t failedLine_ = -1;  // lines before it stay; with keptFailedLine_ it stays too
  bool keptFailedLine_ = false;
  std::int32_t lineFailure_ = 0;
  bool stopped_ = false;  // after the sink failed nothing more runs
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
    if (line >= lines_ || line >= preparedCount_ || line >= sunk_ + outputRows_) break;
    // A colour plane needs its row converted (the choke took it), the white
    // and ordered dither the choke's work on it.
    const std::int64_t needed = rowStep(line) + (readsWhite_[chain] ? radius_ : 0);
    if (needed >= choked_) break;
    ++count;
  }
  return count;
}

bool BandRun::anyWork() const {
  if (canSink() || canChoke() || canPrepare()) return true;
  if (!stopped_ && converting_ < height_ && converting_ < convertStop_ && failedStep_ < 0 && !serialBusy_) {
    const std::int64_t occupant = entered_ + converting_ - ring_ - lineFirst_;
    if (occupant < 0 || occupant < chainsDone()) return true;
  }
  if (stopped_) return false;
  for (std::int32_t chain = 0; chain < chains_; ++chain)
    if (!chainBusy_[chain] && chainReady(chain, 1) > 0) return true;
  return false;
}

void BandRun::wakeFor(std::int32_t worker) {
  if (worker != 0 && callerWaiting_ && (canSink() || canPrepare() || (!parallelConversion_ && anyWork())))
    wakeCaller_.notify_one();
  if (waiting_ == 0) return;
  std::int32_t steps = canChoke() ? 1 : 0;
  if (!stopped_)
    for (std::int32_t chain = 0; chain < chains_; ++chain)
      if (!chainBusy_[chain] && chainReady(chain, 1) > 0) ++steps;
  if (parallelConversion_ && !stopped_ && failedStep_ < 0) {
    const std::int64_t free = lineFirst_ + chainsDone() + ring_ - entered_;  // steps below it have a free slot
    const std::int64_t end = std::min<std::int64_t>({free, height_, convertStop_});
    steps += static_cast<std::int32_t>(std::clamp<std::int64_t>(end - converting_, 0, waiting_));
  }
  // The worker that committed takes one step itself, unless it is the
  // caller with lines for the sink.
  if (!(worker == 0 && canSink())) --steps;
  for (std::int32_t n = std::min(steps, waiting_); n > 0; --n) wake_.notify_one();
}

BandRun::Task BandRun::pick(std::int32_t worker) {
  if (worker == 0 && canSink()) {
    sinkBusy_ = true;
    return {Kind::kSink, sunk_, 1, 0};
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
  return {};
}

// On the calling thread: the lines' checks and random starts, in order.
void BandRun::prepareAhead() {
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
    case Kind::kSink: {
      const std::int32_t line = task.first;
      PlaneRow& row = outputRow(line);
      if (const std::int32_t code = lineCode(line); code < 0) return {line, code};
      row.setBlank(prepared(line).blank);
      if (const std::int32_t code = sink_(row); code < 0) return {line, code, true};
      break;
    }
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
    case Kind::kChain:
      chainNext_[task.chain] = task.first + task.count;
      chainBusy_[task.chain] = false;
      break;
    case Kind::kSink:
      sinkBusy_ = false;
      if (outcome.at >= 0) {
        failedLine_ = outcome.at;
        keptFailedLine_ = outcome.kept;
        lineFailure_ = outcome.code;
        stopped_ = true;
      } else {
        ++sunk_;
      }
      break;
    case Kind::kNone: break;
  }
}

void BandRun::work(std::int32_t worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (finished_) return;
    if (worker == 0) prepareAhead();
    const Task task = pick(worker);
    if (task.kind == Kind::kNone) {
      if (running_ == 0 && !anyWork()) {
        finished_ = true;
        wake_.notify_all();
        wakeCaller_.notify_all();
        return;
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
    wakeFor(worker);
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
  if (thrown_) std::rethrow_exception(thrown_);
  return result;
}

}  // namespace

std::int32_t RunLineRows(LineContext* c, const std::uint8_t* rgbRows, std::size_t stride, std::int32_t height,
                         std::int32_t firstPageRow, WorkerPool* pool, const LineRowSink& sink) {
  if (!c || c->workers <= 1 || !c->output || c->output->rows() < 1) return kLineBadRow;
  if (height <= 0) return 0;
  BandRun run(*c, rgbRows, stride, height, firstPageRow, sink);
  RunOnEachWorker(pool, [&run](std::int32_t, std::int32_t worker) { run.work(worker); });
  return run.finish();
}

}  // namespace engine
