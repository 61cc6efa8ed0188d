// Rebuilds the nozzle rows of one layer from its pass records, for tests.
#include "layer_rebuild.h"

#include <zlib.h>

#include <deque>
#include <tuple>
#include <utility>

#include "print_data_format.h"

namespace engine::testing {

using print_data::CommandCode;

// Replays a layer's records as a small state machine and collects the nozzle rows they describe.
// RebuildLayer keeps the feed position, queued margins, compression value, current nozzle and
// plane; a direction record opens a pass, and raster records then advance plane and nozzle until
// 128 rows are done. Row data passes through DecodeRunLength or Inflate, or is taken raw, and must
// give the exact expected length. In the run-length code, 0x02 copies the next 3 bytes, while 0xFE
// repeats the next byte 257 - 254 = 3 times.
std::optional<std::vector<std::uint8_t>> DecodeRunLength(std::span<const std::uint8_t> code, std::size_t length) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < code.size()) {
    const std::uint8_t c = code[i++];
    if (c < 0x80) {
      const std::size_t n = std::size_t{c} + 1;
      if (i + n > code.size()) return std::nullopt;
      out.insert(out.end(), code.begin() + static_cast<std::ptrdiff_t>(i), code.begin() + static_cast<std::ptrdiff_t>(i + n));
      i += n;
    } else {
      if (i >= code.size()) return std::nullopt;
      out.insert(out.end(), std::size_t{257} - c, code[i++]);
    }
    if (out.size() > length) return std::nullopt;
  }
  if (out.size() != length) return std::nullopt;
  return out;
}

namespace {

std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> code, std::size_t length) {
  // One spare byte lets a stream that is one byte too long show up as a wrong length; a longer one
  // fails in uncompress for lack of room.
  std::vector<std::uint8_t> out(length + 1);
  uLongf outLength = static_cast<uLongf>(out.size());
  if (uncompress(out.data(), &outLength, code.data(), static_cast<uLong>(code.size())) != Z_OK) return std::nullopt;
  if (outLength != length) return std::nullopt;
  out.resize(length);
  return out;
}

bool IsRaster(std::uint8_t code) {
  return (code >= static_cast<std::uint8_t>(CommandCode::CmdRasterK) &&
          code <= static_cast<std::uint8_t>(CommandCode::CmdRasterM)) ||
         code == static_cast<std::uint8_t>(CommandCode::CmdRasterW);
}

}  // namespace

