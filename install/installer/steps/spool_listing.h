// The spooler's enumerations as the steps make them: the size first, then
// the records, each failure shown under the step's context.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "install_host.h"
#include "platform/spooler/spooler.h"

namespace install {

// The records of one enumeration, in storage aligned for them.
class SpoolRecords {
 public:
  template <typename T>
  std::span<const T> As() const {
    return {reinterpret_cast<const T*>(storage_.data()), count_};
  }
  std::uint32_t count() const { return count_; }

 private:
  friend std::optional<SpoolRecords> EnumerateTwice(
      InstallHost*, std::string_view,
      const std::function<bool(std::span<std::uint8_t>, std::uint32_t*, std::uint32_t*)>&);
  std::vector<std::uint64_t> storage_;
  std::uint32_t count_ = 0;
};

using EnumCall = std::function<bool(std::span<std::uint8_t>, std::uint32_t*, std::uint32_t*)>;

// Runs `call` for the size, then for the records. A failure of the first
// call other than "buffer too small" is shown as "<context>1", a failure of
// the second as "<context>2" (nothing shown when `host` is null).
std::optional<SpoolRecords> EnumerateTwice(InstallHost* host, std::string_view context, const EnumCall& call);

// The local printers at level 2 (context "<step>:EnumPrinters").
std::optional<SpoolRecords> ListLocalPrinters(InstallHost* host, std::string_view step);
// The drivers of this machine's environment at level 2 (context
// "<step>:EnumPrinterDrivers").
std::optional<SpoolRecords> ListDrivers(InstallHost* host, std::string_view step);
// The monitors at level 2 (context "<step>:EnumMonitors").
std::optional<SpoolRecords> ListMonitors(InstallHost* host, std::string_view step);

// A driver name's first `length` characters are exactly `prefix`.
bool NameStartsWith(const char* name, std::string_view prefix);

}  // namespace install
