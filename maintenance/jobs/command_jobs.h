// The maintenance tool's command jobs, byte for byte.
//
// Every job is a job start with the letter 'D', command records and the job
// end with zero layer bits. Three forms of job start:
//   request start (8 bytes):     1B "|10@" 01 'D' 00
//   side start (12 bytes):       1B "|10@" 02 'D' side time   (side 01 left, 02 right)
//   adjustment start (12 bytes): 1B "|10@" 02 'D' byte7 time  (00 alignment; 01 colour, 02 white heads)
// time: the clock's seconds since 1970, 32-bit little-endian. The side start
// goes with the log-data request and the block request on the channel; the
// information requests, the log-version request and the block request sent
// as its own job (CBlockReadCmd, send_buffer.h) use the request start.
// These jobs have fixed sizes and are built into arrays: nothing is
// allocated.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace maint {

inline constexpr std::uint8_t kCommandJobLetter = 'D';
inline constexpr std::uint8_t kRequestJobType = 1;
inline constexpr std::uint8_t kTimedJobType = 2;

// Side bytes of the side start; eighth bytes of the adjustment start.
inline constexpr std::uint8_t kSideLeft = 1;
inline constexpr std::uint8_t kSideRight = 2;
inline constexpr std::uint8_t kAlignmentStartByte = 0;
inline constexpr std::uint8_t kColorHeadsStartByte = 1;
inline constexpr std::uint8_t kWhiteHeadsStartByte = 2;

// CmdInfoRequest sub-codes: the date comes back as a ReplyDate, the version
// as a ReplyVersion.
inline constexpr std::uint8_t kInfoDate = 4;
inline constexpr std::uint8_t kInfoVersion = 5;

// Document names of the jobs in the spooler.
inline constexpr const char* kRequestDocument = "PX Data";
inline constexpr const char* kBlockPacketDocument = "LEM1 test";
inline constexpr const char* kAdjustPosDocument = "AdjustPos";
inline constexpr const char* kFiringAdjustDocument = "FiringAdjust";
inline constexpr const char* kFiringPatternDocument = "Firing Adjustment";
inline constexpr const char* kAlignmentPatternDocument = "Set Pos";

inline constexpr std::size_t kInfoRequestJobBytes = 24;
inline constexpr std::size_t kLogVersionRequestJobBytes = 40;
inline constexpr std::size_t kLogDataRequestJobBytes = 44;
inline constexpr std::size_t kBlockRequestJobBytes = 28;
inline constexpr std::size_t kAdjustPosJobBytes = 32;
inline constexpr std::size_t kFiringAdjustJobBytes = 60;

std::array<std::uint8_t, 8> MakeRequestJobStart();
std::array<std::uint8_t, 8> MakeJobEnd();
// The side start: side byte 01 when `left` is set, 02 when it is clear.
void MakeSideJobStart(std::span<std::uint8_t, 12> out, bool left);
std::array<std::uint8_t, 12> MakeAdjustmentJobStart(std::uint8_t byte7);

// The requests of the channel (document "PX Data").
std::array<std::uint8_t, kInfoRequestJobBytes> MakeDateRequestJob();
std::array<std::uint8_t, kInfoRequestJobBytes> MakeVersionRequestJob();
std::array<std::uint8_t, kLogVersionRequestJobBytes> MakeLogVersionRequestJob();
std::array<std::uint8_t, kLogDataRequestJobBytes> MakeLogDataRequestJob(bool left);
std::array<std::uint8_t, kBlockRequestJobBytes> MakeBlockRequestJob(std::uint32_t blockCode, bool left);

// The alignment adjustment: CmdAdjustBegin, then CmdAdjustPos with the
// platen (0 left, 1 right), the coded X and the coded Y value as signed
// bytes. The coded value is what the printer receives; the alignment page
// works it out from the number shown.
std::array<std::uint8_t, kAdjustPosJobBytes> MakeAdjustPosJob(bool rightPlaten, std::int8_t codedY,
                                                               std::int8_t codedX);

// The firing adjustment of one head kind on one platen: CmdAdjustBegin, then
// CmdFiringAdjust with the words 5, k, m, c, y, platen, reset, 0. With
// `reset` the printer returns to its default adjustment and the four values
// are sent as 0.
std::array<std::uint8_t, kFiringAdjustJobBytes> MakeFiringAdjustJob(bool rightPlaten, bool whiteHeads,
                                                                    std::int32_t c, std::int32_t m,
                                                                    std::int32_t y, std::int32_t k, bool reset);

}  // namespace maint
