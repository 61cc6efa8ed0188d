// The system's version and ANSI code page, read from the root's registry.
#include "platform/machine/machine_facts.h"

#include "platform/registry/registry.h"
#include "platform/text/text_encoding.h"

namespace platform {
namespace {

// Reads and writes the system's version and ANSI code page as registry values of the local
// machine. Nothing is cached: every query, and every text conversion through the system code page,
// goes to the registry again, so a change holds from the next call.
constexpr const char* kVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kCodePageKey = "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage";

}  // namespace

SystemVersion GetSystemVersion() {
  SystemVersion v;
  std::uint32_t n = 0;
  if (QueryRegistryDword(RegistryRoot::LocalMachine, kVersionKey, "CurrentMajorVersionNumber", n) ==
      RegistryStatus::Ok) {
    v.major = n;
    // Once a major number is found the default minor no longer belongs to it, so a missing minor
    // value reads as 0.
    v.minor = 0;
    if (QueryRegistryDword(RegistryRoot::LocalMachine, kVersionKey, "CurrentMinorVersionNumber", n) ==
        RegistryStatus::Ok)
      v.minor = n;
  }
  return v;
}

bool SetSystemVersion(SystemVersion version) {
  return SetRegistryDword(RegistryRoot::LocalMachine, kVersionKey, "CurrentMajorVersionNumber", version.major) ==
             RegistryStatus::Ok &&
         SetRegistryDword(RegistryRoot::LocalMachine, kVersionKey, "CurrentMinorVersionNumber", version.minor) ==
             RegistryStatus::Ok;
}

bool IsSystemVersion6OrLater() { return GetSystemVersion().major >= 6; }

unsigned AnsiCodePage() {
  std::u16string text;
  if (QueryRegistryText(RegistryRoot::LocalMachine, kCodePageKey, "ACP", text) != RegistryStatus::Ok)
    return kCodePageWestern;
  unsigned codePage = 0;
  for (char16_t c : text) {
    // The bound is tested before the next digit is added, so the number stays below 1000010 and
    // cannot wrap. "1252" grows as 1, 12, 125, 1252.
    if (c < u'0' || c > u'9' || codePage > 100000) return kCodePageWestern;
    codePage = codePage * 10 + static_cast<unsigned>(c - u'0');
  }
  return IsKnownCodePage(codePage) ? codePage : kCodePageWestern;
}

bool SetAnsiCodePage(unsigned codePage) {
  // Refused here because AnsiCodePage would answer Western for it anyway.
  if (!IsKnownCodePage(codePage)) return false;
  const std::string digits = std::to_string(codePage);
  // Decimal digits are ASCII, so widening char by char gives valid UTF-16.
  return SetRegistryText(RegistryRoot::LocalMachine, kCodePageKey, "ACP", std::u16string(digits.begin(), digits.end())) ==
         RegistryStatus::Ok;
}

std::string WideToSystemAnsi(std::u16string_view text) { return WideToAnsi(text, AnsiCodePage()); }
std::u16string SystemAnsiToWide(std::string_view bytes) { return AnsiToWide(bytes, AnsiCodePage()); }

}  // namespace platform
