// The stored DEVMODE of a user and printer: its form and its place.
#include "ui_host/stored_devmode.h"

#include <algorithm>
#include <cstring>

#include "platform/com/oem_devmode.h"
#include "platform/registry/registry.h"
#include "platform/text/text_encoding.h"

namespace pxprint {
namespace {

// Turns a DEVMODE into bytes and back and keeps it in the current user's registry under the
// printer's name. Saving serializes the public part followed by the private part; loading reads
// the value and passes it to ParseStoredDevmode, which checks sizes and name terminators before
// accepting it. Failures return an empty result or false and, if the caller gave a string, a
// reason in it.
bool Terminated(const char16_t (&field)[32]) { return std::find(std::begin(field), std::end(field), u'\0') != std::end(field); }

bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

// Stops at the first null character, or after all 32 if there is none, so it does not read past
// the field.
std::u16string FieldText(const char16_t (&field)[32]) {
  return std::u16string(field, std::find(std::begin(field), std::end(field), u'\0'));
}

void SetFieldText(char16_t (&field)[32], std::u16string_view text) {
  std::fill(std::begin(field), std::end(field), u'\0');
  // At most 31 characters are copied, so the last one stays null: a name of 40 is cut to 31.
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 31), field);
}

std::vector<std::uint8_t> SerializeDevmode(const StoredDevmode& devmode) {
  platform::PublicDevmode head = devmode.publicPart;
  head.dmSize = sizeof(platform::PublicDevmode);
  // The count is limited to what the header may state, and the same count sizes the buffer and the
  // copy, so header and bytes agree.
  head.dmDriverExtra = static_cast<std::uint16_t>(std::min(devmode.privatePart.size(), kMaxDevmodeExtra));
  std::vector<std::uint8_t> bytes(sizeof head + head.dmDriverExtra);
  std::memcpy(bytes.data(), &head, sizeof head);
  std::copy_n(devmode.privatePart.begin(), head.dmDriverExtra, bytes.begin() + sizeof head);
  return bytes;
}

std::optional<StoredDevmode> ParseStoredDevmode(std::span<const std::uint8_t> bytes, std::string* why) {
  StoredDevmode devmode;
  if (bytes.size() < sizeof devmode.publicPart) {
    Fail(why, "it is shorter than the public part (" + std::to_string(bytes.size()) + " bytes)");
    return std::nullopt;
  }
  std::memcpy(&devmode.publicPart, bytes.data(), sizeof devmode.publicPart);
  const platform::PublicDevmode& head = devmode.publicPart;
  if (head.dmSize != sizeof head) {
    Fail(why, "its public part states " + std::to_string(head.dmSize) + " bytes instead of " +
                  std::to_string(sizeof head));
    return std::nullopt;
  }
  // Must match exactly, so missing and surplus bytes are both refused. The subtraction cannot
  // wrap, since the length was checked above.
  if (bytes.size() - sizeof head != head.dmDriverExtra) {
    Fail(why, "it states " + std::to_string(head.dmDriverExtra) + " private bytes but holds " +
                  std::to_string(bytes.size() - sizeof head));
    return std::nullopt;
  }
  if (!Terminated(head.dmDeviceName) || !Terminated(head.dmFormName)) {
    Fail(why, "its printer or form name is not terminated");
    return std::nullopt;
  }
  const auto extra = bytes.subspan(sizeof head);
  // No private bytes at all is valid and leaves privatePart empty.
  if (!extra.empty()) {
    platform::OemDevmodeHeader part{};
    if (extra.size() < sizeof part) {
      Fail(why, "its private part is shorter than its header");
      return std::nullopt;
    }
    std::memcpy(&part, extra.data(), sizeof part);
    // Checked from both sides: the part must cover its own header and must not reach beyond the
    // bytes present.
    if (part.dwSize < sizeof part || part.dwSize > extra.size()) {
      Fail(why, "its private part states " + std::to_string(part.dwSize) + " bytes but " +
                    std::to_string(extra.size()) + " are there");
      return std::nullopt;
    }
    // Keeps the part's stated size and drops the rest: of 100 bytes with dwSize 80, the last 20
    // are left out.
    devmode.privatePart.assign(extra.begin(), extra.begin() + part.dwSize);
  }
  return devmode;
}

std::optional<StoredDevmode> LoadUserDevmode(std::u16string_view printerName, std::string* why) {
  // Cleared first, so that an empty result with an empty reason means nothing is stored.
  if (why) why->clear();
  const auto name = platform::Utf16ToUtf8(printerName);
  if (!name) {
    Fail(why, "the printer's name is not valid text");
    return std::nullopt;
  }
  platform::RegistryValue value;
  const auto status = platform::QueryRegistryValue(platform::RegistryRoot::CurrentUser, kUserDevmodeKey, *name, value);
  // A missing key or value is the normal state before the first save, so no reason is given.
  if (status == platform::RegistryStatus::KeyMissing || status == platform::RegistryStatus::ValueMissing)
    return std::nullopt;
  if (status != platform::RegistryStatus::Ok) {
    Fail(why, std::string("the registry refused: ") + platform::RegistryStatusName(status));
    return std::nullopt;
  }
  if (value.type != platform::RegistryType::Binary) {
    Fail(why, "the stored settings are not binary data");
    return std::nullopt;
  }
  return ParseStoredDevmode(value.data, why);
}

bool SaveUserDevmode(std::u16string_view printerName, const StoredDevmode& devmode, std::string* why) {
  const auto name = platform::Utf16ToUtf8(printerName);
  if (!name) return Fail(why, "the printer's name is not valid text");
  // The UTF-8 printer name is the value's name under one common key, which keeps printers apart;
  // saving again replaces the earlier settings.
  const auto status = platform::SetRegistryValue(platform::RegistryRoot::CurrentUser, kUserDevmodeKey, *name,
                                                 platform::RegistryValue::FromBinary(SerializeDevmode(devmode)));
  if (status != platform::RegistryStatus::Ok)
    return Fail(why, std::string("the registry refused: ") + platform::RegistryStatusName(status));
  return true;
}

}  // namespace pxprint
