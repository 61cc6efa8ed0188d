// The first failed write of the process, noted with its cause.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/files/atomic_output.h"
#include "platform/files/file_handle.h"
#include "platform/files/write_failure.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

// Makes writes fail on a full device and checks that the process-wide note read by
// TakeWriteFailure() names the path and the error, and is empty after it has been read.
class WriteFailureTest : public testing::PlatformTest {};

TEST_F(WriteFailureTest, TheFirstFailedWriteIsNotedWithItsCause) {
  // Empties the note first, since a failure left by earlier code in the process would count as the
  // first one.
  TakeWriteFailure();
  FileHandle full("/dev/full", FileHandle::Mode::AppendOrCreate);
  EXPECT_FALSE(full.is_open()) << "a device is no regular file";
  AtomicOutput out("/dev/full");
  std::vector<std::uint8_t> bytes(100000, 1);
  // The failure may surface in either call, and && skips the commit after a failed write.
  EXPECT_FALSE(out.Write(bytes) && out.Commit());
  EXPECT_EQ(out.error(), std::errc::no_space_on_device);
  AtomicOutput later("/dev/full");
  EXPECT_FALSE(later.Write(bytes));
  const auto failure = TakeWriteFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->path, "/dev/full");
  EXPECT_EQ(failure->error, std::errc::no_space_on_device);
  EXPECT_FALSE(TakeWriteFailure()) << "taken once";
}

}  // namespace
}  // namespace platform
