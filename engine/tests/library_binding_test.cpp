// Both image-processing libraries in one process, as the rendering plug-in
// has them: each family of layer-file entries is reached through its own
// library's handle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "k315imgprcs2.h"
#include "platform/files/files.h"
#include "platform/modules/module_loader.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The three entries are looked up by name in one loaded library, so write() runs against that
// library alone. The signatures come from the header through decltype, so the pointer types follow
// a changed declaration.
struct LayerFileEntries {
  decltype(&OpenVLMakeLayerFileParam) open;
  decltype(&VLMakeLayerFile) band;
  decltype(&CloseVLMakeLayerFileParam) close;

  explicit LayerFileEntries(const platform::LoadedLibrary& library)
      : open(library.FindExportAs<decltype(&OpenVLMakeLayerFileParam)>("OpenVLMakeLayerFileParam")),
        band(library.FindExportAs<decltype(&VLMakeLayerFile)>("VLMakeLayerFile")),
        close(library.FindExportAs<decltype(&CloseVLMakeLayerFileParam)>("CloseVLMakeLayerFileParam")) {}

  // Writes one band of two rows with the key in the second row's pixel 1.
  Bytes write(const std::string& path) const {
    const int32_t key[3] = {1, 2, 3};
    // Starts at 1 so that the check for 0 below also shows that the open call stored its result.
    std::int32_t error = 1;
    const intptr_t handle = open(path.c_str(), key, 3, &error);
    EXPECT_NE(handle, -1);
    EXPECT_EQ(error, 0);
    // Three pixels take 9 bytes, padded to 12 as bitmap rows are to a multiple of four, so the
    // second row starts at byte 12 and its pixel 1 at 12 + 3.
    Bytes rows(2 * 12, 0);
    rows[12 + 3] = 1, rows[12 + 4] = 2, rows[12 + 5] = 3;
    BandInfo info{};
    info.biWidth = 3;
    info.biHeight = 2;
    EXPECT_EQ(band(handle, rows.data(), &info), 0);
    EXPECT_EQ(close(handle), 0);
    // A file that cannot be read gives no bytes, which then fails the caller's comparison.
    return platform::ReadWholeFile(path).value_or(Bytes{});
  }
};

class LibraryBindingTest : public platform::testing::PlatformTest {};

TEST_F(LibraryBindingTest, EachCallerReachesTheLibraryItMeans) {
  const platform::LoadedLibrary first = platform::LoadLibraryFrom(PX_DATA_SET_FOLDER, "K315ImgPrcs.dll");
  const platform::LoadedLibrary engine = platform::LoadLibraryFrom(PX_DATA_SET_FOLDER, "K315ImgPrcs2.dll");
  ASSERT_TRUE(first.loaded() && engine.loaded());
  auto* firstCalls = first.FindExportAs<std::int32_t (*)()>("FirstGenerationLayerFileCalls");
  ASSERT_NE(firstCalls, nullptr);
  // The counter must be missing here, or it could not tell the two libraries apart.
  EXPECT_EQ(engine.FindExport("FirstGenerationLayerFileCalls"), nullptr);

  const LayerFileEntries firstEntries(first), engineEntries(engine);
  // write() calls through these pointers unchecked, so a missing export has to end the test here.
  ASSERT_TRUE(firstEntries.open && firstEntries.band && firstEntries.close);
  ASSERT_TRUE(engineEntries.open && engineEntries.band && engineEntries.close);
  EXPECT_NE(reinterpret_cast<void*>(firstEntries.open), reinterpret_cast<void*>(engineEntries.open));

  const std::int32_t before = firstCalls();
  const Bytes fromEngine = engineEntries.write((root() / "engine.layer").string());
  EXPECT_EQ(firstCalls(), before);  // nothing of the engine's calls reached the other library
  const Bytes fromFirst = firstEntries.write((root() / "first.layer").string());
  // One write() makes three calls: open, one band, close.
  EXPECT_EQ(firstCalls(), before + 3);

  const Bytes expected = {1, 0, 0, 0, 0x40, 0x0D, 0, 0, 0x40, 0x0E, 0, 1, 0x40};
  EXPECT_EQ(fromEngine, expected);
  EXPECT_EQ(fromFirst, expected);
}

}  // namespace
}  // namespace engine
