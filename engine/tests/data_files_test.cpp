// The data folder, the header check of the binary readers, the automatic
// choice of data files and the AutoSetting record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "auto_setting.h"
#include "calibration_table.h"
#include "color_lut.h"
#include "data_file_bytes.h"
#include "data_folder.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

using testing::AppendLe16;
using testing::DataFileHeaderBytes;

// Overwrites four bytes in place, lowest byte first. The vector is not grown, so offset + 4 must
// lie within its size.
void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Builds a 160-byte record on top of the 116-byte header. The two limits at 108 and 112 overwrite
// the header's last eight bytes, while the factor for printing twice at 116 and the ten factors at
// 120 to 159 fill the body.
std::vector<std::uint8_t> AutoSettingBytes(std::int32_t base, std::int32_t doubleLimit, float doubleFactor) {
  std::vector<std::uint8_t> bytes = DataFileHeaderBytes("Ostrel AutoSetting File", 5, 0);
  // The resize has to come before the writes below, since PutLe32 writes into existing bytes and
  // the floats lie behind the header.
  bytes.resize(160, 0);
  PutLe32(bytes, 108, static_cast<std::uint32_t>(base));
  PutLe32(bytes, 112, static_cast<std::uint32_t>(doubleLimit));
  auto putFloat = [&](std::size_t offset, float f) {
    // Copying the bits keeps the float's exact pattern, which PutLe32 then stores in little-endian
    // order on whatever machine runs the test.
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutLe32(bytes, offset, bits);
  };
  putFloat(116, doubleFactor);
  // Entry i is 1 + i / 2, so each index has a factor of its own: entry 3 gives 2.5 and entry 9
  // gives 5.5. Halves are exact in a float, which lets the tests compare with ==.
  for (int i = 0; i < 10; ++i) putFloat(120 + 4 * static_cast<std::size_t>(i), 1.0f + 0.5f * static_cast<float>(i));
  return bytes;
}

class DataFilesTest : public platform::testing::PlatformTest {
 protected:
  DataFilesTest() {
    // The closing slash is part of the folder, because file names are appended to it directly. No
    // data file is put here: a test writes what it needs, and a test of a missing file just writes
    // none.
    folder_ = (root() / "modules").string() + "/";
    platform::CreateFolders(folder_);
    platform::OverrideModuleFolder("K315ImgPrcs.dll", folder_);
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(platform::WriteWholeFile(folder_ + name, bytes));
  }
  // The limit 1 and factor 7 are markers that no record in these tests produces, so finding them
  // afterwards means that the field was left alone.
  ImgProcessSettings AutoSettings() {
    ImgProcessSettings s{};
    s.autoDataFiles = 1;
    s.inkLimitPercent = 1;
    s.blackFactor = 7.0f;
    return s;
  }
  std::string folder_;
};

TEST_F(DataFilesTest, DataFolderIsTheLibrarysFolderWithItsSeparator) {
  EXPECT_EQ(DataFolder(), folder_);
  char field[kPathFieldSize];
  GetDataFolder(field);
  EXPECT_EQ(std::string(field), folder_);

  platform::InjectFault(platform::Fault::ModuleMissing, "K315ImgPrcs");
  // The field still holds the folder from the call above, so this also shows that a failed lookup
  // clears the old text.
  GetDataFolder(field);
  EXPECT_STREQ(field, "") << "no library loaded: no folder, so nothing is looked up elsewhere";
}

