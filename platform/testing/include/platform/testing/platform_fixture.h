// Test fixture: a fresh system root, a fake clock, cleared failure switches,
// and the process (and the test's thread) running as the logged-on user.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/fake_clock.h"

namespace platform::testing {

// A temporary directory that is removed with the object.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "px315-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Makes a new system root with the drive layout the current root of the
// process for its lifetime.
class ScopedSystemRoot {
 public:
  ScopedSystemRoot();
  ~ScopedSystemRoot();
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest();
  ~PlatformTest() override;

  const std::filesystem::path& root() const { return root_.path(); }
  FakeClock& clock() { return clock_; }

 private:
  ScopedSystemRoot root_;
  FakeClock clock_;
};

}  // namespace platform::testing
