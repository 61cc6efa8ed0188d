// libFuzzer target: the spooler's state file and job file readers on any bytes.
//
// Input: byte 0 picks the reader (even: state file, odd: job file header);
// the rest is the file. A state that reads must write back to a text that
// reads to the same text, and its look-ups must find what it holds; a job
// header that reads must lie inside the input and write back to a header
// that reads the same, and the header read from a job file holding the
// bytes must be the same.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "job_file.h"
#include "platform/files/files.h"
#include "platform/testing/fuzz_scratch.h"
#include "spool_state.h"
#include "spool_text.h"

namespace {

namespace spool = platform::spool;

void Check(bool ok) {
  if (!ok) std::abort();
}

// The look-ups find every record by its name in any case.
void CheckLookUps(spool::SpoolState& state) {
  for (const auto& m : state.monitors) Check(state.FindMonitor(spool::LowerName(m.name)) == &m);
  for (const auto& p : state.ports) {
    Check(state.FindPort(spool::LowerName(p.name)) == &p);
    const spool::PortRecord* live = state.FindLivePort(p.name);
    Check(live == &p || live == nullptr);
    Check((live != nullptr) == (state.FindMonitor(p.monitor) != nullptr));
  }
  for (const auto& d : state.drivers) Check(state.FindDriver(d.name, "") != nullptr);
  for (auto& p : state.printers) {
    Check(state.FindPrinter(p.name) == &p);
    for (const auto& v : p.values) Check(spool::FindValue(p, spool::LowerName(v.name)) == &v);
  }
}

void CheckState(std::string_view text) {
  std::string error;
  auto state = spool::SpoolState::Parse(text, &error);
  Check(state.has_value() == error.empty());
  if (!state) return;
  CheckLookUps(*state);
  const std::string written = state->Serialize();
  auto again = spool::SpoolState::Parse(written);
  Check(again && again->Serialize() == written);
}

// A job file in the scratch folder; once per process, the state of a fresh
// machine reads back as written.
const std::string& JobPath() {
  static const std::string path = [] {
    const std::string written = spool::SpoolState::Fresh().Serialize();
    auto fresh = spool::SpoolState::Parse(written);
    Check(fresh && fresh->FindLivePort("lpt1:") != nullptr);
    const std::string& scratch = platform::testing::FuzzScratchFolder();
    return scratch.empty() ? scratch : scratch + "00012.job";
  }();
  return path;
}

void CheckJob(std::span<const std::uint8_t> bytes) {
  std::size_t offset = 0;
  auto header = spool::ParseJobHeader(bytes, &offset);
  if (header) {
    Check(offset <= bytes.size());
    const std::string written = spool::FormatJobHeader(*header);
    std::size_t again = 0;
    auto reread = spool::ParseJobHeader({reinterpret_cast<const std::uint8_t*>(written.data()), written.size()}, &again);
    Check(reread && again == written.size() && reread->document == header->document && reread->id == header->id);
  }
  const std::string& path = JobPath();
  if (path.empty() || !platform::testing::WriteScratchFile(path, bytes)) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::size_t fileOffset = 0;
  const auto fromFile = spool::ReadJobHeader(fd, &fileOffset);
  ::close(fd);
  Check(fromFile.has_value() == header.has_value());
  if (header) Check(fileOffset == offset && fromFile->id == header->id && fromFile->user == header->user);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if (data[0] % 2 == 0)
    CheckState({reinterpret_cast<const char*>(data + 1), size - 1});
  else
    CheckJob({data + 1, size - 1});
  return 0;
}
