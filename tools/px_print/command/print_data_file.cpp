// Telling print data from other files by the head the viewer reads first.
#include "command/print_data_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>
#include <vector>

#include "command_line.h"
#include "print_data_format.h"

namespace pxprint {
namespace {

namespace fs = std::filesystem;

// The engine writes 1200 zero bytes before the job start; the viewer skips
// any number. A head of more zeros than this is not taken for print data.
constexpr std::size_t kHeadBytes = 64 * 1024;

bool StartsAsPrintData(std::span<const std::uint8_t> head) {
  const auto first = std::find_if(head.begin(), head.end(), [](std::uint8_t b) { return b != 0; });
  const std::span<const std::uint8_t> rest(first, head.end());
  const std::span<const std::uint8_t> tag(print_data::kJobStartTag);
  return rest.size() >= 1 + tag.size() && rest[0] == print_data::kEscape &&
         std::equal(tag.begin(), tag.end(), rest.begin() + 1);
}

// The first bytes of a regular file; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadHead(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> head(kHeadBytes);
  file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  if (file.bad()) return std::nullopt;
  head.resize(static_cast<std::size_t>(file.gcount()));
  return head;
}

}  // namespace

bool IsPrintDataFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const auto head = ReadHead(path);
  return head && StartsAsPrintData(*head);
}

std::optional<std::string> NotReplaceable(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec) && !ec) return std::nullopt;
  if (const auto why = cli::NotARegularFile(path)) return why;
  if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec) return std::nullopt;
  const auto head = ReadHead(path);
  if (!head) return "it cannot be read to tell whether it holds print data";
  if (!StartsAsPrintData(*head)) return "it is not a print-data file";
  return std::nullopt;
}

}  // namespace pxprint
