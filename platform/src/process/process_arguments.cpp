// The process's command line from /proc/self/cmdline, or as set for it.
#include "platform/process/process_arguments.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace platform {
namespace {

// The kernel's copy of the command line is bounded by the system's argument
// limit; more than this is not read.
constexpr std::size_t kMaxCommandLineBytes = 2u << 20;

std::mutex gMutex;
std::optional<std::vector<std::string>> gSet;

std::vector<std::string> ReadOwnCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string bytes;
  char buffer[4096];
  while (in && bytes.size() < kMaxCommandLineBytes) {
    in.read(buffer, sizeof buffer);
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    arguments.emplace_back(bytes, start, end - start);
    start = end + 1;
  }
  if (arguments.empty()) arguments.emplace_back();
  return arguments;
}

}  // namespace

std::vector<std::string> ProcessArguments() {
  {
    std::lock_guard lock(gMutex);
    if (gSet) return *gSet;
  }
  return ReadOwnCommandLine();
}

std::string ProgramCommandLine() {
  const std::vector<std::string> arguments = ProcessArguments();
  std::string commandLine;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += arguments[i];
  }
  return commandLine;
}

void SetProcessArguments(std::vector<std::string> arguments) {
  if (arguments.empty()) arguments.emplace_back();
  std::lock_guard lock(gMutex);
  gSet = std::move(arguments);
}

void ClearProcessArguments() {
  std::lock_guard lock(gMutex);
  gSet.reset();
}

}  // namespace platform
