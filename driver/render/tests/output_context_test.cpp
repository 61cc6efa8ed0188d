// The job's spool output: padding of records, the layer files copied into
// the spool when their stream ends, and every failure reported with nothing
// left behind.
#include "output/output_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "host/driver_helper.h"
#include "k315uni_codes.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/testing/platform_fixture.h"
#include "platform/files/windows_path.h"

namespace render {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Runs the output context against a spool made of a callback: every accepted write becomes one
// element of pieces_, and refuse_ makes the spool turn writes down.
class OutputContextTest : public platform::testing::PlatformTest {
 protected:
  OutputContextTest() {
    helper_ = pxprint::DriverHelper::Create(
        [this](std::span<const std::uint8_t> bytes) {
          // Checked before anything is stored, so refused bytes never show up in pieces_.
          if (refuse_) return false;
          pieces_.emplace_back(bytes.begin(), bytes.end());
          return true;
        },
        1);
  }
  ~OutputContextTest() override {
    // The callback captured `this`, so the helper is released here, while pieces_ and refuse_
    // still exist. The contexts are locals of the tests and are gone by now.
    helper_->Release();
    platform::ClearFaults();
  }

  // `code` starts at 1, so the 0 expected afterwards proves that creation wrote it.
  std::unique_ptr<OutputContext> Make(bool white, bool highlight) {
    std::int32_t code = 1;
    auto context = CreateOutputContext(&device_, helper_, white, highlight, &code);
    EXPECT_EQ(code, 0);
    return context;
  }
  // Joins the writes and loses their boundaries; tests that care about the size of each write look
  // at pieces_ itself.
  Bytes Spooled() const {
    Bytes all;
    for (const Bytes& p : pieces_) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  // The files left in the temporary folder.
  std::size_t TempFilesLeft() const {
    const fs::path folder = platform::HostPath(platform::KnownFolderPath(platform::KnownFolder::LocalAppData) +
                                               "\\Quorvex");
    // With an error code, a folder that doesn't exist gives no exception and counts as no files.
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); ++it) ++n;
    return n;
  }

  platform::DevObj device_{};
  pxprint::DriverHelper* helper_ = nullptr;
  std::vector<Bytes> pieces_;
  bool refuse_ = false;
};

TEST_F(OutputContextTest, RecordsArePaddedToFourBytes) {
  struct Case {
    std::vector<std::size_t> pieces;  // the last one completes the record
    // Padding follows the length of the whole record, not of its pieces: 6 + 5 = 11 bytes need one
    // zero to reach 12, while 16 and 0 need none.
    std::size_t zeros;
  } cases[] = {{{13}, 3}, {{6, 5}, 1}, {{16}, 0}, {{1, 1, 1}, 1}, {{0}, 0}};
  for (const Case& c : cases) {
    pieces_.clear();
    auto context = Make(false, false);
    Bytes expected;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      const Bytes data(c.pieces[i], 0xAB);
      // The fourth argument is 1 for the last piece only; padding an earlier one would put zeros
      // inside the record.
      EXPECT_EQ(OutputCallback(data.data(), static_cast<std::int32_t>(data.size()),
                               reinterpret_cast<std::intptr_t>(context.get()), i + 1 == c.pieces.size(), 0, 0),
                0);
      expected.insert(expected.end(), data.begin(), data.end());
    }
    expected.insert(expected.end(), c.zeros, 0);
    EXPECT_EQ(Spooled(), expected) << c.pieces.size() << " pieces";
    // The count starts again at 0, or the next record would be padded by the length of this one
    // too.
    EXPECT_EQ(context->padCount, 0);
  }
}

TEST_F(OutputContextTest, LayerFileIsCopiedInPiecesAndDeletedAtItsEnd) {
  struct Case {
    std::size_t bytes;
    // 2500 bytes go out as 1024 + 1024 + 452. 2048 is an exact multiple and must not end with an
    // empty third write.
    std::vector<std::size_t> pieces;
  } cases[] = {{2500, {1024, 1024, 452}}, {2048, {1024, 1024}}, {12, {12}}};
  for (const Case& c : cases) {
    pieces_.clear();
    auto context = Make(true, false);
    // Remembered before the stream ends, to look for the file once the flush has deleted it.
    const std::string path = context->tempPath1.path();
    EXPECT_TRUE(platform::FileExists(path));
    Bytes data(c.bytes);
    // Neighbouring bytes differ: index 36 gives 252 and index 37 gives 259 - 256 = 3, so a byte
    // dropped or doubled in the copy shows.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    const auto user = reinterpret_cast<std::intptr_t>(context.get());
    EXPECT_EQ(OutputCallback(data.data(), static_cast<std::int32_t>(data.size()), user, 1, 1, 0), 0);
    EXPECT_TRUE(pieces_.empty()) << "the layer waits for its stream's end";
    // The last argument ends the stream named by the fifth. No data comes with it; the bytes are
    // read back from the layer file.
    EXPECT_EQ(OutputCallback(nullptr, 0, user, 0, 1, 1), 0);
    std::vector<std::size_t> sizes;
    for (const Bytes& p : pieces_) sizes.push_back(p.size());
    EXPECT_EQ(sizes, c.pieces) << c.bytes;
    EXPECT_EQ(Spooled(), data);
    // The file goes with the flush itself, while the context still exists.
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_EQ(TempFilesLeft(), 0u);
  }
}

