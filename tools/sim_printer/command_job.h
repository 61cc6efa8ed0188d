// The printer's reading of the jobs that reach it: which kind a job is, and
// the command jobs of the maintenance tool read record by record.
//
// A command job: a job start ESC "|10@" with type 1 (8 bytes: type, letter
// 'D', one zero byte) or type 2 (12 bytes: type, 'D', the byte the command
// sets, the time as 32-bit little-endian seconds), command records ("@",
// code, BE16 payload length, payload, zero bytes up to a multiple of four),
// the job end ESC "|10$" and three bytes. Zero bytes between items are
// skipped. The reader is bounded on any input: every length is checked
// against the bytes left before it is used.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sim {

enum class JobKind { Empty, Command, Print };

// A job of zero bytes is Empty; one whose first item (after zero bytes) is a
// job start with letter 'D' and type 1 or 2 is a Command job; anything else
// goes to the print-data checker as a Print job.
JobKind ClassifyJob(std::span<const std::uint8_t> job);

// Codes of the command-job reader, each with its text (CommandJobCodeText).
enum CommandJobCode : int {
  kCommandJobOk = 0,
  kCommandJobNoStart = -1,      // no job start where the job begins
  kCommandJobNotCommand = -2,   // a job start of another type or letter
  kCommandJobRecordCut = -3,    // a record runs past the end of the job
  kCommandJobBadItem = -4,      // a byte that starts no item
  kCommandJobBadPayload = -5,   // a known command with a payload of the wrong size or value
  kCommandJobNoEnd = -6,        // the job ends without its job end
  kCommandJobTooManyRecords = -7,
  kCommandJobAfterEnd = -8,     // bytes other than zeros after the job end
  kJobEmpty = -9,               // a job of zero bytes: nothing to print or do
  kCommandJobTooLarge = -10,    // larger than any command job can be
};
inline constexpr std::size_t kMaxCommandJobBytes = 1u << 20;
const char* CommandJobCodeText(int code);

inline constexpr std::size_t kMaxCommandRecords = 1024;

struct CommandRecord {
  std::uint8_t code = 0;
  std::vector<std::uint8_t> payload;
};

struct CommandJob {
  std::uint8_t type = 0;    // 1 or 2
  std::uint8_t byte7 = 0;   // type 2: side (1 left, 2 right) or head kind (1 colour, 2 white)
  bool hasTime = false;
  std::uint32_t time = 0;   // type 2: seconds since 1970
  std::vector<CommandRecord> records;
};

// Reads a command job; kCommandJobOk or a negative code. The payload sizes
// of the maintenance commands are checked (22: 0, 27: 1, 28: 4, 35: 20,
// 44: 20, 46: 32, 63: 4 bytes); other codes are kept for the caller to skip.
int ParseCommandJob(std::span<const std::uint8_t> job, CommandJob& out);

}  // namespace sim
