// The header of a print job's file.
#include "job_file.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/spooler/spooler.h"
#include "spool_text.h"

namespace platform::spool {
namespace {

// Writes and reads the text header that stands before a job's data. FormatJobHeader produces the
// magic line, the job line and an empty line; ReadJobHeader fetches the start of an open file and
// hands it to ParseJobHeader, which checks it and reports where the data begins.
constexpr std::string_view kMagic = "PX315-JOB 1\n";

}  // namespace

std::string FormatJobHeader(const JobHeader& h) {
  std::string out(kMagic);
  out += LineWriter("job")
             .Field("id", h.id)
             .Field("printer", h.printer)
             .Field("document", h.document)
             .Field("datatype", h.datatype)
             .Field("user", h.user)
             .Field("submitted", std::to_string(h.submitted))
             .Take();
  out += '\n';
  return out;
}

std::optional<JobHeader> ParseJobHeader(std::span<const std::uint8_t> bytes, std::size_t* dataOffset) {
  if (bytes.size() > kMaxJobHeaderBytes) bytes = bytes.first(kMaxJobHeaderBytes);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!text.starts_with(kMagic)) return std::nullopt;
  const std::size_t lineEnd = text.find('\n', kMagic.size());
  // The empty line must also lie within the bytes looked at, so a header that is cut off or too
  // long is refused.
  if (lineEnd == std::string_view::npos || lineEnd + 1 >= text.size() || text[lineEnd + 1] != '\n')
    return std::nullopt;
  const auto line = ParseTextLine(text.substr(kMagic.size(), lineEnd - kMagic.size()));
  if (!line || line->word != "job") return std::nullopt;
  JobHeader h;
  // Fails on a missing or overlong field; an empty text passes.
  auto text_of = [&](const char* key, std::string& out) {
    const auto it = line->fields.find(key);
    if (it == line->fields.end() || it->second.size() > kMaxSpoolNameBytes) return false;
    out = it->second;
    return true;
  };
  const auto id = line->fields.find("id");
  const auto submitted = line->fields.find("submitted");
  if (id == line->fields.end() || submitted == line->fields.end()) return std::nullopt;
  const auto idValue = ParseU32(id->second);
  const auto when = ParseI64(submitted->second);
  // Id 0 is refused along with numbers that do not parse.
  if (!idValue || *idValue == 0 || !when || !text_of("printer", h.printer) || !text_of("document", h.document) ||
      !text_of("datatype", h.datatype) || !text_of("user", h.user))
    return std::nullopt;
  h.id = *idValue;
  h.submitted = *when;
  // Skips both line ends. If the job line ends at byte 72, the data starts at 74, which equals the
  // file size when the job is empty.
  if (dataOffset) *dataOffset = lineEnd + 2;
  return h;
}

std::optional<JobHeader> ReadJobHeader(int fd, std::size_t* dataOffset) {
  std::uint8_t buffer[kMaxJobHeaderBytes];
  std::size_t got = 0;
  // pread may return less than asked, so it repeats until the buffer is full or the file ends. It
  // leaves the descriptor's position alone. A read error also ends the loop, and the bytes so far
  // are parsed.
  while (got < sizeof buffer) {
    const ssize_t n = ::pread(fd, buffer + got, sizeof buffer - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return ParseJobHeader({buffer, got}, dataOffset);
}

}  // namespace platform::spool
