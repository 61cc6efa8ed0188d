// A library that exports a decorated entry, as the engineering dialog library does.
#include <cstdint>
#include <cstring>

extern "C" __attribute__((visibility("default"))) void KQVLDebugDlg(void* block);

// Marks the block it is given, so a test sees that the call arrived.
extern "C" __attribute__((visibility("default"))) void KQVLDebugDlg(void* block) {
  const std::uint32_t mark = 0x44424721;
  std::memcpy(block, &mark, sizeof mark);
}
