// Side records of the identity that created each file of the system root.
#include "file_creator.h"

#include <fstream>
#include <string>
#include <system_error>

#include "platform/files/system_root.h"

namespace platform::file_creator {

std::optional<std::filesystem::path> RecordPath(const std::filesystem::path& host) {
  const std::filesystem::path root = SystemRoot().lexically_normal();
  const std::filesystem::path relative = host.lexically_normal().lexically_relative(root);
  if (relative.empty() || *relative.begin() == ".." || relative.is_absolute()) return std::nullopt;
  return root / "creators" / relative;
}

void Record(const std::filesystem::path& host) {
  auto record = RecordPath(host);
  if (!record) return;
  std::error_code ec;
  std::filesystem::create_directories(record->parent_path(), ec);
  std::ofstream(*record, std::ios::trunc) << IdentityName(ThreadIdentity()) << '\n';
}

void Forget(const std::filesystem::path& host) {
  if (auto record = RecordPath(host)) {
    std::error_code ec;
    std::filesystem::remove(*record, ec);
  }
}

std::optional<Identity> Lookup(const std::filesystem::path& host) {
  auto record = RecordPath(host);
  if (!record) return std::nullopt;
  std::ifstream in(*record);
  std::string name;
  if (!std::getline(in, name)) return std::nullopt;
  for (Identity identity : {Identity::LoggedOnUser, Identity::Spooler})
    if (name == IdentityName(identity)) return identity;
  return std::nullopt;
}

}  // namespace platform::file_creator