RebuiltLayer RebuildLayer(std::span<const JobItem> items, const LayerShape& shape) {
  RebuiltLayer layer;
  std::deque<std::pair<std::int32_t, std::int32_t>> crScans;  // left, right
  std::int64_t position = 0;
  std::int32_t compress = shape.compressValue;
  // The nozzle counter doubles as the pass state: 0 to 127 means a pass is open, 128 means none
  // is.
  std::int32_t nozzle = 128;  // no pass open
  std::int32_t plane = 0;
  std::int32_t left = 0, right = 0;
  std::int32_t lastDirection = -1;
  // The rows rebuilt before the fault are returned along with the error text.
  auto fail = [&](std::size_t index, const std::string& what) {
    layer.error = "record " + std::to_string(index) + ": " + what;
    return layer;
  };
  for (std::size_t index = 0; index < items.size(); ++index) {
    const JobItem& item = items[index];
    if (item.kind != JobItem::Record) return fail(index, "not a record");
    const auto& p = item.payload;
    const auto code = static_cast<CommandCode>(item.code);
    const bool inPass = nozzle < 128;
    // Compression may change inside a pass, even between planes, but feeds, margins and directions
    // must wait until all 128 rows are in.
    if (inPass && code != CommandCode::CmdZeroRaster && code != CommandCode::CmdCompress && !IsRaster(item.code))
      return fail(index, "code " + std::to_string(item.code) + " inside a pass");
    switch (code) {
      case CommandCode::CmdCompress:
        if (p.size() != 1) return fail(index, "compress length");
        compress = p[0];
        continue;
      case CommandCode::CmdCRScan:
        if (p.size() != 4) return fail(index, "CR scan length");
        // The payload holds the right margin in bytes 0-1 and the left in bytes 2-3, so the reads
        // are swapped to store left first.
        crScans.emplace_back(print_data::GetBE16(p.data() + 2), print_data::GetBE16(p.data()));
        continue;
      case CommandCode::CmdLF:
        if (p.size() != 2) return fail(index, "LF length");
        position += print_data::GetBE16(p.data());
        continue;
      case CommandCode::CmdScanDirection: {
        if (p.size() != 1 || p[0] > 1) return fail(index, "direction");
        // The initial -1 lets the first pass go either way; after that, two equal directions in a
        // row are an error.
        if (lastDirection >= 0 && p[0] == lastDirection) return fail(index, "direction does not alternate");
        lastDirection = p[0];
        if (crScans.empty()) return fail(index, "pass without a CR scan");
        // Margins are taken from the front of the queue because scans for later passes may already
        // be waiting behind them.
        std::tie(left, right) = crScans.front();
        crScans.pop_front();
        // Leaves at least one byte between the margins, so the trimmed length computed below
        // cannot reach zero or go negative.
        if (left + right >= shape.rowBytes) return fail(index, "margins cover the row");
        nozzle = 0;
        plane = 0;
        ++layer.passes;
        continue;
      }
      default:
        break;
    }
    if (!inPass) return fail(index, "code " + std::to_string(item.code) + " outside a pass");
    PrintedRow* row = nullptr;
    // Only the first plane opens a row; later planes join the last one. At position 10 with size
    // 4, nozzle 3 gives dot row 10 + 3 * 4 = 22.
    if (plane == 0) {
      layer.rows.push_back({position + std::int64_t{nozzle} * shape.size, layer.passes - 1, nozzle, false, {}});
    }
    row = &layer.rows.back();
    if (code == CommandCode::CmdZeroRaster) {
      // A zero raster stands for the whole row, so it may not follow a plane already received for
      // the same nozzle.
      if (plane != 0) return fail(index, "zero raster between planes");
      row->zero = true;
      ++nozzle;
      continue;
    }
    // The white raster counts as plane 0; the others are numbered by their distance from
    // CmdRasterK.
    const std::int32_t expectedPlane =
        code == CommandCode::CmdRasterW ? 0 : item.code - static_cast<std::uint8_t>(CommandCode::CmdRasterK);
    if (expectedPlane != plane) return fail(index, "plane out of order");
    const std::size_t length = shape.headMove ? static_cast<std::size_t>(shape.rowBytes - left - right)
                                              : static_cast<std::size_t>(shape.rowBytes);
    std::optional<std::vector<std::uint8_t>> bytes;
    // Any compression value other than 0, 5 or 6 leaves bytes empty and ends in the error below.
    if (compress == 0)
      bytes = p.size() == length ? std::optional(p) : std::nullopt;
    else if (compress == 5)
      bytes = DecodeRunLength(p, length);
    else if (compress == 6)
      bytes = Inflate(p, length);
    if (!bytes) return fail(index, "row does not decode to its length");
    std::vector<std::uint8_t> full(static_cast<std::size_t>(shape.rowBytes), 0);
    // With head move, the decoded bytes go back at the left margin and the trimmed sides stay
    // zero, so all rows have rowBytes bytes.
    std::copy(bytes->begin(), bytes->end(), full.begin() + (shape.headMove ? left : 0));
    row->planes.push_back(std::move(full));
    if (++plane == shape.planeCount) {
      plane = 0;
      ++nozzle;
    }
  }
  // An empty record list passes, since nozzle starts at 128. Margins left in the queue mean that
  // an announced pass never came.
  if (nozzle < 128) layer.error = "last pass incomplete";
  else if (!crScans.empty()) layer.error = "CR scan without a pass";
  return layer;
}

}  // namespace engine::testing