TEST_F(DataFilesTest, FolderTooLongForThePathFieldsIsNeverCut) {
  // The library's path just fits 259 characters: every data file name (at
  // most as long as the library's) fits behind its folder.
  const std::string deep = folder_ + std::string(259 - folder_.size() - 15 - 1, 'd') + "/";
  // 15 is the length of "K315ImgPrcs.dll", and "K315N_WCMYK.vll" is just as long. The folder
  // therefore takes 244 characters with its slash, and 244 + 15 = 259.
  ASSERT_EQ(deep.size() + 15, 259u);
  platform::OverrideModuleFolder("K315ImgPrcs.dll", deep);
  EXPECT_EQ(DataFolder(), deep);

  // One character more: the path would be cut, so there is no folder and
  // every file fails with its reader's open code.
  platform::OverrideModuleFolder("K315ImgPrcs.dll", deep + "e/");
  EXPECT_EQ(DataFolder(), "");
  ImgProcessSettings s = AutoSettings();
  EXPECT_EQ(ApplyAutoSetting(&s), kAutoSettingNotOpened);
  EXPECT_STREQ(s.lutPath, "");
  EXPECT_STREQ(s.calibrationPath, "");
  std::int32_t error = 0;
  EXPECT_FALSE(CreateInkLut(s.lutPath, false, &error));
  EXPECT_EQ(error, kLutNotOpened);

  char field[kPathFieldSize];
  // The folder has 251 characters and the name 15, 266 together. The field starts uninitialised,
  // so the check below needs MakeDataPath to write it even when it fails.
  EXPECT_FALSE(MakeDataPath(std::string(250, 'f') + "/", "K315N_WCMYK.vll", field));
  EXPECT_STREQ(field, "") << "folder and name beyond 259 characters: left empty, never cut";
}

TEST_F(DataFilesTest, AutomaticChoiceOfFileNames) {
  struct Case {
    int whiteOn, whiteInkMode, printMode, inkVolumeIndex;
    const char *lut, *gray, *calibration;
  };
  // With white on, the ink mode picks table and calibration separately: mode 0 pairs the WCMY
  // table with the WCMYK calibration. With white off, the print mode picks the calibration. The
  // volume index then moves the gray file from 100 to 80, except in print mode 1, which keeps its
  // DP file even at index 12.
  const Case cases[] = {
      {1, 2, 0, 0, "K315N_WCMYK.vll", "K315CW_100.vlg", "K315N_WCMYK.vlc"},
      {1, 1, 0, 0, "K315N_WCMY.vll", "K315CW_100.vlg", "K315N_WCMY.vlc"},
      {1, 3, 0, 0, "K315N_WCMY.vll", "K315CW_100.vlg", "K315N_WCMY.vlc"},
      {1, 0, 0, 0, "K315N_WCMY.vll", "K315CW_100.vlg", "K315N_WCMYK.vlc"},
      {0, 0, 0, 0, "K315N_CO.vll", "K315CW_100.vlg", "K315C_SP.vlc"},
      {0, 0, 1, 0, "K315N_CO.vll", "K315C_DP.vlg", "K315C_DP.vlc"},
      {0, 0, 2, 3, "K315N_CO.vll", "K315C_80.vlg", "K315C_SPT.vlc"},
      {0, 0, 2, 0, "K315N_CO.vll", "K315CW_100.vlg", "K315C_SPT.vlc"},
      {0, 0, 1, 12, "K315N_CO.vll", "K315C_DP.vlg", "K315C_DP.vlc"},
      {0, 0, 0, 12, "", "K315C_80.vlg", "K315C_SP.vlc"},
  };
  for (const Case& c : cases) {
    ImgProcessSettings s = AutoSettings();
    s.white.whiteOn = c.whiteOn;
    s.white.whiteInkMode = c.whiteInkMode;
    s.printMode = c.printMode;
    s.inkVolumeIndex = c.inkVolumeIndex;
    // Both fields start at the opposite of what is expected below, so the test fails if the
    // automatic choice leaves them as they were.
    s.halftoneType = 0;
    s.lutBypass = 1;
    EXPECT_EQ(ApplyAutoSetting(&s), kAutoSettingNotOpened) << "the AutoSetting file is missing here: the names stay";
    SCOPED_TRACE(::testing::Message() << "white " << c.whiteOn << " mode " << c.whiteInkMode << " print "
                                    << c.printMode << " volume " << c.inkVolumeIndex);
    EXPECT_EQ(std::string(s.lutPath), folder_ + c.lut);
    EXPECT_EQ(std::string(s.grayPath), folder_ + c.gray);
    EXPECT_EQ(std::string(s.calibrationPath), folder_ + c.calibration);
    EXPECT_EQ(std::string(s.improvePath), folder_ + "K315N.vlia");
    EXPECT_EQ(s.halftoneType, 1);
    EXPECT_EQ(s.lutBypass, 0);
  }
}

