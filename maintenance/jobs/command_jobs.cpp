// The command jobs: job starts, request records, adjustment jobs.
#include "jobs/command_jobs.h"

#include <algorithm>
#include <cstring>

#include "jobs/job_writer.h"
#include "platform/time/clock.h"
#include "print_data_format.h"

namespace maint {

using print_data::CommandCode;

namespace {

// The 20-byte payload of the log requests: FF 07 and 18 zero bytes.
constexpr std::array<std::uint8_t, 20> kLogRequestPayload = {0xFF, 0x07};
// CmdFiringAdjust's first word.
constexpr std::uint32_t kFiringAdjustTag = 5;

// The sizes of the plain start, the start with a time, and the job end. The asserts below tie each
// job's declared size to the parts it is built from, so changing a payload without its constant
// stops the build.
constexpr std::size_t kStart = 8, kTimedStart = 12, kEnd = 8;
static_assert(kInfoRequestJobBytes == kStart + RecordBytes(1) + kEnd);
static_assert(kLogVersionRequestJobBytes == kStart + RecordBytes(20) + kEnd);
static_assert(kLogDataRequestJobBytes == kTimedStart + RecordBytes(20) + kEnd);
static_assert(kBlockRequestJobBytes == kTimedStart + RecordBytes(4) + kEnd);
static_assert(kAdjustPosJobBytes == kTimedStart + RecordBytes(0) + RecordBytes(4) + kEnd);
// The empty record is the begin record; the 32 bytes are the eight 4-byte words of the firing
// payload.
static_assert(kFiringAdjustJobBytes == kTimedStart + RecordBytes(0) + RecordBytes(32) + kEnd);

// Fills exactly eight bytes, so `out` must have room for them: the escape, the four tag bytes at 1
// to 4, the type, the letter and a zero.
void PutStartHead(std::uint8_t* out, std::uint8_t type) {
  out[0] = print_data::kEscape;
  std::memcpy(out + 1, print_data::kJobStartTag, 4);
  out[5] = type;
  out[6] = kCommandJobLetter;
  out[7] = 0;
}

// The 12-byte start of type 2 with its eighth byte and the current time.
std::array<std::uint8_t, 12> TimedStart(std::uint8_t byte7) {
  std::array<std::uint8_t, 12> start{};
  PutStartHead(start.data(), kTimedJobType);
  // This must follow PutStartHead, which sets byte 7 to zero and would wipe the value out.
  start[7] = byte7;
  // The time is little-endian, unlike the big-endian payload words: 1700000000 (0x6553F100) is
  // stored as 00 F1 53 65. Jobs built in different seconds therefore differ in these bytes.
  print_data::PutLE32(start.data() + 8, static_cast<std::uint32_t>(platform::UnixSeconds()));
  return start;
}

// Gives a number as a record payload, high byte first: block code 0x8001 becomes 00 00 80 01.
std::array<std::uint8_t, 4> BE32(std::uint32_t v) {
  std::array<std::uint8_t, 4> b;
  print_data::PutBE32(b.data(), v);
  return b;
}

// One job of exactly N bytes: `start`, the records `fill` writes, the end.
template <std::size_t N, typename Records>
std::array<std::uint8_t, N> Job(std::span<const std::uint8_t> start, Records fill) {
  std::array<std::uint8_t, N> job{};
  JobWriter writer(job);
  writer.Put(start);
  // The records are written while the caller's full expression is still running, so `fill` may
  // capture locals by reference and `start` may view a temporary array.
  fill(writer);
  writer.Put(MakeJobEnd());
  return job;  // each size is fixed by the static_asserts above
}

std::array<std::uint8_t, kInfoRequestJobBytes> InfoRequest(std::uint8_t subCode) {
  const std::uint8_t payload[1] = {subCode};
  return Job<kInfoRequestJobBytes>(MakeRequestJobStart(),
                                   [&](JobWriter& w) { w.PutRecord(CommandCode::CmdInfoRequest, payload); });
}

// Returns the side start by value so that it can be passed straight to Job; MakeSideJobStart
// overwrites all twelve bytes, so the array needs no initial value.
std::array<std::uint8_t, 12> SideStart(bool left) {
  std::array<std::uint8_t, 12> start;
  MakeSideJobStart(start, left);
  return start;
}

}  // namespace

std::array<std::uint8_t, 8> MakeRequestJobStart() {
  std::array<std::uint8_t, 8> start{};
  PutStartHead(start.data(), kRequestJobType);
  return start;
}

// Only the escape and the four tag bytes are set; the last three of the eight bytes stay zero.
std::array<std::uint8_t, 8> MakeJobEnd() {
  std::array<std::uint8_t, 8> end{};
  end[0] = print_data::kEscape;
  std::memcpy(end.data() + 1, print_data::kJobEndTag, 4);
  return end;
}

void MakeSideJobStart(std::span<std::uint8_t, 12> out, bool left) {
  const auto start = TimedStart(left ? kSideLeft : kSideRight);
  std::copy(start.begin(), start.end(), out.begin());
}

std::array<std::uint8_t, 12> MakeAdjustmentJobStart(std::uint8_t byte7) { return TimedStart(byte7); }

std::array<std::uint8_t, kInfoRequestJobBytes> MakeDateRequestJob() { return InfoRequest(kInfoDate); }

std::array<std::uint8_t, kInfoRequestJobBytes> MakeVersionRequestJob() { return InfoRequest(kInfoVersion); }

std::array<std::uint8_t, kLogVersionRequestJobBytes> MakeLogVersionRequestJob() {
  return Job<kLogVersionRequestJobBytes>(
      MakeRequestJobStart(), [](JobWriter& w) { w.PutRecord(CommandCode::CmdLogVersionRequest, kLogRequestPayload); });
}

std::array<std::uint8_t, kLogDataRequestJobBytes> MakeLogDataRequestJob(bool left) {
  // Same payload as the log-version request, but the start carries the side and the time, which
  // makes this job four bytes longer.
  return Job<kLogDataRequestJobBytes>(
      SideStart(left), [](JobWriter& w) { w.PutRecord(CommandCode::CmdLogDataRequest, kLogRequestPayload); });
}

std::array<std::uint8_t, kBlockRequestJobBytes> MakeBlockRequestJob(std::uint32_t blockCode, bool left) {
  return Job<kBlockRequestJobBytes>(SideStart(left),
                                    [&](JobWriter& w) { w.PutRecord(CommandCode::CmdBlockRead, BE32(blockCode)); });
}

std::array<std::uint8_t, kAdjustPosJobBytes> MakeAdjustPosJob(bool rightPlaten, std::int8_t codedY,
                                                               std::int8_t codedX) {
  // X goes before Y in the payload, although the parameters come the other way round. The casts
  // keep the two's-complement bits, so a coded -6 is sent as 0xFA.
  const std::uint8_t payload[4] = {static_cast<std::uint8_t>(rightPlaten ? 1 : 0), static_cast<std::uint8_t>(codedX),
                                   static_cast<std::uint8_t>(codedY), 0};
  return Job<kAdjustPosJobBytes>(MakeAdjustmentJobStart(kAlignmentStartByte), [&](JobWriter& w) {
    w.PutRecord(CommandCode::CmdAdjustBegin).PutRecord(CommandCode::CmdAdjustPos, payload);
  });
}

std::array<std::uint8_t, kFiringAdjustJobBytes> MakeFiringAdjustJob(bool rightPlaten, bool whiteHeads,
                                                                    std::int32_t c, std::int32_t m,
                                                                    std::int32_t y, std::int32_t k, bool reset) {
  // A reset overrides whatever values were passed: four zeros go out together with the reset flag
  // in word 6.
  if (reset) c = m = y = k = 0;
  // The colours go out as K, M, C, Y, not in the order of the parameters; reordering this list
  // would apply an adjustment to the wrong colour. Negative values keep their bits, so -1 becomes
  // FF FF FF FF.
  const std::uint32_t words[8] = {kFiringAdjustTag,
                                  static_cast<std::uint32_t>(k),
                                  static_cast<std::uint32_t>(m),
                                  static_cast<std::uint32_t>(c),
                                  static_cast<std::uint32_t>(y),
                                  rightPlaten ? 1u : 0u,
                                  reset ? 1u : 0u,
                                  0};
  std::uint8_t payload[sizeof words];
  // Word i starts at byte 4 * i, so the platen, word 5, takes bytes 20 to 23.
  for (std::size_t i = 0; i < std::size(words); ++i) print_data::PutBE32(payload + 4 * i, words[i]);
  // The choice of white or colour heads is not in the payload; it travels only as byte 7 of the
  // job start.
  return Job<kFiringAdjustJobBytes>(
      MakeAdjustmentJobStart(whiteHeads ? kWhiteHeadsStartByte : kColorHeadsStartByte), [&](JobWriter& w) {
        w.PutRecord(CommandCode::CmdAdjustBegin).PutRecord(CommandCode::CmdFiringAdjust, payload);
      });
}

}  // namespace maint
