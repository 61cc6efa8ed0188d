// Test support for the viewer's dialogs.
#include "viewer_ui_fixture.h"

#include "platform/files/files.h"
#include "platform/modules/string_tables.h"
#include "viewer/viewer_strings.h"

namespace viewer::testing {

// Builds small print jobs in memory from a JobSpec, writes them to files under C:\Jobs, and puts
// the viewer's shared language setting in a known state around each test. WriteJob calls MakeJob
// for the bytes and returns the path for a test to open. The constructor selects the string tables
// and English, and the destructor sets English again because a test may have changed the language.
Bytes MakeJob(const JobSpec& spec) {
  const bool oldLayout = spec.letter == 'A';
  const bool white = spec.letter == 'H' || spec.letter == 'F';
  VlpBuilder b;
  b.Zeros(1200).Start(spec.letter, oldLayout ? 0 : 2).Resolution(2, 2);
  if (!oldLayout) b.Record(51, {0, 0, 0, 0});
  b.DriverSettings(std::span<const std::uint8_t>(
      Bytes{0x00, 0xF1, 0x53, 0x65, 20, 0, std::uint8_t(spec.doublePrint ? 1 : 0), 0, 0, 20, 1, 0}));
  if (white) b.WhiteSettings(std::span<const std::uint8_t>(Bytes{0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}));
  b.Platen(8400, 9600).Text(52, "Standard 14x16");
  // The count is big-endian: 258 copies become the bytes 1 and 2.
  b.Record(5, {std::uint8_t(spec.copies >> 8), std::uint8_t(spec.copies & 0xFF)});
  b.Text(34, spec.name).Text(6, spec.comment);
  if (!spec.media.empty()) b.Text(3, spec.media);
  b.HeadMoveMode(0);
  const Bytes band(200, 0xFF);
  if (white) {
    b.WhiteStart().Compress(0).LineFeed(400);
    for (int i = 0; i < 40; ++i) b.Row(60, band, false);
    if (spec.highlight) {
      b.HighlightStart().Compress(0).LineFeed(400);
      for (int i = 0; i < 80; ++i) b.Row(60, band, false);
    }
    b.WhiteEnd();
  }
  b.ColorStart().Compress(0).LineFeed(400);
  for (int i = 0; i < 40; ++i)
    b.Row(14, Bytes{0}, false).Row(15, Bytes{0}, false).Row(16, band, false).Row(17, Bytes(100, 0xFF), false);
  b.ColorEnd();
  if (white) b.DotCounts(61, spec.whiteDots, 0, 0, 0);
  // The totals come from the spec and not from the rows: the 40 rows of code 16 hold 64,000 set
  // bits, yet this record says 0 unless the test sets colorDots.
  b.DotCounts(19, spec.colorDots, 0, 0, 0);
  return b.End(white ? 7 : 1).bytes();
}

std::string WriteJob(const JobSpec& spec, const std::string& name) {
  const std::string path = "C:\\Jobs\\" + name;
  platform::CreateFolders("C:\\Jobs");
  platform::WriteWholeFile(path, MakeJob(spec));
  return path;
}

ViewerUiTest::ViewerUiTest() {
  UseStringTablesBesideProgram();
  SetLanguageId(platform::kLanguageEnglish);
}

ViewerUiTest::~ViewerUiTest() {
  SetLanguageId(platform::kLanguageEnglish);
}

}  // namespace viewer::testing
