// Two-call enumerations of printers, drivers and monitors.
#include "spool_listing.h"

#include <cstring>
#include <string>

#include "platform/base/last_error.h"

namespace install {

// The first call passes an empty buffer and is expected to fail with the size needed; the second
// fills storage of that size. An empty optional means failure, while a result with count 0 means
// that there was nothing to list.
std::optional<SpoolRecords> EnumerateTwice(InstallHost* host, std::string_view context, const EnumCall& call) {
  auto fail = [&](const char* which) -> std::optional<SpoolRecords> {
    if (host) host->ShowApiError(std::string(context) + which, platform::GetLastError());
    return std::nullopt;
  };
  SpoolRecords records;
  std::uint32_t needed = 0, returned = 0;
  if (call({}, &needed, &returned)) return records;  // nothing to list
  if (platform::GetLastError() != platform::ERROR_INSUFFICIENT_BUFFER) return fail("1");
  // Storage is counted in 8-byte words to align the records. The added word covers the remainder:
  // 20 bytes give 20 / 8 + 1 = 3 words, or 24 bytes.
  records.storage_.resize(needed / sizeof(std::uint64_t) + 1);
  const std::span<std::uint8_t> buffer(reinterpret_cast<std::uint8_t*>(records.storage_.data()), needed);
  // There is no further attempt: a list that outgrows the first size between the two calls ends as
  // failure "2".
  if (!call(buffer, &needed, &returned)) return fail("2");
  records.count_ = returned;
  return records;
}

std::optional<SpoolRecords> ListLocalPrinters(InstallHost* host, std::string_view step) {
  return EnumerateTwice(host, std::string(step) + ":EnumPrinters", [](auto buffer, auto needed, auto returned) {
    return platform::EnumPrinters(platform::PRINTER_ENUM_LOCAL, {}, 2, buffer, needed, returned);
  });
}

std::optional<SpoolRecords> ListDrivers(InstallHost* host, std::string_view step) {
  return EnumerateTwice(host, std::string(step) + ":EnumPrinterDrivers", [](auto buffer, auto needed, auto returned) {
    return platform::EnumPrinterDrivers({}, {}, 2, buffer, needed, returned);
  });
}

std::optional<SpoolRecords> ListMonitors(InstallHost* host, std::string_view step) {
  return EnumerateTwice(host, std::string(step) + ":EnumMonitors", [](auto buffer, auto needed, auto returned) {
    return platform::EnumMonitors({}, 2, buffer, needed, returned);
  });
}

// Letter case counts. A null name never matches, a name shorter than the prefix fails at its
// terminator, and an empty prefix matches any name that is not null.
bool NameStartsWith(const char* name, std::string_view prefix) {
  return name && std::strncmp(name, prefix.data(), prefix.size()) == 0;
}

}  // namespace install
