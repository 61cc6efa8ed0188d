// libFuzzer target: the header reader of binary pixmaps on any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "image/pixmap_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto header = pxprint::ParsePixmapHeader(std::span<const std::uint8_t>(data, size));
  if (!header) return 0;
  if (header->width < 1 || header->height < 1 || header->width > 1'000'000 || header->height > 1'000'000)
    __builtin_trap();
  if (header->dataOffset > size || header->dataOffset > pxprint::kMaxPixmapHeaderBytes) __builtin_trap();
  return 0;
}
