// Files with one fault each, against the code and diagnostic text they give.
#include <gtest/gtest.h>

#include <functional>

#include "viewer/viewer_strings.h"
#include "viewer/vlp_codes.h"
#include "vlp_test_support.h"

namespace viewer::testing {
namespace {

// Line buffer of the 14 inch platen at 600 dpi: 8400 dots rounded up to 32,
// in bytes, plus 8.
constexpr std::size_t kLineBytes = 1060;

// A record head announcing `length` payload bytes, followed by only `given`.
Bytes Cut(std::uint8_t code, std::uint16_t length, Bytes given = {}) {
  // Puts the head in front of the given bytes, with the length big-endian and no padding. Cut(5,
  // 2, {0}) gives 40 05 00 02 00: two payload bytes announced, one present. It has to be the last
  // thing in a file, because bytes after it would fill the announced length and hide the cut.
  given.insert(given.begin(), {'@', code, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  return given;
}

// EngineLikeHeader returns a reference to the temporary builder. The move takes its bytes into the
// result before the temporary ends. The header has no job end, so a case must add End where it
// wants a complete file.
VlpBuilder Header() { return std::move(VlpBuilder().EngineLikeHeader('H')); }
// A white layer with multi-level white off, rows of the given compression.
VlpBuilder WhiteLayer(std::uint8_t compression) {
  // The compress record comes after the layer start and before any row, so it decides how the rows
  // a case adds are read: 0 is used here for raw rows and 5 for run-length coded ones.
  return std::move(Header().WhiteStart(false).Compress(compression));
}
// The parentheses matter: braces would make a two-byte vector holding n and v.
Bytes Fill(std::size_t n, std::uint8_t v) { return Bytes(n, v); }

// One row of the table: how to build the file, and the exact code and text expected from it. The
// bytes come from a function, so a file is built only when its case runs.
struct FaultCase {
  const char* name;
  std::function<Bytes()> file;
  // Code and text are both needed to tell faults apart. An empty file and one of zeros share a
  // text but give -97 and -96, while line feed and ColorPosAdjust faults share -46 and -47 and
  // differ in text.
  int code;
  std::string text;
};

// Each file is sound up to its fault, since the parser reports the first one it meets. A new case
// should therefore start from Header or WhiteLayer unless the fault lies in the job start itself.
std::vector<FaultCase> Cases() {
  // Adds bare bytes after a complete header, for a fault that is not a record.
  const auto E = [](std::initializer_list<std::uint8_t> tail) {
    return Header().Raw(tail).bytes();
  };
  // Makes a case for a faulty raster row inside an open white layer. The expected code shows the
  // plane as well: a raw overflow is -79 for code 16 (C) and -79 - 3000 = -3079 for code 14 (K).
  // White rows, code 60, are reported as C.
  const auto rows = [](std::uint8_t compression, std::function<void(VlpBuilder&)> add) {
    // Captures by value, because the function runs long after the arguments of `rows` are gone.
    // Each call starts a new layer, so calling it again gives the same bytes.
    return [=] {
      VlpBuilder b = WhiteLayer(compression);
      // The rows sit right at the limit. With a CR scan of 8 and 4, a row of 1060 - 11 = 1049
      // bytes would fit by itself, but the offsets bring it to 1061, one more than the line holds.
      add(b);
      // No job end is added, as the parser is expected to stop inside the row. A literal that
      // outruns its record is tested with another record behind it: control 9 announces ten bytes,
      // the record holds two, and the bytes of the next record must not be taken for the rest.
      return b.bytes();
    };
  };
  // A wrong length and a cut are separate faults of the same record. For the resolution, Record(1,
  // {2, 2, 0}) is whole but announces three bytes and gives -32; Cut(1, 2, {2}) announces the
  // right two but ends after one and gives -33. Records with a wrong length or value are mostly
  // followed by End, so that the fault is the only thing wrong with the file.
  return {
      {"EmptyFile", [] { return Bytes{}; }, -97, "nothing job end command"},
      {"ZerosOnly", [] { return Bytes(64, 0); }, -96, "nothing job end command"},
      {"NoJobEnd", [] { return Header().bytes(); }, -96, "nothing job end command"},
      {"IllegalFirstByte", [] { return Bytes{0, 0, 0x41}; }, -21, "illegal command 41"},
      {"IllegalByteAfterStart", [=] { return E({0xFF}); }, -21, "illegal command FF"},
      {"EscapeCut", [] { return Bytes{0x1B, '|', '1'}; }, -22, "incomplete escape command"},
      {"EscapeNot10", [] { return Bytes{0x1B, '|', '2', '0', '@'}; }, -23, "illegal escape command"},
      {"EscapeUnknownJobCommand", [] { return Bytes{0x1B, '|', '1', '0', '#'}; }, -24, "illegal job command"},
      {"StartCut", [] { return Bytes{0x1B, '|', '1', '0', '@', 2, 'H'}; }, -25, "incomplete start command"},
      {"StartType4", [] { return VlpBuilder().Start('H', 4).bytes(); }, -26, "illegal start command"},
      {"StartLetterCWithType2", [] { return VlpBuilder().Start('C', 2).bytes(); }, -27, "undefine start command"},
      {"StartLetterEWithType1", [] { return VlpBuilder().Start('E', 1).bytes(); }, -27, "undefine start command"},
      {"DoubleStart", [] { return VlpBuilder().Start().Start().End().bytes(); }, -28, "double start command"},
      {"DoubleStartWithoutTime", [] { return VlpBuilder().Start().Raw({0x1B, '|', '1', '0', '@', 2, 'H', 0, 1}).bytes(); },
       -60, "illegal start command"},
      {"StartTimeCut", [] { return Bytes{0x1B, '|', '1', '0', '@', 3, 'i', 0, 1, 2}; }, -60, "illegal start command"},
      {"EndBeforeStart", [] { return VlpBuilder().Zeros(8).End().Start().bytes(); }, -29,
       "end command without start command"},
      {"RecordBeforeStart", [] { return VlpBuilder().Resolution(2, 2).Start().End().bytes(); }, -30,
       "atmark command without start command"},
      {"RecordHeadCut", [] { return VlpBuilder().Start().Raw({'@', 1, 0}).bytes(); }, -31, "incomplete atmark command"},
      {"ResolutionLength3", [] { return Header().Record(1, {2, 2, 0}).End().bytes(); }, -32,
       "illegal resolution command"},
      {"ResolutionCut", [] { return Header().Raw(Cut(1, 2, {2})).bytes(); }, -33, "incomplete resolution command"},
      {"ResolutionX5", [] { return Header().Resolution(5, 1).End().bytes(); }, -34, "undefine resolution x command"},
      {"ResolutionY4", [] { return Header().Resolution(5, 4).End().bytes(); }, -35, "undefine resolution y command"},
      {"MediaColorCut", [] { return Header().Raw(Cut(3, 5, {'r', 'e'})).bytes(); }, -36,
       "incomplete media color command"},
      {"PlatenLength8", [] { return Header().Record(4, {1, 0, 0, 0, 0, 0, 0, 0}).End().bytes(); }, -37,
       "illegal platen command"},
      {"PlatenCut", [] { return Header().Raw(Cut(4, 9, {0xFF, 0x20})).bytes(); }, -38, "incomplete platen command"},
      {"PlatenSelector3", [] { return Header().Record(4, {3, 0, 0, 0, 0, 0, 0, 0, 0}).End().bytes(); }, -39,
       "undefine platen command"},
      {"PrintCountLength1", [] { return Header().Record(5, {1}).End().bytes(); }, -40, "illegal print count command"},
      {"PrintCountCut", [] { return Header().Raw(Cut(5, 2, {0})).bytes(); }, -41, "incomplete print count command"},
      {"JobCommentCut", [] { return Header().Raw(Cut(6, 4, {'a'})).bytes(); }, -42, "incomplete job comment"},
      {"HeadMoveModeLength2", [] { return Header().Record(8, {0, 0}).End().bytes(); }, -43,
       "illegal head move mode command"},
      {"HeadMoveModeCut", [] { return Header().Raw(Cut(8, 1)).bytes(); }, -44, "incomplete head move mode command"},
      {"HeadMoveMode2", [] { return Header().HeadMoveMode(2).End().bytes(); }, -45, "undefine head move mode command"},
      {"LineFeedLength1", [] { return Header().Record(9, {1}).End().bytes(); }, -46, "illegal LF command"},
      {"LineFeedCut", [] { return Header().Raw(Cut(9, 2, {1})).bytes(); }, -47, "incomplete LF command"},
      {"TooManyLineFeeds",
       [] {
         // Head-move mode 1 replaces the 0 that Header wrote last.
         VlpBuilder b = Header().HeadMoveMode(1).WhiteStart();
         // The limit must be hit within 200 line feeds, each after a zero raster; the CR scan case
         // below sends 201 scans with nothing between them.
         for (int i = 0; i < 200; ++i) b.ZeroRaster().LineFeed(1);
         // With a proper end in place, a parser that let all the line feeds through would not
         // report a missing job end instead.
         return b.End().bytes();
       },
       -48, "too many LF command"},
      {"CompressLength2", [] { return Header().Record(11, {5, 0}).End().bytes(); }, -49, "illegal compress command"},
      {"CompressCut", [] { return Header().Raw(Cut(11, 1)).bytes(); }, -50, "incomplete compress command"},
      {"CompressZlib", [] { return Header().Compress(6).End().bytes(); }, -51, "undefined compress command"},
      {"CRScanLength3", [] { return Header().Record(12, {0, 0, 0}).End().bytes(); }, -52, "illegal CR scan command"},
      {"CRScanCut", [] { return Header().Raw(Cut(12, 4, {0, 0})).bytes(); }, -53, "incomplete CR scan command"},
      {"TooManyCRScans",
       [] {
         VlpBuilder b = Header().HeadMoveMode(1).WhiteStart();
         // Zero trim and offset leave the number of scans as the only thing out of range.
         for (int i = 0; i < 201; ++i) b.CRScan(0, 0);
         return b.End().bytes();
       },
       -54, "too many CR scan command"},
      {"ZeroRasterLength1", [] { return Header().WhiteStart().Record(13, {0}).End().bytes(); }, -55,
       "illegal zero raster command"},
      {"ColorDotCountLength15", [] { return Header().Record(19, std::span<const std::uint8_t>(Fill(15, 0))).End().bytes(); },
       -86, "illegal dot count command"},
      {"ColorDotCountCut", [] { return Header().Raw(Cut(19, 16, Fill(9, 0))).bytes(); }, -87,
       "incomplete dot count command"},
      {"JobNameCut", [] { return Header().Raw(Cut(34, 64, {'d', 'o', 'c'})).bytes(); }, -88, "incomplete job name"},
      {"ColorStartLength3", [] { return Header().Record(39, {0, 0, 0}).End().bytes(); }, -89,
       "illegal graphics start command"},
      {"DriverSettingsLength11", [] { return Header().Record(45, std::span<const std::uint8_t>(Fill(11, 0))).End().bytes(); },
       -92, "illegal driver settings command"},
      {"DriverSettingsCut", [] { return Header().Raw(Cut(45, 12, Fill(11, 0))).bytes(); }, -93,
       "incomplete driver settings command"},
      {"PlatenNameCut", [] { return Header().Raw(Cut(52, 10, {'x'})).bytes(); }, -94, "incomplete platen name"},
      {"UnknownCodeCut", [] { return Header().Raw(Cut(200, 10, {1, 2, 3})).bytes(); }, -95,
       "incomplete undefine command"},
      {"WhiteEndCut", [] { return Header().WhiteStart().Raw(Cut(59, 16, {0})).bytes(); }, -95,
       "incomplete undefine command"},
      {"PrintModeLength5", [] { return Header().Record(51, {0, 0, 0, 0, 0}).End().bytes(); }, -100,
       "illegal driver settings command"},
      {"PrintModeCut", [] { return Header().Raw(Cut(51, 4, {2})).bytes(); }, -101,
       "incomplete driver settings command"},
      {"WhiteStartLength5", [] { return Header().Record(58, {1, 0, 0, 0, 0}).End().bytes(); }, -63,
       "illegal graphics start command"},
      {"WhiteStartCut", [] { return Header().Raw(Cut(58, 4, {1})).bytes(); }, -64, "incomplete dot count command"},
      {"WhiteDotCountLength8", [] { return Header().Record(61, std::span<const std::uint8_t>(Fill(8, 0))).End().bytes(); },
       -65, "illegal dot count command"},
      {"WhiteDotCountCut", [] { return Header().Raw(Cut(61, 16, Fill(15, 0))).bytes(); }, -66,
       "incomplete dot count command"},
      {"WhiteSettingsLength11", [] { return Header().Record(62, std::span<const std::uint8_t>(Fill(11, 0))).End().bytes(); },
       -98, "illegal driver settings command"},
      {"WhiteSettingsCut", [] { return Header().Raw(Cut(62, 12, Fill(3, 0))).bytes(); }, -99,
       "incomplete driver settings command"},
      {"ColorPosAdjustLength2", [] { return Header().Record(67, {0, 64}).End().bytes(); }, -46,
       "illegal ColorPosAdjust command"},
      {"ColorPosAdjustCut", [] { return Header().Raw(Cut(67, 4, {0})).bytes(); }, -47,
       "incomplete ColorPosAdjust command"},
      // Raster rows: the code moves 1000 per plane step (M, Y, K), the text
      // names the plane.
      {"RawRowLongerThanLine", rows(0, [](VlpBuilder& b) { b.Row(14, Fill(kLineBytes + 1, 0xFF), false); }), -3079,
       "overflow raw raster. K"},
      {"RawRowOverflowsWithItsOffsets",
       rows(0, [](VlpBuilder& b) { b.HeadMoveMode(1).CRScan(8, 4).Row(16, Fill(kLineBytes - 11, 1), false); }), -79,
       "overflow raw raster. C"},
      {"RawRowEmpty", rows(0, [](VlpBuilder& b) { b.Row(16, {}, false); }), -80, "incomplete raw raster. C"},
      {"RawRowCut", rows(0, [](VlpBuilder& b) { b.Raw(Cut(15, 10, {1, 2})); }), -2080, "incomplete raw raster. Y"},
      {"RunLengthRowCutBeforeControl", rows(5, [](VlpBuilder& b) { b.Raw(Cut(17, 2)); }), -1081,
       "incomplete compress raster. M"},
      {"RunLengthRepeatCutBeforeValue", rows(5, [](VlpBuilder& b) { b.Raw(Cut(14, 4, {0xFE})); }), -3082,
       "incomplete compress repeat raster. K"},
      {"RunLengthRepeatOverflow",
       rows(5,
            [](VlpBuilder& b) {
              // This tests the decoded length, as the record itself has only 18 bytes. Control
              // 0x80 is -128, which stands for 129 repeats: eight of them make 1032 bytes and
              // still fit, the ninth would reach 1161.
              Bytes coded;
              for (int i = 0; i < 9; ++i) coded.insert(coded.end(), {0x80, 0xAA});  // 9 x 129 > 1060
              // The bytes are coded already, so they go in through Record; Row with run-length
              // coding would encode them a second time.
              b.Record(16, coded);
            }),
       -83, "overflow compress repeat raster. C"},
      {"RunLengthLiteralOverflow",
       rows(5,
            [](VlpBuilder& b) {
              Bytes coded;
              for (int i = 0; i < 9; ++i) {
                // Control 127 announces 128 literal bytes. Eight blocks make 1024 bytes and fit in
                // the line, the ninth would reach 1152.
                coded.push_back(127);
                coded.insert(coded.end(), 128, 0x11);  // 9 x 128 > 1060
              }
              // Code 15 is the Y plane, so the expected code is -84 - 2000 = -2084.
              b.Record(15, coded);
            }),
       -2084, "overflow compress raw raster. Y"},
      {"RunLengthLiteralLongerThanItsRecord",
       rows(5, [](VlpBuilder& b) { b.Record(60, {9, 1, 2}).Record(60, {1, 1, 1}); }), -85,
       "incomplete compress raw raster. C"},
      {"RunLengthLiteralCut", rows(5, [](VlpBuilder& b) { b.Raw(Cut(14, 10, {9, 1, 2})); }), -3085,
       "incomplete compress raw raster. K"},
      {"RowOutOfOrderInMultiLevelWhite",
       [] { return Header().WhiteStart(true).Row(16, Fill(4, 1), true).End().bytes(); }, -78,
       "illegal order raster. C"},
      {"RowBeforeAnyLayerStart", [] { return Header().Row(14, Fill(4, 1), true).End().bytes(); }, -3078,
       "illegal order raster. K"},
      {"WhiteRowWithoutWhiteBuffer",
       [] { return VlpBuilder().EngineLikeHeader('B').ColorStart().Row(60, Fill(4, 1), true).End().bytes(); }, -78,
       "illegal order raster. C"},
      {"PlatenUnderOneInch", [] { return Header().Platen(599, 9600).WhiteStart().End().bytes(); }, -102,
       "illegal platen size"},
      {"PlatenOfHundredsOfMegabytes", [] { return Header().Platen(65535, 65535).WhiteStart().End().bytes(); }, -102,
       "illegal platen size"},
  };
}

// Adds nothing to VlpTest; it gives these tests a suite name of their own.
class FaultTableTest : public VlpTest {};

TEST_F(FaultTableTest, EachFaultGivesItsCodeAndText) {
  // All cases run in one test, so the checks are EXPECTs: a case that fails does not keep the
  // later ones from running.
  for (const FaultCase& c : Cases()) {
    // Puts the case name into each failure message, which would otherwise show only the loop's
    // line.
    SCOPED_TRACE(c.name);
    // A new object for each case, so that nothing parsed from one file can affect the next.
    CVlpFile file("job.vlp");
    const Bytes bytes = c.file();
    const ParseResult r = ParseBytes(file, bytes);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.text, c.text);
    // The user sees far less than the diagnostic text: an empty file has a message of its own, and
    // the other faults in the table share the data error.
    EXPECT_EQ(GetErrorMessageId(r.code), c.code == kVlpEmptyFile ? kStrVlpFileEmpty : kStrVlpDataError);
  }
}

TEST_F(FaultTableTest, MessagesByCode) {
  // Ids are written as numbers, so a renumbered string constant fails here. Codes that are not
  // negative, 0 and 5, have no message and give id 0. The code -3079 shows that the plane's offset
  // does not change the message.
  const struct {
    int code;
    int id;
    // Only the beginning of the message, so the rest of its wording can change without breaking
    // the test.
    const char* start;
  } kMessages[] = {
      {0, 0, ""},
      {5, 0, ""},
      {kVlpOpenFailed, 528, "Open File Error.\nRestart PC"},
      {kVlpEmptyPath, 529, "Internal Error.\n"},
      {kVlpEmptyFile, 533, "Vlp File is empty."},
      {kVlpNoJobEnd, 532, "Vlp Data Error"},
      {-3079, 532, "Vlp Data Error"},
      {kVlpAllocDensity, 532, "Vlp Data Error"},
  };
  for (const auto& m : kMessages) {
    EXPECT_EQ(GetErrorMessageId(m.code), m.id) << m.code;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check; a text that starts differently gives npos and not 0.
    EXPECT_EQ(LangString(m.id).rfind(m.start, 0), 0u) << m.code;
  }
}

}  // namespace
}  // namespace viewer::testing
