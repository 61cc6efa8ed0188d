// libFuzzer target: the reader of a user's stored DEVMODE on any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/oem_devmode.h"
#include "ui_host/stored_devmode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto devmode = pxprint::ParseStoredDevmode(std::span<const std::uint8_t>(data, size));
  if (!devmode) return 0;
  if (devmode->publicPart.dmSize != sizeof devmode->publicPart) __builtin_trap();
  if (devmode->privatePart.size() > size - sizeof devmode->publicPart) __builtin_trap();
  if (!devmode->privatePart.empty() && devmode->privatePart.size() < sizeof(platform::OemDevmodeHeader))
    __builtin_trap();
  if (pxprint::FieldText(devmode->publicPart.dmFormName).size() > 31) __builtin_trap();
  return 0;
}
