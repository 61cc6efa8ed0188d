// CFVerInfo: the version record of a file, read once.
#pragma once

#include <optional>
#include <string_view>

#include "platform/files/file_version.h"

namespace install {

class CFVerInfo {
 public:
  explicit CFVerInfo(std::string_view path) : version_(platform::ReadFileVersion(path)) {}
  // Major, minor, build and revision; nothing when the file has no version.
  std::optional<platform::FileVersion> GetFixedFileVersion() const { return version_; }

 private:
  std::optional<platform::FileVersion> version_;
};

}  // namespace install
