// The pass emitter: one layer's passes as print-data records.
//
// For every pass that the pass buffer hands over, the emitter writes the
// CmdCRScan of the following printed pass, the feed, the scan direction and
// the 128 nozzle rows, each row trimmed to the pass margins (head-move mode
// 1), masked in multi-pass jobs and compressed when that pays. A pass whose
// successor prints nothing is held back: the successor's CmdCRScan must
// precede the held pass's rows, so they follow the next printed pass's
// CmdCRScan or the page end. Every operation returns 0 or a negative code
// (a PassEmissionCode, or the writer's and the plane buffer's codes passed
// through); after a failure the pass is not continued.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "band_scan.h"
#include "engine_codes/pass_codes.h"
#include "plane_buffer.h"
#include "print_data_writer.h"
#include "raster_compression.h"

namespace engine {

struct PassEmitterConfig {
  std::int32_t mode = 0;          // compression: 0 none, 1 run-length, 2 zlib
  std::int32_t headMoveMode = 0;  // 1: raster rows are trimmed to the pass margins
  std::int32_t rowBytes = 0;      // bytes of a plane row
  std::int32_t planeCount = 0;    // planes of the layer
  std::int32_t threshold = 0;     // percent of the raw row a run-length row must stay under
  PrintDataWriter* writer = nullptr;
  std::int32_t multiLevel = 0;    // white rows use the plane codes
  std::int32_t multiPass = 0;     // rows are masked, 0x55 at their first printing, 0xAA after
};

struct PassEmitter {
  std::int32_t mode = 0;
  std::int32_t threshold = 0;
  std::int32_t compressedActive = 1;  // the header's CmdCompress selected `mode`
  std::int32_t headMoveMode = 0;
  std::vector<std::uint8_t> codeBuffer;
  PrintDataWriter* writer = nullptr;
  std::int32_t pendingFeed = 0;  // dot rows fed since the last CmdLF
  std::unique_ptr<PlaneBuffer> heldPass;
  std::int32_t heldLeft = 0;
  std::int32_t heldRight = 0;
  bool held = false;
  std::int32_t planeCount = 0;
  std::int32_t rowBytes = 0;
  std::int32_t multiLevel = 0;
  std::int32_t multiPass = 0;
  std::vector<std::uint8_t> maskBuffer;
  std::unique_ptr<ZlibRowCoder> zlib;  // mode 2 only
};

// nullptr with kEmitterBadThreshold for a threshold above 100 (or below 0),
// or kEmitterNoMemory for rows of no size, a held pass beyond the plane
// buffer limit or a zlib state that cannot be set up.
std::unique_ptr<PassEmitter> CreatePassEmitter(const PassEmitterConfig& config, std::int32_t* error);

// The CmdCRScan of the page's first pass (nothing for a blank pass);
// kEmitterBadFirstScan for no emitter.
[[nodiscard]] std::int32_t WriteFirstCRScan(PassEmitter* emitter, const PassScan& pass);

// The records of the pass at ring row `base` (nozzle k is ring row (base + k *
// size) mod rows), whose scan is `current`; `next` is the scan of the pass that
// follows it after `feed` dot rows. `direction` is the layer's scan-direction
// flag, flipped for every printed pass. kEmitterBadPass for no emitter.
[[nodiscard]] std::int32_t EmitPassRecords(PassEmitter* emitter, PlaneBuffer& ring, std::int32_t base,
                                           std::int32_t size, std::int32_t* direction, const PassScan& current,
                                           const PassScan& next, std::int32_t feed);

// Writes the held pass, if any (page end); kEmitterBadHeldPass for no emitter.
[[nodiscard]] std::int32_t EmitHeldPass(PassEmitter* emitter, std::int32_t* direction);

// One plane row ready for its raster record: the bytes to write, and the
// code of the CmdCompress switch written before them (0 when none was
// needed or it went out).
struct PreparedRow {
  std::span<const std::uint8_t> bytes;
  std::int32_t code = 0;
};

// Trims the plane row to bytes left .. rowBytes - right - 1, masks it in
// multi-pass jobs by its printing `count` (0: first printing), codes it when
// the code pays, and switches the stream's compression when it changes.
// Preconditions: left + right < rowBytes; planeRow holds rowBytes bytes.
PreparedRow PrepareRasterRow(PassEmitter& emitter, const std::uint8_t* planeRow, std::int32_t left,
                             std::int32_t right, std::int32_t count);

// Masks of the two printings of a multi-pass row.
inline constexpr std::uint8_t kFirstPrintingMask = 0x55;
inline constexpr std::uint8_t kSecondPrintingMask = 0xAA;

}  // namespace engine
