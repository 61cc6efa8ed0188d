// The tables of the tool's codes and the messages the pages show for them.
#include "maintenance/maint_codes.h"

namespace maint {
namespace {

// Turns numeric result codes into table rows and into the message a page shows. Both tables are
// built from macro lists through one row macro, which turns each code's name into text and drops
// its first character. The lookup scans a table from the front, so the first row wins if a number
// occurs twice, and the two message functions fall back to general messages when no row matches.
#define PX_MAINT_CODE_ROW(name, number, string, meaning) {number, std::string_view(#name).substr(1), string, meaning},

constexpr MaintCodeRow kJobRows[] = {PX_JOB_CODES(PX_MAINT_CODE_ROW)};
constexpr MaintCodeRow kCollectRows[] = {PX_COLLECT_CODES(PX_MAINT_CODE_ROW)};

}  // namespace

std::span<const MaintCodeRow> JobCodes() { return kJobRows; }
std::span<const MaintCodeRow> CollectCodes() { return kCollectRows; }

const MaintCodeRow* FindMaintCode(std::span<const MaintCodeRow> family, std::int32_t code) {
  for (const MaintCodeRow& row : family)
    if (row.code == code) return &row;
  return nullptr;
}

std::uint16_t SheetMessageFor(std::int32_t code) {
  if (const MaintCodeRow* row = FindMaintCode(JobCodes(), code)) return row->message;
  if (code == kReadNoMemory || code == kReadNotOpen) return kStringCommunication;
  return kStringInternal;
}

std::uint16_t CollectMessageFor(std::int32_t code) {
  // The table is asked first, so the fallback below only decides for codes without a row.
  if (const MaintCodeRow* row = FindMaintCode(CollectCodes(), code)) return row->message;
  if (code == kJobPrinterNotReady) return kStringCommunication;
  return kStringInternal;
}

}  // namespace maint
