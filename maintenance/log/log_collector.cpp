// The log collection.
#include "log/log_collector.h"

#include <array>

#include "app/maintenance_app.h"
#include "channel/block_frame.h"
#include "channel/reply_parsers.h"
#include "log/log_file.h"
#include "maintenance/maint_codes.h"
#include "platform/time/clock.h"
#include "platform/files/files.h"
#include "platform/machine/machine_facts.h"
#include "print_data_format.h"

namespace maint {

// Collects the printer's log into a temporary chunk file and compresses that into the final one.
// Collect creates the file and runs CollectAll, which writes the descriptive chunks, drains the
// channel, reads the information and these blocks for both sides, and then streams the log. Each
// channel phase opens and closes the channel itself. A result below 0 ends the run, and
// PumpCancelled is called between steps so that a cancel can take effect.
const LogBlock kLogBlocks[10] = {{0x8001, "B01"}, {0x8002, "B02"}, {0x8003, "B03"}, {0x8004, "B04"},
                                 {0x8005, "B05"}, {0x8006, "B06"}, {0x8010, "B10"}, {0x8011, "B11"},
                                 {0x8012, "B12"}, {0x8013, "B13"}};

namespace {

// The serial number's place in block 0x8013's chunk (the frame's 12-byte
// head, then data bytes 28 to 31).
constexpr std::size_t kSerialOffset = 40;
constexpr int kDemoSteps = 10;
constexpr std::uint32_t kDemoStepMs = 10;

// The side letter completes the tag: block 0x8013 read from the left side is stored as B13L.
ChunkTag BlockTag(const LogBlock& block, bool left) {
  return {block.tag[0], block.tag[1], block.tag[2], left ? 'L' : 'R'};
}

}  // namespace

std::string ComputerDescription() {
  const platform::SystemVersion v = platform::GetSystemVersion();
  char text[160] = {};
  std::snprintf(text, sizeof text, "Windows Version=%u.%u, Build Number=%d, (%s), PlatformID=%d", v.major, v.minor, 0,
                "", 2);
  return text;
}

// Messages are pumped before the question is asked, so a cancel waiting among them can be handled
// first.
bool CLogCollector::PumpCancelled() {
  app_.PumpMessages();
  return progress_.Cancelled();
}

std::int32_t CLogCollector::Collect(std::string_view folder, std::string_view customer, std::string_view comment) {
  filePath_ = MakeLogFilePath(folder, platform::UnixSeconds());
  const std::string chunkPath = filePath_ + ".tmp";
  if (!chunk_.Create(chunkPath)) {
    // The file is closed before it is deleted, since Windows may refuse to delete an open file.
    chunk_.Close();
    platform::DeleteFile(chunkPath);
    return kCollectNoChunkFile;
  }
  std::int32_t result = CollectAll(customer, comment);
  if (result >= 0 && !chunk_.WriteEnd()) result = kCollectEndNotWritten;
  // Close runs after a failure too, so the file is released before it is deleted or compressed. A
  // failed close replaces a good result but not an earlier error.
  if (!chunk_.Close() && result >= 0) result = kCollectEndNotWritten;
  if (result < 0) {
    platform::DeleteFile(chunkPath);
    return result;
  }
  result = CompressLog(chunkPath, filePath_);
  // The serial number comes from the blocks, so the name can be completed only after the
  // collection.
  if (result >= 0) filePath_ = AddSerialPrefix(filePath_, serial_);
  return result;
}

std::int32_t CLogCollector::CollectAll(std::string_view customer, std::string_view comment) {
  if (PumpCancelled()) return kCollectCancelled;
  if (!WriteHeaderChunks(customer, comment)) return kCollectHeaderNotWritten;
  if (app_.IsDemo()) {
    // The demo takes about 100 ms in ten steps, each of which can be cancelled, and adds no
    // printer chunks.
    for (int i = 0; i < kDemoSteps; ++i) {
      platform::SleepMs(kDemoStepMs);
      if (PumpCancelled()) return kCollectCancelled;
    }
    return 0;
  }
  if (!app_.OpenChannel()) {
    app_.CloseChannel();
    return kCollectNotReadyToDrain;
  }
  app_.channel().Drain();
  app_.CloseChannel();
  if (PumpCancelled()) return kCollectCancelled;
  const std::int32_t result = ReadInfoAndBlocks();
  // The cancel is tested before the result, so it takes precedence over an error from the phase
  // just ended.
  if (PumpCancelled()) return kCollectCancelled;
  if (result < 0) return result;
  return ReadLog();
}

bool CLogCollector::WriteHeaderChunks(std::string_view customer, std::string_view comment) {
  bool ok = true;
  // An empty customer or comment leaves its chunk out altogether.
  if (!customer.empty()) ok = chunk_.WriteChunk(Tag("Cust"), customer);
  if (ok && !comment.empty()) ok = chunk_.WriteChunk(Tag("Comm"), comment);
  return ok && chunk_.WriteChunk(Tag("PCDT"), ComputerDescription());
}

std::int32_t CLogCollector::ReadInfoAndBlocks() {
  CPrinterChannel& channel = app_.channel();
  if (!app_.OpenChannel()) {
    app_.CloseChannel();
    return kCollectNotReadyForBlocks;
  }
  std::int32_t result = 0;
  if (PumpCancelled()) result = kCollectCancelled;
  std::array<std::uint8_t, 8> date{};
  std::array<std::uint32_t, 4> version{};
  // The empty branch skips the requests after a cancel while still reaching CloseChannel below. In
  // this chain the first failure sets the result and the later requests are not made.
  if (result < 0) {
  } else if (!channel.RequestDate(date)) {
    result = kCollectNoDate;
  } else if (!chunk_.WriteChunk(Tag("Date"), date)) {
    result = kCollectDateNotWritten;
  } else if (!channel.RequestVersion(version)) {
    result = kCollectNoVersion;
  } else if (PumpCancelled()) {
    result = kCollectCancelled;
  } else {
    std::array<std::uint8_t, 16> le{};
    // Each word is stored low byte first whatever the machine's byte order: 0x01020304 becomes 04
    // 03 02 01.
    for (std::size_t i = 0; i < 16; ++i) le[i] = static_cast<std::uint8_t>(version[i / 4] >> (8 * (i % 4)));
    if (!chunk_.WriteChunk(Tag("Vers"), le)) result = kCollectVersionNotWritten;
  }
  progress_.Step();
  for (bool left : {true, false}) {
    for (const LogBlock& block : kLogBlocks) {
      // The break leaves only the inner loop. After a failure the other side is still entered, but
      // stops here before any request, and both sides count their progress step.
      if (result < 0) break;
      if (PumpCancelled()) {
        result = kCollectCancelled;
        break;
      }
      std::vector<std::uint8_t> frame;
      result = ReadBlock(block.code, left, frame);
      if (result < 0) break;
      // The number is taken from the left side only, high byte first, from frame bytes 40 to 43; a
      // shorter frame leaves serial_ as it was.
      if (block.code == kSerialBlock && left && frame.size() >= kSerialOffset + 4)
        serial_ = (std::uint32_t{frame[kSerialOffset]} << 24) | (std::uint32_t{frame[kSerialOffset + 1]} << 16) |
                  (std::uint32_t{frame[kSerialOffset + 2]} << 8) | frame[kSerialOffset + 3];
      if (!chunk_.WriteChunk(BlockTag(block, left), frame)) result = kCollectBlockNotWritten;
    }
    progress_.Step();
  }
  app_.CloseChannel();
  return result;
}

std::int32_t CLogCollector::ReadBlock(std::uint32_t code, bool left, std::vector<std::uint8_t>& frame) {
  CPrinterChannel& channel = app_.channel();
  if (!channel.SendBlockRequest(code, left)) return kCollectBlockRequestNotSent;
  channel.WaitPumping();
  channel.ResetRead();
  if (PumpCancelled()) return kCollectCancelled;
  std::vector<std::uint8_t> data;
  std::uint32_t replyCode = 0;
  std::uint32_t checksum = 0;
  if (!ReadBlockReply(channel, frame, data, &replyCode, &checksum)) return kCollectNoBlockReply;
  std::int32_t result = 0;
  // The code is compared first, so a reply for another block is reported as such whatever its
  // checksum.
  if (replyCode != code)
    result = kCollectWrongBlock;
  else if (print_data::WordSum(data) != checksum)
    result = kCollectBlockChecksum;
  channel.SkipToBlockEnd();
  // A rejected block leaves the caller an empty frame instead of unusable data.
  if (result < 0) frame.clear();
  return result;
}

std::int32_t CLogCollector::ReadLog() {
  CPrinterChannel& channel = app_.channel();
  if (!app_.OpenChannel()) {
    app_.CloseChannel();
    return kCollectNotReadyForLog;
  }
  std::int32_t result = 0;
  if (!channel.RequestLogVersion(logVersion_)) {
    result = kCollectNoLogVersion;
  } else if (logVersion_.size() < 4 || !chunk_.WriteChunk(Tag("LOGV"), std::string_view(logVersion_).substr(0, 4))) {
    // The chunk holds exactly the first four characters, so a shorter version text counts as a
    // failure.
    result = kCollectLogVersionNotWritten;
  } else {
    result = ReadLogData(true);
    if (result >= 0) result = ReadLogData(false);
  }
  app_.CloseChannel();
  return result;
}

std::int32_t CLogCollector::ReadLogData(bool left) {
  const ChunkTag tag = left ? Tag("LGDL") : Tag("LGDR");
  // The length is unknown until the log has been streamed, so 0 stands in until PatchChunkLength
  // replaces it.
  if (!chunk_.WriteChunkHeader(tag, 0)) return kCollectLogHeaderNotWritten;
  std::uint32_t total = 0;
  // ReadLogSide returns false for a cancel as well as for a failure; the progress object tells the
  // two apart.
  if (!ReadLogSide(left, total)) return progress_.Cancelled() ? kCollectCancelled : kCollectLogNotRead;
  if (PumpCancelled()) return kCollectCancelled;
  // The chunk's length is what was written, padded.
  const std::uint32_t padded = PaddedLength(total);
  // A total of 10 is padded to 12 with two zeros, pushed through the same buffer so that they
  // follow the streamed bytes.
  for (std::uint32_t i = total; i < padded; ++i)
    if (!chunk_.PushByte(0)) return kCollectLogFillNotWritten;
  // Patching also flushes the buffer and returns to the end of the file, so the right side's
  // header lands behind the left side's data.
  if (!chunk_.PatchChunkLength(tag, padded)) return kCollectLogLengthNotPatched;
  return 0;
}

bool CLogCollector::ReadLogSide(bool left, std::uint32_t& total) {
  CPrinterChannel& channel = app_.channel();
  if (!channel.SendLogDataRequest(left)) return false;
  channel.ResetRead();
  channel.WaitPumping();
  std::uint32_t lastStep = total;
  for (;;) {
    std::uint8_t last = 0;
    std::uint32_t pushed = 0;
    if (!ReadLogFrame(&last, &pushed)) return false;
    // Keeps total at or below 0xFFFFFFF0, so neither this sum nor the later padding can wrap.
    if (pushed > 0xFFFFFFF0u - total) return false;
    total += pushed;
    if (total - lastStep > kLogProgressBytes) {
      progress_.Step();
      lastStep = total;
    }
    if (PumpCancelled()) return false;
    // The cancel is tested before this, so a cancel during the last frame still makes the side
    // fail.
    if (last == 1) {
      channel.SkipToBlockEnd();
      return true;
    }
  }
}

bool CLogCollector::ReadLogFrame(std::uint8_t* last, std::uint32_t* pushed) {
  CPrinterChannel& channel = app_.channel();
  // The parse state starts afresh for each frame, so one call has to consume one whole frame.
  FrameParseState state;
  LogFrameFields fields;
  *pushed = 0;
  for (;;) {
    std::uint8_t byte = 0;
    // Bytes already pushed stay in the chunk when a read fails; the failure travels up to Collect,
    // which deletes the file.
    if (channel.ReadByte(&byte) != kReadByte) return false;
    switch (ParseLogDataByte(state, byte, fields)) {
      case kParseMore:
        break;
      case kParseData:
        if (!chunk_.PushByte(byte)) return false;
        ++*pushed;
        break;
      // Here the closing byte is itself log data and is stored and counted, whereas
      // kParseFrameByte ends the frame without storing its byte.
      case kParseComplete:
        if (!chunk_.PushByte(byte)) return false;
        ++*pushed;
        *last = fields.lastFrame;
        return true;
      case kParseFrameByte:
        *last = fields.lastFrame;
        return true;
      default:
        return false;
    }
  }
}

}  // namespace maint
