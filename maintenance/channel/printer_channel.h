// CPrinterChannel: the application's one long-lived channel to the printer,
// used by the log collection.
//
// Besides the reply bytes it counts those handed out since the last reset
// (every reply starts on a 512-byte block) and parses data-block frames.
// Its reads wait up to 30 empty answers, 200 ms apart on the platform
// clock, and forgive one status error per byte. It makes no demo test of
// its own: in demo mode the collection never opens it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "channel/block_frame.h"
#include "channel/printer_handle.h"
#include "channel/reply_puller.h"

namespace maint {

// Keeps the windows alive during long waits (the application pumps its
// messages).
class MessagePump {
 public:
  virtual ~MessagePump() = default;
  virtual void PumpMessages() = 0;
};

class CPrinterChannel final : public ReplyByteReader {
 public:
  explicit CPrinterChannel(MessagePump& pump);
  ~CPrinterChannel() override = default;
  CPrinterChannel(const CPrinterChannel&) = delete;
  CPrinterChannel& operator=(const CPrinterChannel&) = delete;

  // Closes an open handle, keeps the name, opens the queue with the use
  // right.
  bool Open(std::string_view queueName);
  void Close();
  bool is_open() const { return printer_.is_open(); }
  const std::string& printerName() const { return name_; }
  // "KqLemCheck" reads 0.
  bool IsReady();
  // One RAW document ("PX Data" when no name is given); the handle stays
  // open. True only when the whole job reached the printer's port.
  bool SendJob(std::span<const std::uint8_t> data, std::string_view documentName = {});

  // kReadByte, kReadTimeout, kReadStatusError or kReadNotOpen.
  std::int32_t ReadByte(std::uint8_t* out) override;
  void ResetRead() { puller_.ResetRead(); }
  // Ten times: a tenth of the one-second wait, then the message pump.
  void WaitPumping();
  // Drops the rest of the current 512-byte block (see ReplyPuller).
  std::int32_t SkipToBlockEnd();
  // Reads until a read gives anything but a byte.
  std::int32_t Drain();
  std::uint32_t consumed() const { return puller_.consumed(); }

  void ResetBlockParser() { blockParser_.ResetBlockParser(); }
  std::int32_t ParseBlockByte(std::uint8_t byte) { return blockParser_.ParseBlockByte(byte); }
  const BlockValues& GetBlockValues() const { return blockParser_.GetBlockValues(); }

  // Requests (the jobs of jobs/command_jobs.h, document "PX Data"). Each is
  // false when the channel is not open or the job did not reach the port.
  bool SendDateRequest();
  bool SendVersionRequest();
  bool SendLogVersionRequest();
  bool SendLogDataRequest(bool left);
  bool SendBlockRequest(std::uint32_t blockCode, bool left);

  // A request and its reply. False when the request was not sent, a read
  // ended without a byte or the frame was refused.
  bool RequestDate(std::array<std::uint8_t, 8>& date);
  bool RequestVersion(std::array<std::uint32_t, 4>& version);
  // The first four bytes of the log version, one character each.
  bool RequestLogVersion(std::string& text);

  MessagePump& pump() { return pump_; }

 private:
  MessagePump& pump_;
  CPrinterHandle printer_;
  std::string name_;
  RawValueSource source_;
  ReplyPuller puller_;
  BlockFrameParser blockParser_;
};

// The one-second wait of the channel's requests, in its ten steps.
inline constexpr std::uint32_t kChannelWaitMs = 1000;

}  // namespace maint
