// Large zero-filled blocks mapped from the system, on transparent huge pages
// where it gives them.
#include "platform/files/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define PX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PX_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef PX_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

constexpr const char* kHugePageFolder = "/sys/kernel/mm/transparent_hugepage/";

// The first line of a file of the kernel's settings, or "" where there is
// none.
std::string FirstLine(const char* name) {
  char path[128];
  std::snprintf(path, sizeof path, "%s%s", kHugePageFolder, name);
  std::FILE* file = std::fopen(path, "re");
  if (!file) return {};
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  return read ? std::string(line) : std::string();
}

std::size_t PageBytes() {
  static const std::size_t bytes = [] {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : std::size_t{4096};
  }();
  return bytes;
}

// Rounds `size` up to a whole number of `unit` (a power of two); false when
// that does not fit a size.
bool RoundUp(std::size_t size, std::size_t unit, std::size_t* rounded) {
  if (size > std::numeric_limits<std::size_t>::max() - (unit - 1)) return false;
  *rounded = (size + unit - 1) & ~(unit - 1);
  return true;
}

// The tail of a block past its size answers to the address sanitizer as
// memory nobody owns, as the tail of a heap block does.
void HideTail(std::uint8_t* data, std::size_t size, std::size_t mapped) {
#ifdef PX_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(data + size, mapped - size);
#else
  (void)data, (void)size, (void)mapped;
#endif
}

void ShowTail(std::uint8_t* data, std::size_t size, std::size_t mapped) {
#ifdef PX_ADDRESS_SANITIZER
  ASAN_UNPOISON_MEMORY_REGION(data + size, mapped - size);
#else
  (void)data, (void)size, (void)mapped;
#endif
}

}  // namespace

std::size_t HugePageBytes() {
  static const std::size_t bytes = [] {
    // "never" selected: the system gives no huge pages, not even on request.
    if (FirstLine("enabled").find("[never]") != std::string::npos) return std::size_t{0};
    const std::string size = FirstLine("hpage_pmd_size");
    if (size.empty()) return std::size_t{0};
    char* end = nullptr;
    const unsigned long long value = std::strtoull(size.c_str(), &end, 10);
    // A power of two above the page size, and small enough to be worth
    // rounding a buffer up to (2 MiB on most systems).
    const std::size_t page = PageBytes();
    if (end == size.c_str() || value <= page || value > (64u << 20) || (value & (value - 1)) != 0)
      return std::size_t{0};
    return static_cast<std::size_t>(value);
  }();
  return bytes;
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)),
      hugePages_(std::exchange(other.hugePages_, false)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
    hugePages_ = std::exchange(other.hugePages_, false);
  }
  return *this;
}

bool LargeBlock::Map(std::size_t size) {
  Release();
  if (size == 0) return true;
  const std::size_t huge = HugePageBytes();
  const bool onHugePages = huge != 0 && size >= huge / 2;
  std::size_t length = 0;
  if (!RoundUp(size, onHugePages ? huge : PageBytes(), &length)) return false;
  // Room to place the block on a huge-page boundary inside the mapping.
  const std::size_t reserve = onHugePages ? length + huge : length;
  if (reserve < length) return false;
  void* const raw = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return false;
  auto* data = static_cast<std::uint8_t*>(raw);
  if (onHugePages) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(raw);
    const std::size_t head = ((at + huge - 1) & ~(huge - 1)) - at;
    const std::size_t tail = reserve - head - length;
    if (head) munmap(raw, head);
    data += head;
    if (tail) munmap(data + length, tail);
    // Refused where the kernel has no huge pages: the block stays on
    // ordinary pages.
    hugePages_ = madvise(data, length, MADV_HUGEPAGE) == 0;
  }
  data_ = data;
  size_ = size;
  mapped_ = length;
  HideTail(data_, size_, mapped_);
  return true;
}

void LargeBlock::Release() {
  if (!data_) return;
  ShowTail(data_, size_, mapped_);
  munmap(data_, mapped_);
  data_ = nullptr;
  size_ = mapped_ = 0;
  hugePages_ = false;
}

}  // namespace platform
