// The parser on accepted jobs: settings texts, job kinds, odd but accepted
// layouts, and loading from a file.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/faults.h"
#include "platform/files/file_handle.h"
#include "platform/files/files.h"
#include "viewer/vlp_file.h"
#include "vlp_test_support.h"

namespace viewer::testing {
namespace {

// Builds small jobs record by record, runs them through CVlpFile and checks the return code, error
// text, decoded fields and preview sizes. Bytes reach the parser in two ways: ParseBytes hands
// them over from memory, while WriteJobFile puts them on disk and LoadFile reads them from the
// returned path; one test checks that both give the same white plane. Another test drives
// VlpReader alone. A job that is to have a preview needs a layer start, so jobs whose preview is
// measured contain one. Some cases expect an error code and still check what was decoded before or
// beside it.
class ParseTest : public VlpTest {};

TEST_F(ParseTest, EngineLikeHeaderGivesItsSettingsTexts) {
  CVlpFile file("job.vlp");
  // No raster row follows the white start. The layer start alone gives the preview its size and
  // buffers, which the last checks of this test rely on.
  const Bytes job = VlpBuilder().EngineLikeHeader('H').WhiteStart().Compress(5).End().bytes();
  const ParseResult r = ParseBytes(file, job);
  ASSERT_EQ(r.code, 0) << r.text;
  EXPECT_EQ(r.text, "");
  const VlpJobFields& f = file.fields();
  EXPECT_EQ(f.jobKind, kJobWithWhite);
  EXPECT_EQ(f.inkSetText, "Color+White");
  EXPECT_EQ(f.whiteOnly, 0);
  EXPECT_EQ(f.xDpi, 600);
  EXPECT_EQ(f.yDpi, 600);
  EXPECT_EQ(f.platenWidthInch, 14.0f);
  EXPECT_EQ(f.platenHeightInch, 16.0f);
  EXPECT_EQ(f.platenName, "Standard 14x16");
  EXPECT_EQ(f.jobName, "test job");
  EXPECT_EQ(f.printCount, 1);
  EXPECT_EQ(f.dateText, "11/14/2023 22:13");
  EXPECT_EQ(f.contrastText, "Level 20");
  EXPECT_EQ(f.saturationText, "Level 20");
  EXPECT_EQ(f.inkVolumeText, "Level 10");
  EXPECT_EQ(f.doublePrintText, "Off");
  EXPECT_EQ(f.yellowBlackText, "Off");
  EXPECT_EQ(f.colorMatchingText, "On");
  EXPECT_EQ(f.colorMatchingOn, 1);
  EXPECT_EQ(f.multiPassText, "Off");
  EXPECT_EQ(f.uniDirectionText, "Off");
  EXPECT_EQ(f.maskText, "Level 3");
  EXPECT_EQ(f.highlightText, "Level 0");
  EXPECT_EQ(f.chokeText, "Level 2");
  EXPECT_EQ(f.transparentColorOn, 0);
  EXPECT_EQ(f.tolerance, 50);
  // 8400 dots rounded up to 32, in bytes, plus 8; 9600 dot rows / 8.
  EXPECT_EQ(file.previewWidth(), 1060);
  EXPECT_EQ(file.previewHeight(), 1200);
  // The white start allocates the colour buffer too: four bytes per pixel for CMYK, one for white
  // and three for the bitmap. A row of 1060 * 3 = 3180 bytes is already a multiple of four, so the
  // bitmap size has no row padding in it.
  EXPECT_EQ(file.cmykDensity().size(), 1060u * 1200u * 4u);
  EXPECT_EQ(file.whiteDensity().size(), 1060u * 1200u);
  EXPECT_EQ(file.dibBits().size(), 1060u * 1200u * 3u);
}

TEST_F(ParseTest, ValuesBeforeParsing) {
  CVlpFile file("job.vlp");
  // No job is parsed here, so these are the values a field keeps when its record is absent. They
  // differ from decoded ones: the ink volume is the bare "10", while a settings record gives
  // "Level 10".
  file.ResetSettings();
  const VlpJobFields& f = file.fields();
  EXPECT_EQ(f.jobKind, kJobWithWhite);
  EXPECT_EQ(f.inkVolumeText, "10");
  EXPECT_EQ(f.maskText, "Level 4");
  EXPECT_EQ(f.highlightText, "Level 0");
  EXPECT_EQ(f.chokeText, "Level 0");
  EXPECT_EQ(f.printCount, 1);
  EXPECT_TRUE(file.cmykDensity().empty());
}

TEST_F(ParseTest, JobStartsGiveTheJobKind) {
  // Types 0 and 1 give the old layout with an empty ink set text; types 2 and 3 leave the choice
  // to the letter. The lower-case letters are paired with type 3.
  const struct {
    std::uint8_t type;
    char letter;
    int kind;
    const char* inkSet;
    int whiteOnly;
  } kStarts[] = {
      {2, 'B', kJobColorOnly, "CMYK Only", 0}, {2, 'E', kJobColorOnly, "CMYK Only", 0},
      {2, 'F', kJobWithWhite, "White Only", 1}, {3, 'g', kJobWithWhite, "White Only", 1},
      {2, 'H', kJobWithWhite, "Color+White", 0}, {3, 'i', kJobWithWhite, "Color+White", 0},
      {0, 'A', kJobOldLayout, "", 0},          {1, 'D', kJobOldLayout, "", 0},
  };
  for (const auto& s : kStarts) {
    SCOPED_TRACE(std::string(1, s.letter));
    CVlpFile file("job.vlp");
    // Sixteen zero bytes ahead of the start must be passed over. There is no layer start, and the
    // job still parses with code 0.
    const ParseResult r = ParseBytes(file, VlpBuilder().Zeros(16).Start(s.letter, s.type).End().bytes());
    EXPECT_EQ(r.code, 0) << r.text;
    EXPECT_EQ(file.fields().jobKind, s.kind);
    EXPECT_EQ(file.fields().inkSetText, s.inkSet);
    EXPECT_EQ(file.fields().whiteOnly, s.whiteOnly);
  }
}

// Driver settings payloads (12 or 10 bytes) and the texts they give.
TEST_F(ParseTest, DriverSettingsDecode) {
  // Offsets count from 0. Byte 4 is the contrast, or the vivid level in the old layout, and byte 9
  // is the saturation; for both of those new-layout levels 40 is accepted and 41 is not. Byte 5
  // counts down from 10, so 3 gives "Level 7", 9 gives "Level 1" and 10 is out of range. Byte 6 is
  // the print mode that sets two texts at once: 0 turns both off, 1 is double print, 2 is
  // yellow-black, and 3 is undefined for both.
  const struct {
    const char* name;
    char letter;
    // The last two bytes hold the colour matching and multi-pass switches. A payload of ten bytes
    // lacks them, and both then read "Off".
    Bytes payload;
    const char* contrast;
    const char* saturation;
    const char* vivid;
    const char* inkVolume;
    const char* doublePrint;
    const char* yellowBlack;
    const char* colorMatching;
    int colorMatchingOn;
    const char* multiPass;
  } kCases[] = {
      {"TenBytes", 'H', {0, 0, 0, 0, 5, 3, 0, 0, 0, 7}, "Level 5", "Level 7", "", "Level 7", "Off", "Off", "Off", 0,
       "Off"},
      {"ColourOnlyContrast41", 'B', {0, 0, 0, 0, 41, 9, 1, 0, 0, 40, 1, 1}, "Undefiled", "Level 40", "", "Level 1",
       "On", "--", "On", 1, "On"},
      {"YellowBlackAndUndefined", 'H', {0, 0, 0, 0, 0, 10, 2, 0, 0, 41, 2, 2}, "Level 0", "Undefiled", "",
       "Undefiled", "--", "On", "Undefiled", 0, "Undefiled"},
      {"UndefinedPrintMode", 'H', {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}, "Level 0", "Level 0", "", "Level 10",
       "Undefiled", "Undefiled", "Off", 0, "Off"},
      {"OldLayoutVivid4", 'A', {0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}, "", "", "Level 4", "Level 10", "Off", "Off",
       "Off", 0, "Off"},
      {"OldLayoutVivid5", 'A', {0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}, "", "", "Undefiled", "Level 10", "Off", "Off",
       "Off", 0, "Off"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CVlpFile file("job.vlp");
    VlpBuilder b;
    // The letter and the type must agree: 'A' goes with type 1 to reach the old layout, where
    // contrast and saturation stay empty and the vivid text is filled instead.
    b.Start(c.letter, c.letter == 'A' ? 1 : 2).DriverSettings(c.payload).End();
    ASSERT_EQ(ParseBytes(file, b.bytes()).code, 0);
    const VlpJobFields& f = file.fields();
    EXPECT_EQ(f.contrastText, c.contrast);
    EXPECT_EQ(f.saturationText, c.saturation);
    EXPECT_EQ(f.vividText, c.vivid);
    EXPECT_EQ(f.inkVolumeText, c.inkVolume);
    EXPECT_EQ(f.doublePrintText, c.doublePrint);
    EXPECT_EQ(f.yellowBlackText, c.yellowBlack);
    EXPECT_EQ(f.colorMatchingText, c.colorMatching);
    EXPECT_EQ(f.colorMatchingOn, c.colorMatchingOn);
    EXPECT_EQ(f.multiPassText, c.multiPass);
    // No payload carries a time, so the date is the Unix epoch.
    EXPECT_EQ(f.dateText, "01/01/1970 00:00");
  }
}

TEST_F(ParseTest, WhiteSettingsDecode) {
  // Byte 0 is the no-black-ink flag and byte 1 the mask, where 6 means "Complete". Bytes 2 and 3
  // form a big-endian number for the highlight: {0, 200} is 200 and gives level 1, {1, 44} is 300
  // and gives level 2, {1, 144} is 400 and gives level 3, while {1, 244} is 500 and gives level 0.
  // Byte 9 is the choke level.
  const struct {
    Bytes payload;
    const char* mask;
    const char* highlight;
    int noBlackInk;
    int keyOn;
    // The three colour bytes are stored lowest first, so AA BB CC becomes 0xCCBBAA. They count
    // only when byte 4 is set: the third case has 9 in the colour and tolerance bytes, yet the key
    // stays 0 and the tolerance 50.
    std::uint32_t key;
    int tolerance;
    const char* choke;
  } kCases[] = {
      {{1, 6, 0, 200, 0, 0, 0, 0, 0, 5, 0, 0}, "Complete", "Level 1", 1, 0, 0, 50, "Level 5"},
      {{0, 2, 1, 44, 1, 0xAA, 0xBB, 0xCC, 20, 0, 0, 0}, "Level 2", "Level 2", 0, 1, 0xCCBBAA, 20, "Level 0"},
      {{0, 5, 1, 144, 0, 9, 9, 9, 9, 3, 0, 0}, "Level 5", "Level 3", 0, 0, 0, 50, "Level 3"},
      {{0, 1, 1, 244, 0, 0, 0, 0, 0, 0, 0, 0}, "Level 1", "Level 0", 0, 0, 0, 50, "Level 0"},
  };
  for (const auto& c : kCases) {
    CVlpFile file("job.vlp");
    ASSERT_EQ(ParseBytes(file, VlpBuilder().Start().WhiteSettings(c.payload).End().bytes()).code, 0);
    const VlpJobFields& f = file.fields();
    EXPECT_EQ(f.maskText, c.mask);
    EXPECT_EQ(f.highlightText, c.highlight);
    EXPECT_EQ(f.noBlackInk, c.noBlackInk);
    EXPECT_EQ(f.transparentColorOn, c.keyOn);
    EXPECT_EQ(f.transparentColor, c.key);
    EXPECT_EQ(f.tolerance, c.tolerance);
    EXPECT_EQ(f.chokeText, c.choke);
  }
}

TEST_F(ParseTest, OddButAcceptedLayouts) {
  CVlpFile file("job.vlp");
  VlpBuilder b;
  b.Zeros(3).Start().Zeros(5);                     // zero bytes off the four-byte grid
  b.Record(7, {0}).Record(10, {1}).Record(49, {0, 0, 0, 1, 0, 0, 0, 0});  // skipped codes
  b.Record(200, std::span<const std::uint8_t>(Bytes(300, 0x41)));          // an unknown code
  b.Zeros(1).Text(34, "first").Text(34, " second");                     // repeated texts append
  // The explicit length 5 keeps the zero byte and "cd" in the record; built from the literal
  // alone, the string would end at "ab".
  b.Text(6, "caf\xFF").Text(3, std::string("ab\0cd", 5));               // any byte is text
  b.Record(4, {2, 0, 0, 0, 0, 0, 0, 0, 0});                             // the 10 x 12 inch platen
  b.Record(39, {});                                                      // colour start of 0 bytes
  b.End(7).Raw({0x41, 0x1B, 0xFF, '@'});                                 // bytes after the job end
  const ParseResult r = ParseBytes(file, b.bytes());
  ASSERT_EQ(r.code, 0) << r.text;
  const VlpJobFields& f = file.fields();
  EXPECT_EQ(f.jobName, "first second");
  EXPECT_EQ(f.jobComment, "caf\xFF");
  EXPECT_EQ(VisibleText(f.mediaColorText), "ab");
  EXPECT_EQ(f.platenWidthInch, 10.0f);
  EXPECT_EQ(f.platenHeightInch, 12.0f);
  // Both offsets equal those of a 10 x 12 inch platen centred on the 14 x 16 one: (14 - 10) / 2
  // and (16 - 12) / 2.
  EXPECT_EQ(f.platenOffsetXInch, 2.0f);
  EXPECT_EQ(f.platenOffsetYInch, 2.0f);
  EXPECT_EQ(file.previewHeight(), 12 * 600 / 8);
}

TEST_F(ParseTest, RepeatedTextsStopGrowingAtTheFieldLimit) {
  VlpBuilder b;
  b.Start();
  const std::string chunk(60000, 'n');
  // Three chunks make 180000 bytes, more than the field takes. The surplus is dropped without an
  // error, so the parse still returns 0.
  for (int i = 0; i < 3; ++i) b.Text(34, chunk);
  CVlpFile file("job.vlp");
  ASSERT_EQ(ParseBytes(file, b.End().bytes()).code, 0);
  EXPECT_EQ(file.fields().jobName.size(), kMaxTextFieldBytes);
  // Past the limit a record must still be whole.
  b = VlpBuilder();
  // The first text leaves room for one byte, so "cc" fills the field and loses its second byte.
  // The raw record then announces five bytes and supplies two. It must be reported as incomplete
  // even though none of its bytes could be stored.
  b.Start().Text(6, std::string(kMaxTextFieldBytes - 1, 'c')).Text(6, "cc").Raw({'@', 6, 0, 5, 'a', 'b'});
  const ParseResult r = ParseBytes(file, b.bytes());
  EXPECT_EQ(r.code, kVlpIncompleteJobComment);
  EXPECT_EQ(file.fields().jobComment.size(), kMaxTextFieldBytes);
}

TEST_F(ParseTest, UndefinedXResolutionStillSetsY) {
  CVlpFile file("job.vlp");
  // Index 5 is not a known x resolution, so x keeps 600; index 1 is valid for y and gives 450. The
  // error is reported, but it must not stop y from being stored.
  const ParseResult r = ParseBytes(file, VlpBuilder().Start().Resolution(5, 1).End().bytes());
  EXPECT_EQ(r.code, kVlpUndefinedResolutionX);
  EXPECT_EQ(r.text, "undefine resolution x command");
  EXPECT_EQ(file.fields().xDpi, 600);
  EXPECT_EQ(file.fields().yDpi, 450);
}

TEST_F(ParseTest, CustomPlatenShowsWholeInchesButKeepsItsDots) {
  CVlpFile file("job.vlp");
  // 8500 / 600 is about 14.17 and 9700 / 600 about 16.17, shown as 14 and 16. The preview is sized
  // from the dots instead: 266 groups of 32 dots give 1064 bytes, plus 8 is 1072, and the height
  // is 1212.
  ASSERT_EQ(ParseBytes(file, VlpBuilder().Start().Platen(8500, 9700).ColorStart().End().bytes()).code, 0);
  EXPECT_EQ(file.fields().platenWidthInch, 14.0f);
  EXPECT_EQ(file.fields().platenHeightInch, 16.0f);
  EXPECT_EQ(file.previewWidth(), (8500 + 31) / 32 * 4 + 8);
  EXPECT_EQ(file.previewHeight(), 9700 / 8);
}

TEST_F(ParseTest, LoadFileResultsAndBackgroundColour) {
  // This differs from white and from the key colour, so each case shows which of the three
  // LoadFile left in the background.
  const std::uint32_t kUserColour = 0x123456;
  const Bytes keyColour = {0, 3, 0, 0, 1, 0x10, 0x20, 0x30, 9, 0, 0, 0};
  const struct {
    const char* name;
    Bytes job;
    int takeFileColor;
    int code;
    std::uint32_t background;
    const char* text;
  } kCases[] = {
      {"ColourOnlyBecomesWhite", VlpBuilder().EngineLikeHeader('B').WhiteStart().ColorStart().End().bytes(), 0, 0,
       kWhiteColorRef, ""},
      {"WhiteJobKeepsTheCallersColour", VlpBuilder().EngineLikeHeader('H').WhiteStart().End().bytes(), 1, 0,
       kUserColour, ""},
      {"WhiteJobTakesItsKeyColour",
       VlpBuilder().Start('H').WhiteSettings(keyColour).WhiteStart().End().bytes(), 1, 0, 0x302010, ""},
      {"KeyColourOnlyWhenAsked", VlpBuilder().Start('H').WhiteSettings(keyColour).WhiteStart().End().bytes(), 0, 0,
       kUserColour, ""},
      {"FailedColourOnlyBecomesWhite", VlpBuilder().Start('B').bytes(), 0, kVlpNoJobEnd, kWhiteColorRef,
       "nothing job end command"},
      // Without a layer start there is no preview, and nothing is wrong.
      {"CommandJobLoadsWithNothingToDraw", VlpBuilder().Start('D', 1).Record(22, {}).End().bytes(), 0, 0,
       kWhiteColorRef, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CVlpFile file(WriteJobFile(c.job));
    std::string text;
    // LoadFile may overwrite the background, so every case starts again from the caller's colour.
    std::uint32_t background = kUserColour;
    EXPECT_EQ(file.LoadFile(&text, 0, &background, 1, c.takeFileColor), c.code);
    EXPECT_EQ(background, c.background);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(ParseTest, FileAndMemoryReadAlike) {
  // Rows and texts that straddle the file reader's buffer boundaries.
  VlpBuilder b = std::move(VlpBuilder().EngineLikeHeader('H'));
  b.WhiteStart().Compress(0).LineFeed(378);
  for (int i = 0; i < 300; ++i) {
    // Row lengths cycle from 1060 down to 1054 bytes, so record starts keep shifting against any
    // fixed block size, and no row exceeds the preview width of 1060.
    b.Row(60, Bytes(1060 - static_cast<std::size_t>(i % 7), static_cast<std::uint8_t>(i)), false);
    // This is true for i = 0, 50, 100, 150, 200 and 250, which gives the six appended comments
    // counted at the end.
    if (i % 50 == 0) b.Text(6, std::string(999, 'x'));
  }
  b.End();
  CVlpFile inMemory("job.vlp");
  ASSERT_EQ(ParseBytes(inMemory, b.bytes()).code, 0);
  CVlpFile fromFile(WriteJobFile(b.bytes()));
  std::string text;
  std::uint32_t background = 0;
  ASSERT_EQ(fromFile.LoadFile(&text, 0, &background, 0, 0), 0) << text;
  // Without this check, two all-zero planes would compare equal and the test would prove nothing.
  EXPECT_GT(DensitySum(fromFile, kPlaneWhite), 0u);
  EXPECT_TRUE(std::equal(inMemory.whiteDensity().begin(), inMemory.whiteDensity().end(),
                         fromFile.whiteDensity().begin(), fromFile.whiteDensity().end()));
  EXPECT_EQ(fromFile.fields().jobComment.size(), 6u * 999u);
}

TEST_F(ParseTest, FileReaderTakesWhatTheFileGrewBy) {
  // The reader's block is the size the file had when the reader was made:
  // bytes written after that are read in further blocks of that size, a
  // read or view across their bounds included.
  for (const std::size_t first : {std::size_t{0}, std::size_t{10}, std::size_t{4096}}) {
    Bytes all(first + 9000);
    // Multiplying by 131 alone repeats every 256 bytes. Adding i / 256 changes the pattern from
    // one such stretch to the next, so a block read from the wrong place shows up.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 131 + i / 256);
    const std::string path = WriteJobFile(std::span(all.data(), first));
    platform::FileHandle file(path, platform::FileHandle::Mode::ReadExisting);
    ASSERT_TRUE(file.is_open());
    // The reader has to exist before the file is extended, because its block size is fixed at this
    // point.
    VlpReader reader(file);
    {
      platform::FileHandle more(path, platform::FileHandle::Mode::AppendOrCreate);
      ASSERT_EQ(more.Write(std::span(all).subspan(first)), all.size() - first);
      ASSERT_TRUE(more.Close());
    }
    Bytes got(all.size());
    std::vector<std::uint8_t> scratch;
    // Three bytes beyond the original size make the first read cross from the old content into the
    // appended part.
    const std::size_t head = first + 3;
    ASSERT_EQ(reader.Read(std::span(got.data(), head)), head) << first;
    const std::span<const std::uint8_t> view = reader.ReadView(5000, scratch);
    ASSERT_EQ(view.size(), 5000u) << first;
    // Copying the view out before the next read keeps the test independent of how long the view
    // stays valid.
    std::copy(view.begin(), view.end(), got.begin() + static_cast<std::ptrdiff_t>(head));
    const std::size_t rest = all.size() - head - 5000;
    ASSERT_EQ(reader.Read(std::span(got.data() + head + 5000, rest + 1)), rest) << first;
    EXPECT_EQ(got, all) << first;
    EXPECT_EQ(reader.ReadByte(), VlpReader::kEndOfData) << first;
  }
}

TEST_F(ParseTest, LoadFileOpenFailures) {
  std::string text;
  std::uint32_t background = 0;
  // An empty path has a code of its own, distinct from a path that cannot be opened.
  EXPECT_EQ(CVlpFile("").LoadFile(&text, 0, &background, 0, 0), kVlpEmptyPath);
  EXPECT_EQ(CVlpFile("C:\\Jobs\\missing.vlp").LoadFile(&text, 0, &background, 0, 0), kVlpOpenFailed);
  // Only a regular file is read: a folder is not an empty job, and a device
  // is never read (it may not end).
  ASSERT_TRUE(platform::CreateFolders("C:\\Jobs\\folder.vlp"));
  EXPECT_EQ(CVlpFile("C:\\Jobs\\folder.vlp").LoadFile(&text, 0, &background, 0, 0), kVlpOpenFailed);
  EXPECT_EQ(CVlpFile("/dev/zero").LoadFile(&text, 0, &background, 0, 0), kVlpOpenFailed);
  const std::string path = WriteJobFile(VlpBuilder().Start().ColorStart().End().bytes());
  platform::InjectFault(platform::Fault::FileOpen, "job.vlp");
  EXPECT_EQ(CVlpFile(path).LoadFile(&text, 0, &background, 0, 0), kVlpOpenFailed);
  platform::ClearFaults();
  // The same path loads once the fault is cleared, which shows that the failure came from the
  // injected fault and not from the file.
  EXPECT_EQ(CVlpFile(path).LoadFile(&text, 0, &background, 0, 0), 0);
  EXPECT_EQ(text, "");
  // An empty file and a file whose read fails at once are both empty.
  EXPECT_EQ(CVlpFile(WriteJobFile({}, "empty.vlp")).LoadFile(&text, 0, &background, 0, 0), kVlpEmptyFile);
  platform::InjectFault(platform::Fault::FileRead, "job.vlp");
  // The file on disk holds a valid job, so this code comes from the failed read alone.
  EXPECT_EQ(CVlpFile(path).LoadFile(&text, 0, &background, 0, 0), kVlpEmptyFile);
}

}  // namespace
}  // namespace viewer::testing
