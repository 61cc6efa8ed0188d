// A printer's document settings as the universal driver stores them for a
// user: the public DEVMODE followed by the driver's private part, kept per
// user and printer in the registry (HKCU "Printers\DevModePerUser", a binary
// value named after the printer). Stored bytes are outside input: the reader
// checks every size before it uses it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/public_devmode.h"

namespace pxprint {

inline constexpr char kUserDevmodeKey[] = "Printers\\DevModePerUser";
// Most private bytes a stored DEVMODE may carry.
inline constexpr std::size_t kMaxDevmodeExtra = 0xFFFF;

struct StoredDevmode {
  platform::PublicDevmode publicPart{};
  std::vector<std::uint8_t> privatePart;  // the plug-in's part, as stored
};

// The stored form: the public part, then the private bytes.
std::vector<std::uint8_t> SerializeDevmode(const StoredDevmode& devmode);

// Reads the stored form; nothing (and `why` says what does not fit) when the
// bytes are shorter than the public part, its size or the private byte
// count disagree with what is there, a text field is not terminated, or the
// private part does not hold its own header and the size it states.
std::optional<StoredDevmode> ParseStoredDevmode(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

// The DEVMODE stored for the calling user and `printerName`; nothing when
// there is none (`why` empty) or it cannot be read (`why` says why).
std::optional<StoredDevmode> LoadUserDevmode(std::u16string_view printerName, std::string* why = nullptr);
// Stores it; false (and `why`) when the registry refuses.
bool SaveUserDevmode(std::u16string_view printerName, const StoredDevmode& devmode, std::string* why = nullptr);

// A field of 32 characters as a string (up to its terminator).
std::u16string FieldText(const char16_t (&field)[32]);
// Sets a field of 32 characters, cut to 31 and terminated.
void SetFieldText(char16_t (&field)[32], std::u16string_view text);

}  // namespace pxprint
