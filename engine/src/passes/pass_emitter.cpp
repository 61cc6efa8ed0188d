// The pass emitter: CR scans, feeds, directions, nozzle rows, held passes.
#include "pass_emitter.h"

namespace engine {
namespace {

// The caller's flag flips once for each pass written, even if the write fails. Blank passes do not
// touch it, so printed passes alternate 1, 0, 1 whatever lies between them.
[[nodiscard]] std::int32_t WriteDirection(PassEmitter& e, std::int32_t* direction) {
  const std::int32_t code = WriteScanDirection(e.writer, *direction);
  *direction = *direction ? 0 : 1;
  return code;
}

// One nozzle row: a zero raster for a blank row, else one raster record per
// plane. The row's printing count is taken and raised.
[[nodiscard]] std::int32_t WriteNozzleRow(PassEmitter& e, PlaneRow& row, std::int32_t left, std::int32_t right) {
  if (row.blank()) return WriteZeroRaster(e.writer);
  // Read once before the loop, so all planes of the row are prepared with the same count. Blank
  // rows have returned by now and keep theirs.
  const std::int32_t count = row.emitted();
  row.addEmitted();
  for (std::int32_t j = 0; j < e.planeCount; ++j) {
    const PreparedRow prepared = PrepareRasterRow(e, row.bytePlane(j), left, right, count);
    if (prepared.code < 0) return prepared.code;
    const std::int32_t code = WriteRasterRecord(e.writer, prepared.bytes, j, e.multiLevel);
    if (code < 0) return code;
  }
  return 0;
}

[[nodiscard]] std::int32_t EmitPassNow(PassEmitter& e, PlaneBuffer& ring, std::int32_t base, std::int32_t size,
                                       std::int32_t* direction, std::int32_t left, std::int32_t right) {
  // The feed is the sum gathered since the last line feed was written, blank passes included.
  std::int32_t code = WriteLineFeed(e.writer, e.pendingFeed);
  e.pendingFeed = 0;
  if (code < 0) return code;
  code = WriteDirection(e, direction);
  if (code < 0) return code;
  const std::int32_t rows = ring.rows();
  std::int32_t index = base;
  for (std::int32_t k = 0; k < kNozzles; ++k) {
    code = WriteNozzleRow(e, ring.row(index), left, right);
    if (code < 0) return code;
    index += size;
    if (index >= rows) index -= rows;
  }
  return 0;
}

// The pass is copied because later pushes overwrite its ring rows before it is written. No earlier
// held pass is lost: it went out when this pass was the following one. The held flag is set last,
// so a failed copy leaves nothing held.
[[nodiscard]] std::int32_t HoldPass(PassEmitter& e, PlaneBuffer& ring, std::int32_t base, std::int32_t size,
                                    std::int32_t left, std::int32_t right) {
  const std::int32_t rows = ring.rows();
  std::int32_t index = base;
  for (std::int32_t k = 0; k < kNozzles; ++k) {
    PlaneRow& source = ring.row(index);
    const std::int32_t code = CopyPlaneRow(e.heldPass->row(k), &source);
    if (code < 0) return code;
    // After the copy: the held row keeps the count of its coming printing.
    source.addEmitted();
    index += size;
    if (index >= rows) index -= rows;
  }
  e.heldLeft = left;
  e.heldRight = right;
  e.held = true;
  return 0;
}

// No line feed is written here, since EmitPassRecords wrote it when the pass was held. Clearing
// the flag first means a failed write is not repeated.
[[nodiscard]] std::int32_t EmitHeldRows(PassEmitter& e, std::int32_t* direction) {
  e.held = false;
  std::int32_t code = WriteDirection(e, direction);
  if (code < 0) return code;
  for (std::int32_t k = 0; k < kNozzles; ++k) {
    code = WriteNozzleRow(e, e.heldPass->row(k), e.heldLeft, e.heldRight);
    if (code < 0) return code;
  }
  return 0;
}

}  // namespace

std::unique_ptr<PassEmitter> CreatePassEmitter(const PassEmitterConfig& config, std::int32_t* error) {
  auto fail = [error](std::int32_t code) {
    if (error) *error = code;
    return nullptr;
  };
  // The unsigned cast lets one test cover both ends: -1 turns into 4294967295, which is above 100.
  if (static_cast<std::uint32_t>(config.threshold) > 100) return fail(kEmitterBadThreshold);
  if (config.rowBytes <= 0 || config.planeCount <= 0) return fail(kEmitterNoMemory);
  auto e = std::make_unique<PassEmitter>();
  e->mode = config.mode;
  e->threshold = config.threshold;
  e->headMoveMode = config.headMoveMode;
  e->writer = config.writer;
  e->planeCount = config.planeCount;
  e->rowBytes = config.rowBytes;
  e->multiLevel = config.multiLevel;
  e->multiPass = config.multiPass;
  const auto bytes = static_cast<std::size_t>(config.rowBytes);
  e->codeBuffer.resize(bytes);
  e->maskBuffer.resize(bytes);
  e->heldPass = CreatePlaneBuffer(kNozzles, config.rowBytes, config.planeCount, false);
  if (!e->heldPass) return fail(kEmitterNoMemory);
  if (config.mode == 2) {
    e->zlib = ZlibRowCoder::Create();
    if (!e->zlib) return fail(kEmitterNoMemory);
  }
  if (error) *error = 0;
  return e;
}

std::int32_t WriteFirstCRScan(PassEmitter* emitter, const PassScan& pass) {
  if (!emitter) return kEmitterBadFirstScan;
  // After a blank first pass, the first inked pass gets its CR scan from EmitPassRecords, as the
  // following pass.
  if (pass.blank) return 0;
  return WriteCRScan(emitter->writer, pass.left, pass.right);
}

std::int32_t EmitPassRecords(PassEmitter* emitter, PlaneBuffer& ring, std::int32_t base, std::int32_t size,
                             std::int32_t* direction, const PassScan& current, const PassScan& next,
                             std::int32_t feed) {
  if (!emitter) return kEmitterBadPass;
  PassEmitter& e = *emitter;
  // Without headMoveMode the raster rows get margins of 0, while the CR scans still carry the
  // scanned ones.
  const std::int32_t left = e.headMoveMode ? current.left : 0;
  const std::int32_t right = e.headMoveMode ? current.right : 0;
  std::int32_t code = 0;
  if (!next.blank) {
    // The following pass's CR scan goes out ahead of the rows of the held or current pass.
    code = WriteCRScan(e.writer, next.left, next.right);
    if (code >= 0 && e.held) code = EmitHeldRows(e, direction);
  }
  if (!current.blank && code >= 0) {
    if (next.blank) {
      code = HoldPass(e, ring, base, size, left, right);
      if (code >= 0) {
        code = WriteLineFeed(e.writer, e.pendingFeed);
        e.pendingFeed = 0;
      }
    } else {
      code = EmitPassNow(e, ring, base, size, direction, left, right);
    }
  }
  // Added last, so it moves the paper before a later pass. Take an inked, a blank and an inked
  // pass with feeds of 127: the first is held, its rows go out in the blank pass's call, and a
  // feed of 254 precedes the third if another inked pass follows.
  e.pendingFeed += feed;
  return code < 0 ? code : 0;
}

std::int32_t EmitHeldPass(PassEmitter* emitter, std::int32_t* direction) {
  if (!emitter) return kEmitterBadHeldPass;
  if (!emitter->held) return 0;
  return EmitHeldRows(*emitter, direction);
}

}  // namespace engine
