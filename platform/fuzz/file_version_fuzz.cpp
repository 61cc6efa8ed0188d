// libFuzzer target of the file-version reader: any bytes as a module file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/file_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)platform::ParseFileVersion(std::span<const std::uint8_t>(data, size));
  return 0;
}
