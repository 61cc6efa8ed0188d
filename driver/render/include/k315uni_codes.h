// The codes of the rendering plug-in's job flow and spool output, with
// their names and meanings. The engines' own codes pass through unchanged;
// every code reaches the plug-in's error reporter, which turns it into one of
// its seven messages.
#pragma once

#include <cstdint>

#include "driver_common/platen_table.h"

namespace render {

struct JobCodeInfo {
  std::int32_t code;
  const char* name;
  const char* meaning;
};

inline constexpr std::int32_t kJobNoCopies = -2;
inline constexpr std::int32_t kJobNoMemoryForOutput = -3;
inline constexpr std::int32_t kJobTempFileFailed = -4;
inline constexpr std::int32_t kJobNoHelper = -7;
inline constexpr std::int32_t kJobEntryFault = -8;
inline constexpr std::int32_t kSpoolWriteFailed = -401;
inline constexpr std::int32_t kFlushNoColourLayerFile = -490;
inline constexpr std::int32_t kFlushNoHighlightLayerFile = -491;
inline constexpr std::int32_t kFlushReopenFailed = -492;
inline constexpr std::int32_t kFlushSpoolRefused = -493;
inline constexpr std::int32_t kTempWriteFailed = -494;
inline constexpr std::int32_t kFlushUnknownStream = -495;

inline constexpr JobCodeInfo kJobCodes[] = {
    {kJobNoCopies, "JobNoCopies", "the copy count is below 1 or cannot be read; no session is opened"},
    {kJobNoMemoryForOutput, "JobNoMemoryForOutput", "no memory for the job's output"},
    {kJobTempFileFailed, "JobTempFileFailed", "a temporary layer file cannot be made"},
    {driver::kPlatenTableUnusable, "PlatenTableUnusable", "the driver's platen table is missing, unreadable or malformed"},
    {driver::kPlatenTableNoMemory, "PlatenTableNoMemory", "no memory for the platen table"},
    {kJobNoHelper, "JobNoHelper", "the universal driver gave the plug-in no helper interface or no private settings"},
    {kJobEntryFault, "JobEntryFault", "an entry of the plug-in stopped on an unexpected fault other than memory running out"},
    {kSpoolWriteFailed, "SpoolWriteFailed", "the spool refused a write, or took fewer bytes than given"},
    {kFlushNoColourLayerFile, "FlushNoColourLayerFile", "the colour layer ended, but the job has no colour-layer file"},
    {kFlushNoHighlightLayerFile, "FlushNoHighlightLayerFile",
     "the highlight layer ended, but the job has no highlight-layer file"},
    {kFlushReopenFailed, "FlushReopenFailed", "a layer file cannot be finished or reopened for its copy into the spool"},
    {kFlushSpoolRefused, "FlushSpoolRefused", "a layer file could not be read whole or the spool refused part of its copy"},
    {kTempWriteFailed, "TempWriteFailed", "layer data for a stream without a file, or a layer file write failed"},
    {kFlushUnknownStream, "FlushUnknownStream", "the end of a stream other than the colour and highlight layers"},
};

// The row of `code`, or null when it is none of the plug-in's own.
constexpr const JobCodeInfo* FindJobCode(std::int32_t code) {
  for (const JobCodeInfo& info : kJobCodes)
    if (info.code == code) return &info;
  return nullptr;
}

}  // namespace render
