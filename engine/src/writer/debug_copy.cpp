// The debug copy of a job's print data, replaced whole when the job ends well.
#include "debug_copy.h"

#include "platform/files/known_folders.h"
#include "print_data_writer.h"

namespace engine {

std::string DebugCopyPath() {
  return platform::KnownFolderPath(platform::KnownFolder::CommonAppData) + std::string(kDebugCopyRelativePath);
}

void DebugCopy::Start() { out_ = platform::AtomicOutput(DebugCopyPath()); }

void DebugCopy::Append(std::span<const std::uint8_t> head, std::span<const std::uint8_t> payload) {
  static constexpr std::uint8_t kZeros[3] = {0, 0, 0};
  const std::size_t pad = (4 - (head.size() + payload.size()) % 4) % 4;
  // A copy that failed once refuses every later write; the print data goes on.
  out_.Write(head);
  out_.Write(payload);
  out_.Write(std::span(kZeros, pad));
}

}  // namespace engine