// For print modes 0 and 2 the limit is (10 - index) x base / 10 in whole numbers: index 9 gives
// 185 / 10 = 18, and index 12 gives -2 x 185 / 10 = -37. Print mode 1 ignores the index: at index
// 4 the formula would give 111 and the factor entry 3.0, not 220 and 2.5.
TEST_F(DataFilesTest, AutoSettingSetsLimitAndBlackFactor) {
  Write("K315.vla", AutoSettingBytes(185, 220, 2.5f));
  struct Case {
    int printMode, inkVolumeIndex, limit;
    float factor;
  };
  const Case cases[] = {
      {0, 3, 129, 2.5f},   // 7 x 185 / 10, truncated; factor entry 3
      {0, 0, 185, 1.0f},   // index 0 keeps the base
      {2, 9, 18, 5.5f},    // a tenth of it
      {1, 4, 220, 2.5f},   // printing twice: its own limit and factor
      {0, 12, -37, 7.0f},  // index outside 0..9: limit computed, factor kept
  };
  for (const Case& c : cases) {
    ImgProcessSettings s = AutoSettings();
    s.printMode = c.printMode;
    s.inkVolumeIndex = c.inkVolumeIndex;
    ASSERT_EQ(ApplyAutoSetting(&s), 0);
    EXPECT_EQ(s.inkLimitPercent, c.limit) << c.printMode << "/" << c.inkVolumeIndex;
    EXPECT_EQ(s.blackFactor, c.factor) << c.printMode << "/" << c.inkVolumeIndex;
  }
}

TEST_F(DataFilesTest, AutoSettingOffChangesAndReadsNothing) {
  ImgProcessSettings s{};
  s.inkLimitPercent = 150;
  s.blackFactor = 3.0f;
  std::strcpy(s.lutPath, "mine.vll");
  const ImgProcessSettings before = s;
  EXPECT_EQ(ApplyAutoSetting(&s), 0) << "the AutoSetting file is missing but not read";
  // Comparing the whole record also catches a change in fields that this test does not name, such
  // as the other paths.
  EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);
}

TEST_F(DataFilesTest, AutoSettingFileFailures) {
  std::vector<std::uint8_t> shortFile = AutoSettingBytes(180, 200, 1.0f);
  // One byte less than the full record, so just the last of the ten factors is cut.
  shortFile.resize(159);
  std::vector<std::uint8_t> wrongType = AutoSettingBytes(180, 200, 1.0f);
  // Byte 32 is the low byte of the file type, right behind the 32-byte signature field; the
  // record's own type is 5.
  wrongType[32] = 4;
  std::vector<std::uint8_t> wrongSignature = AutoSettingBytes(180, 200, 1.0f);
  // The signature differs in the case of one letter, so the comparison has to be case-sensitive.
  wrongSignature[0] = 'o';
  for (const auto& bytes : {shortFile, wrongType, wrongSignature}) {
    Write("K315.vla", bytes);
    ImgProcessSettings s = AutoSettings();
    EXPECT_EQ(ApplyAutoSetting(&s), kAutoSettingBadFile);
    // The limit still holds its marker from AutoSettings, although the wrong type and wrong
    // signature files carry a complete set of values.
    EXPECT_EQ(s.inkLimitPercent, 1) << "a failed record sets nothing";
    EXPECT_EQ(std::string(s.lutPath), folder_ + "K315N_CO.vll") << "the names stay written";
  }
  // With the file gone the code changes from bad file to not opened, so callers can tell the two
  // apart.
  ASSERT_TRUE(platform::DeleteFile(folder_ + "K315.vla"));
  ImgProcessSettings s = AutoSettings();
  EXPECT_EQ(ApplyAutoSetting(&s), kAutoSettingNotOpened);
}

