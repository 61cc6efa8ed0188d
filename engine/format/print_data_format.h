// The print-data format: items, record framing and command codes.
//
// Shared by the engine (writer), the viewer (reader) and the maintenance
// tool (command jobs). Numbers inside records are big-endian; the time
// stamps of the job start and of the driver-settings record are
// little-endian. A record is "@", the code, a BE16 payload length, the
// payload, then zero bytes up to the next multiple of four counted from the
// record's first byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace print_data {

enum class CommandCode : std::uint8_t {
  CmdResolution = 1,
  CmdMediaColor = 3,
  CmdPlaten = 4,
  CmdPrintCount = 5,
  CmdJobComment = 6,
  CmdBidiShift = 7,
  CmdHeadMoveMode = 8,
  CmdLF = 9,
  CmdScanDirection = 10,
  CmdCompress = 11,
  CmdCRScan = 12,
  CmdZeroRaster = 13,
  CmdRasterK = 14,
  CmdRasterY = 15,
  CmdRasterC = 16,
  CmdRasterM = 17,
  CmdColorEnd = 18,
  CmdColorDotCount = 19,
  CmdAdjustBegin = 22,
  CmdInfoRequest = 27,
  CmdBlockRead = 28,
  CmdJobName = 34,
  CmdLogDataRequest = 35,
  CmdColorStart = 39,
  CmdLogVersionRequest = 44,
  CmdDriverSettings = 45,
  CmdFiringAdjust = 46,
  CmdRecordChecksum = 49,
  CmdPrintMode = 51,
  CmdPlatenName = 52,
  CmdWhiteStart = 58,
  CmdWhiteEnd = 59,
  CmdRasterW = 60,
  CmdWhiteDotCount = 61,
  CmdWhiteSettings = 62,
  CmdAdjustPos = 63,
  CmdHighlightStart = 64,
  CmdColorPosAdjust = 67,
};

// The streams of the engine's output callback.
enum class OutputStream : std::int32_t { Main = 0, Color = 1, Highlight = 2 };

// The layers of a print job.
enum class LayerKind : std::int32_t { Color = 0, White = 1, Highlight = 2 };

// Values of CmdCompress.
enum class CompressValue : std::uint8_t { CompressNone = 0, CompressRunLength = 5, CompressZlib = 6 };

inline constexpr std::uint8_t kEscape = 0x1B;
inline constexpr std::uint8_t kRecordMark = 0x40;  // "@"
inline constexpr std::size_t kRecordHeadBytes = 4;
inline constexpr std::size_t kJobStartBytes = 12;
inline constexpr std::size_t kCommandJobStartBytes = 8;
inline constexpr std::size_t kJobEndBytes = 8;
inline constexpr std::size_t kEnginePreambleBytes = 1200;
inline constexpr std::uint8_t kJobStartTag[4] = {'|', '1', '0', '@'};
inline constexpr std::uint8_t kJobEndTag[4] = {'|', '1', '0', '$'};

// JobType byte of the job start.
inline constexpr std::uint8_t kJobTypePrint = 2;
inline constexpr std::uint8_t kJobTypeMultiPass = 3;

// JobEnd layer bits.
inline constexpr std::uint8_t kLayerBitColor = 1;
inline constexpr std::uint8_t kLayerBitWhite = 2;
inline constexpr std::uint8_t kLayerBitHighlight = 4;

// A record of `payloadBytes` occupies this many bytes with its padding.
constexpr std::size_t PaddedRecordBytes(std::size_t payloadBytes) {
  return (kRecordHeadBytes + payloadBytes + 3) & ~std::size_t{3};
}

constexpr std::uint32_t RoundUpToFour(std::uint32_t n) { return (n + 3u) & ~3u; }

inline void PutBE16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}
inline void PutBE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}
inline void PutLE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}
inline std::uint16_t GetBE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t GetBE32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
inline std::uint32_t GetLE32(const std::uint8_t* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// Head of a record: "@", code, BE16 payload length.
inline void PutRecordHead(std::uint8_t* head, CommandCode code, std::size_t payloadBytes) {
  head[0] = kRecordMark;
  head[1] = static_cast<std::uint8_t>(code);
  PutBE16(head + 2, static_cast<std::uint32_t>(payloadBytes));
}

// The 32-bit wrapping sum of the bytes taken as big-endian 32-bit words from
// the first byte, a final partial word completed with zero bytes. Used by
// the record checksums and the printer's data-block checksums.
std::uint32_t WordSum(std::span<const std::uint8_t> bytes);

// The plain sum of the byte values, wrapping at 2^32.
std::uint32_t ByteSum(std::span<const std::uint8_t> bytes);

}  // namespace print_data
