// libFuzzer target: the reader of a user's stored DEVMODE on any bytes, and
// its loading from the user's registry.
//
// The input is the stored value. Its parse must give a DEVMODE that keeps
// the form's rules or the refusal with a reason, and a DEVMODE that reads,
// written out, reads back the same. Once per process (registry changes are
// slow, and the load ends in the same parse): in a scratch system root, the
// first input stored as the user's value for a printer loads as it parses,
// a DEVMODE saved loads back the same, and the loads and saves that fail
// whatever the bytes do (CheckRegistry).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "platform/base/faults.h"
#include "platform/com/oem_devmode.h"
#include "platform/registry/registry.h"
#include "platform/testing/fuzz_scratch.h"
#include "ui_host/stored_devmode.h"

namespace {

constexpr char16_t kPrinter[] = u"PX-315";
constexpr char kPrinterKeyName[] = "PX-315";
constexpr char16_t kSavedPrinter[] = u"PX-315 (saved)";

void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "stored_devmode_fuzz: the check of line %d failed\n", line);
  __builtin_trap();
}

bool SamePublicPart(const platform::PublicDevmode& a, const platform::PublicDevmode& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(const std::optional<pxprint::StoredDevmode>& a, const std::optional<pxprint::StoredDevmode>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (SamePublicPart(a->publicPart, b->publicPart) && a->privatePart == b->privatePart);
}

// The registry's part, on the first input: the load gives what the parse
// gives, a save loads back, and what fails whatever the bytes: no value, a
// value that is not binary, a printer name that is not valid text, and a
// registry that refuses once.
void CheckRegistry(std::span<const std::uint8_t> bytes, const std::optional<pxprint::StoredDevmode>& parsed,
                   const std::string& parseWhy) {
  if (!platform::testing::UseScratchSystemRoot()) return;
  std::string why = "stale";
  Check(!pxprint::LoadUserDevmode(kPrinter, &why) && why.empty());  // no key yet
  Check(platform::SetRegistryValue(platform::RegistryRoot::CurrentUser, pxprint::kUserDevmodeKey, kPrinterKeyName,
                                   platform::RegistryValue::FromBinary(bytes)) == platform::RegistryStatus::Ok);
  why = "stale";
  Check(Same(pxprint::LoadUserDevmode(kPrinter, &why), parsed) && why == parseWhy);

  pxprint::StoredDevmode saved;
  saved.publicPart.dmSize = sizeof saved.publicPart;
  pxprint::SetFieldText(saved.publicPart.dmDeviceName, kPrinter);
  pxprint::SetFieldText(saved.publicPart.dmFormName, u"Standard");
  saved.privatePart = {16, 0, 0, 0, 'Q', 'P', 'X', '3', 1, 0, 0, 0, 0xAB, 0xCD, 0xEF, 0x01};
  saved.publicPart.dmDriverExtra = static_cast<std::uint16_t>(saved.privatePart.size());
  why.clear();
  Check(pxprint::SaveUserDevmode(kSavedPrinter, saved, &why) && why.empty());
  Check(Same(pxprint::LoadUserDevmode(kSavedPrinter), saved));

  Check(!pxprint::LoadUserDevmode(u"PX-315 (none)", &why) && why.empty());
  Check(platform::SetRegistryText(platform::RegistryRoot::CurrentUser, pxprint::kUserDevmodeKey, "PX-315 (text)",
                                  u"settings") == platform::RegistryStatus::Ok);
  Check(!pxprint::LoadUserDevmode(u"PX-315 (text)", &why) && !why.empty());
  const std::u16string notText(1, char16_t{0xD800});
  why.clear();
  Check(!pxprint::LoadUserDevmode(notText, &why) && !why.empty());
  why.clear();
  Check(!pxprint::SaveUserDevmode(notText, saved, &why) && !why.empty());
  platform::InjectFault(platform::Fault::RegistryRead, "DevModePerUser", 1);
  why.clear();
  Check(!pxprint::LoadUserDevmode(kSavedPrinter, &why) && !why.empty());
  platform::InjectFault(platform::Fault::RegistryWrite, "DevModePerUser", 1);
  why.clear();
  Check(!pxprint::SaveUserDevmode(kSavedPrinter, saved, &why) && !why.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string why;
  const auto devmode = pxprint::ParseStoredDevmode(bytes, &why);
  Check(devmode.has_value() == why.empty());
  Check(pxprint::ParseStoredDevmode(bytes).has_value() == devmode.has_value());
  if (devmode) {
    Check(devmode->publicPart.dmSize == sizeof devmode->publicPart);
    Check(devmode->privatePart.size() <= size - sizeof devmode->publicPart);
    if (!devmode->privatePart.empty()) {
      Check(devmode->privatePart.size() >= sizeof(platform::OemDevmodeHeader));
      std::uint32_t stated;
      std::memcpy(&stated, devmode->privatePart.data(), sizeof stated);
      Check(stated == devmode->privatePart.size());
    }
    // A longer form name set into the field is cut to 31 characters.
    const std::u16string form = pxprint::FieldText(devmode->publicPart.dmFormName);
    Check(form.size() <= 31);
    const std::u16string longer = form + pxprint::FieldText(devmode->publicPart.dmDeviceName) + u"-platen";
    pxprint::StoredDevmode renamed = *devmode;
    pxprint::SetFieldText(renamed.publicPart.dmFormName, longer);
    Check(pxprint::FieldText(renamed.publicPart.dmFormName) == longer.substr(0, std::min<std::size_t>(31, longer.size())));
    // Written out, the DEVMODE reads back as it was, its private byte count
    // now that of the private part kept.
    pxprint::StoredDevmode expected = *devmode;
    expected.publicPart.dmDriverExtra = static_cast<std::uint16_t>(devmode->privatePart.size());
    Check(Same(pxprint::ParseStoredDevmode(pxprint::SerializeDevmode(*devmode)), expected));
  }

  static bool registryChecked = false;
  if (!registryChecked) {
    registryChecked = true;
    CheckRegistry(bytes, devmode, why);
  }
  return 0;
}