// The header check, through the readers of two kinds.
TEST_F(DataFilesTest, HeaderCheckFailures) {
  // Takes the header by value and appends a zeroed body, so each case gets its own copy. The
  // grid's values play no part in these checks, just its length.
  auto lut = [](std::vector<std::uint8_t> bytes, std::size_t bodyBytes) {
    bytes.resize(bytes.size() + bodyBytes, 0);
    return bytes;
  };
  // 17 x 17 x 17 = 4913 grid points with four 16-bit values each, 39304 bytes.
  const std::size_t grid2 = 4913 * 4 * 2;
  std::vector<std::uint8_t> noNul = lut(DataFileHeaderBytes("Ostrel LUT File", 2, 12), grid2);
  noNul[15] = 'X';  // the text matches, the byte after it is not NUL
  std::vector<std::uint8_t> shortHeader = DataFileHeaderBytes("Ostrel LUT File", 2, 12);
  // One byte less than the 116-byte header.
  shortHeader.resize(115);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::int32_t code;
  };
  const Case cases[] = {
      {"good", lut(DataFileHeaderBytes("Ostrel LUT File", 2, 12), grid2), 0},
      {"signature without NUL", noNul, kLutBadHeader},
      {"other signature", lut(DataFileHeaderBytes("Ostrel Gray File", 2, 12), grid2), kLutBadHeader},
      {"type 3 asked as 2", lut(DataFileHeaderBytes("Ostrel LUT File", 3, 12), grid2), kLutBadHeader},
      {"short header", shortHeader, kLutBadHeader},
      {"grid one byte short", lut(DataFileHeaderBytes("Ostrel LUT File", 2, 12), grid2 - 1), kLutShortGrid},
      {"empty file", {}, kLutBadHeader},
  };
  for (const Case& c : cases) {
    Write("t.vll", c.bytes);
    // Starts at a non-zero value, so the good case passes only if the reader itself stores 0.
    std::int32_t error = 1;
    auto table = CreateInkLut(folder_ + "t.vll", false, &error);
    EXPECT_EQ(error, c.code) << c.what;
    EXPECT_EQ(table != nullptr, c.code == 0) << c.what;
  }
  std::int32_t error = 0;
  EXPECT_FALSE(CreateInkLut(folder_ + "missing.vll", false, &error));
  EXPECT_EQ(error, kLutNotOpened);

  // Calibration files check their depth (16) as well.
  std::vector<std::uint8_t> calibration = DataFileHeaderBytes("Ostrel Calibration File", 6, 12);
  // A full body of four 512-byte curves, so that the depth of 12 is the one thing wrong with this
  // file.
  calibration.resize(116 + 4 * 512, 0);
  Write("t.vlc", calibration);
  EXPECT_FALSE(CreateCalibrationTable(folder_ + "t.vlc", std::nullopt, &error));
  EXPECT_EQ(error, kCalibrationBadHeader);
  // Byte 36 is the low byte of the depth. With 16 there the header passes, and the reader gets as
  // far as the curves, the last of which is now one byte short.
  calibration[36] = 16;
  calibration.resize(116 + 3 * 512 + 511);
  Write("t.vlc", calibration);
  EXPECT_FALSE(CreateCalibrationTable(folder_ + "t.vlc", std::nullopt, &error));
  EXPECT_EQ(error, kCalibrationShortCurve);
  // The same short file is still in place, but a failing read gives the open code rather than the
  // short curve code.
  platform::InjectFault(platform::Fault::FileRead, "t.vlc");
  EXPECT_FALSE(CreateCalibrationTable(folder_ + "t.vlc", std::nullopt, &error));
  EXPECT_EQ(error, kCalibrationNotOpened);
}

}  // namespace
}  // namespace engine