TEST_F(OutputContextTest, StreamsWithoutFilesAndUnknownStreamsAreCodes) {
  auto colourOnly = Make(false, false);
  const auto user = reinterpret_cast<std::intptr_t>(colourOnly.get());
  const std::uint8_t byte = 1;
  // A layer stream the context has no file for gives the same code as stream 3, which doesn't
  // exist at all. Ending a stream, below, has a separate code for each case.
  EXPECT_EQ(OutputCallback(&byte, 1, user, 1, 1, 0), kTempWriteFailed);
  EXPECT_EQ(OutputCallback(&byte, 1, user, 1, 3, 0), kTempWriteFailed);
  EXPECT_EQ(OutputCallback(nullptr, 0, user, 0, 1, 1), kFlushNoColourLayerFile);
  EXPECT_EQ(OutputCallback(nullptr, 0, user, 0, 2, 1), kFlushNoHighlightLayerFile);
  EXPECT_EQ(OutputCallback(nullptr, 0, user, 0, 0, 1), kFlushUnknownStream);
  EXPECT_EQ(OutputCallback(nullptr, 5, user, 1, 0, 0), kSpoolWriteFailed) << "no bytes behind a length";
  // A negative length is refused even though the pointer is valid.
  EXPECT_EQ(OutputCallback(&byte, -1, user, 1, 0, 0), kSpoolWriteFailed);
  EXPECT_TRUE(pieces_.empty());
}

TEST_F(OutputContextTest, RefusedSpoolWritesAreReported) {
  auto context = Make(true, true);
  const auto user = reinterpret_cast<std::intptr_t>(context.get());
  const Bytes data(13, 7);
  refuse_ = true;
  EXPECT_EQ(OutputCallback(data.data(), 13, user, 1, 0, 0), kSpoolWriteFailed);
  // Layer data doesn't touch the spool until its stream ends, so the refusal shows up only at the
  // flush below.
  EXPECT_EQ(OutputCallback(data.data(), 13, user, 1, 1, 0), 0) << "the layer goes to its file";
  const std::string path = context->tempPath1.path();
  EXPECT_EQ(OutputCallback(nullptr, 0, user, 0, 1, 1), kFlushSpoolRefused);
  EXPECT_FALSE(platform::FileExists(path)) << "the copy went as far as it could and the file went";
  // Stream 2 was never ended, so its file is left for the context's destruction to delete.
  context.reset();
  EXPECT_EQ(TempFilesLeft(), 0u) << "the highlight file of a stream that never ended is deleted";
}

TEST_F(OutputContextTest, FailedLayerWritesAndReadsAreReportedAndLeaveNothing) {
  auto context = Make(true, true);
  const auto user = reinterpret_cast<std::intptr_t>(context.get());
  const Bytes data(40, 9);
  // The fault names the second file only; the first one can still be written below.
  platform::InjectFault(platform::Fault::FileWrite, context->tempPath2.path());
  EXPECT_EQ(OutputCallback(data.data(), 40, user, 1, 2, 0), kTempWriteFailed);
  platform::ClearFaults();

  EXPECT_EQ(OutputCallback(data.data(), 40, user, 1, 1, 0), 0);
  platform::InjectFault(platform::Fault::FileRead, context->tempPath1.path());
  // A failed read gives the same code as a refused write, so this code alone doesn't tell the two
  // apart.
  EXPECT_EQ(OutputCallback(nullptr, 0, user, 0, 1, 1), kFlushSpoolRefused) << "a layer that cannot be read";
  platform::ClearFaults();
  EXPECT_EQ(OutputCallback(data.data(), 4, user, 1, 2, 0), 0);
  // Set after the write has succeeded, so it strikes when the flush opens the file again to copy
  // it.
  platform::InjectFault(platform::Fault::FileOpen, context->tempPath2.path());
  EXPECT_EQ(OutputCallback(nullptr, 0, user, 0, 2, 1), kFlushReopenFailed);
  platform::ClearFaults();
  EXPECT_TRUE(pieces_.empty());
  // The context is still alive here: both failed flushes deleted their files themselves.
  EXPECT_EQ(TempFilesLeft(), 0u);
}

TEST_F(OutputContextTest, TemporaryFileThatCannotBeMadeLeavesNothing) {
  platform::InjectFault(platform::Fault::TempFileCreate);
  // Starts at 0, the code of success, so the failure code must have been written by the call.
  std::int32_t code = 0;
  EXPECT_EQ(CreateOutputContext(&device_, helper_, true, true, &code), nullptr);
  EXPECT_EQ(code, kJobTempFileFailed);
  platform::ClearFaults();
  // The second file fails: the first goes too.
  platform::InjectFault(platform::Fault::FileOpen, "KQV");
  EXPECT_EQ(CreateOutputContext(&device_, helper_, true, false, &code), nullptr);
  EXPECT_EQ(code, kJobTempFileFailed);
  platform::ClearFaults();
  EXPECT_EQ(TempFilesLeft(), 0u);
  // The returned context is destroyed at the end of this statement. `code` still holds the earlier
  // failure, so the 0 below shows that success writes it too.
  EXPECT_NE(CreateOutputContext(&device_, helper_, false, false, &code), nullptr) << "colour only needs no file";
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace render
