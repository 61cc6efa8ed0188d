// Reading a request record: texts bounded by the record's own bytes.
#include "companion/request_record.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace companion {

// Turns raw request bytes into a zero-filled record, then cuts its text area into strings that
// never read past the record, even when no NUL ends them.
std::optional<driver::CompanionRequest> RecordFromBytes(std::span<const std::uint8_t> bytes) {
  driver::CompanionRequest record{};
  if (bytes.size() < sizeof record.kind) return std::nullopt;
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  return record;
}

std::string MessageText(const driver::CompanionRequest& record) {
  return std::string(record.text, strnlen(record.text, sizeof record.text));
}

HandOverTexts SplitHandOverTexts(const driver::CompanionRequest& record) {
  const std::string_view all(record.text, sizeof record.text);
  std::array<std::string, kHandOverTextCount> texts;
  std::size_t at = 0;
  for (std::string& text : texts) {
    if (at >= all.size()) break;
    // Without a further NUL, find gives npos and min turns it into the record's end. The next
    // start then lies one past the end, so the check above must stop before substr would throw.
    const std::size_t end = std::min(all.find('\0', at), all.size());
    text.assign(all.substr(at, end - at));
    at = end + 1;
  }
  return HandOverTexts{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
}

}  // namespace companion
