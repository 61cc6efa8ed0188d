// A temporary system root for the platform benchmarks, removed at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/files/system_root.h"

namespace platform::bench {

// Gives a benchmark a fresh system root under the temp directory for the object's lifetime, then
// clears the root setting and deletes the tree.
class BenchRoot {
 public:
  BenchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "px315-bench-XXXXXX").string();
    // mkdtemp fills in the X's inside pattern itself, which then holds the created directory's
    // name.
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    SetSystemRoot(path_);
    EnsureSystemRootLayout();
  }
  ~BenchRoot() {
    ClearSystemRoot();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchRoot(const BenchRoot&) = delete;
  BenchRoot& operator=(const BenchRoot&) = delete;

 private:
  std::filesystem::path path_;
};

}  // namespace platform::bench
