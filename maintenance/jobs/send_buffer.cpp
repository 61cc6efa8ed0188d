// Growable command-job buffers.
#include "jobs/send_buffer.h"

#include <new>

#include "jobs/command_jobs.h"
#include "jobs/job_writer.h"

namespace maint {

// Assembles command jobs in a growing vector. A packet goes through Begin, AddRecord and End in
// that order, and after a failed step the later ones add nothing until Begin starts afresh.
bool CSendBuff::Add(std::span<const std::uint8_t> bytes) {
  try {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CSendBuff::AddRecord(print_data::CommandCode code, std::span<const std::uint8_t> payload) {
  if (payload.size() > 0xFFFF) return false;
  const std::size_t at = bytes_.size();
  try {
    bytes_.resize(at + RecordBytes(payload.size()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The span is taken after the resize, which may move the storage, and covers just the new
  // record, so full() holds only when the record fills it exactly.
  return JobWriter(std::span(bytes_).subspan(at)).PutRecord(code, payload).full();
}

bool CCmdPacket::Begin() {
  buffer_.Clear();
  ok_ = buffer_.Add(MakeRequestJobStart());
  return ok_;
}

bool CCmdPacket::AddRecord(print_data::CommandCode code, std::span<const std::uint8_t> payload) {
  ok_ = ok_ && buffer_.AddRecord(code, payload);
  return ok_;
}

bool CCmdPacket::End() {
  ok_ = ok_ && buffer_.Add(MakeJobEnd());
  return ok_;
}

CBlockReadCmd::CBlockReadCmd(std::uint32_t blockCode) {
  std::uint8_t code[4];
  print_data::PutBE32(code, blockCode);
  // The results can be dropped here because ok_ keeps them for complete().
  Begin();
  AddRecord(print_data::CommandCode::CmdBlockRead, code);
  End();
}

}  // namespace maint
