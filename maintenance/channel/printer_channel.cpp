// The long-lived channel: open, ready test, jobs and reply bytes.
#include "channel/printer_channel.h"

#include "channel/printer_reader.h"
#include "jobs/command_jobs.h"
#include "platform/time/clock.h"

namespace maint {

// Joins one printer handle to a reply puller: jobs go out through the handle, and reply bytes come
// back through the source that reads the same handle. Each job or read call first checks that the
// handle is open, so a closed channel answers at once instead of going through the retries.
CPrinterChannel::CPrinterChannel(MessagePump& pump)
    : pump_(pump), source_(printer_), puller_(source_, kChannelPull) {}

bool CPrinterChannel::Open(std::string_view queueName) {
  // The name is replaced even when the open then fails. Buffered reply bytes and the count stay as
  // they are until ResetRead.
  printer_.Close();
  name_ = std::string(queueName);
  return printer_.Open(queueName, &kUseDefaults);
}

void CPrinterChannel::Close() { printer_.Close(); }

bool CPrinterChannel::IsReady() { return printer_.is_open() && ReadReadyValue(printer_); }

bool CPrinterChannel::SendJob(std::span<const std::uint8_t> data, std::string_view documentName) {
  if (!printer_.is_open()) return false;
  return SendDocument(printer_, documentName.empty() ? std::string_view(kRequestDocument) : documentName, data);
}

std::int32_t CPrinterChannel::ReadByte(std::uint8_t* out) {
  if (!printer_.is_open()) return kReadNotOpen;
  return puller_.ReadByte(out);
}

void CPrinterChannel::WaitPumping() {
  for (int i = 0; i < 10; ++i) {
    // Short sleeps let messages run about every 100 ms (1000 / 10).
    platform::SleepMs(kChannelWaitMs / 10);
    pump_.PumpMessages();
  }
}

std::int32_t CPrinterChannel::SkipToBlockEnd() {
  if (!printer_.is_open()) return kReadNotOpen;
  return puller_.SkipToBlockEnd();
}

std::int32_t CPrinterChannel::Drain() {
  if (!printer_.is_open()) return kReadNotOpen;
  return puller_.Drain();
}

}  // namespace maint
