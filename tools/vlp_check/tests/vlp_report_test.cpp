// The checker's report: fixed keys, one line each, escaped texts.
#include "vlp_report.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "vlp_test_support.h"

namespace vlp_check {
namespace {

using viewer::testing::VlpBuilder;

// Reads the report back into a map, so that a test finds a key wherever it stands. It checks the
// format on the way, failing on a line without a separator and on a repeated key.
std::map<std::string, std::string> Lines(const std::string& report) {
  std::map<std::string, std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    // The first separator ends the key, so a value may contain ": " itself. An empty value is
    // still found, because the space after the colon is written regardless.
    const std::size_t colon = line.find(": ");
    EXPECT_NE(colon, std::string::npos) << line;
    EXPECT_TRUE(lines.emplace(line.substr(0, colon), line.substr(colon + 2)).second) << line;
  }
  return lines;
}

class ReportTest : public viewer::testing::VlpTest {};

TEST_F(ReportTest, AcceptedJobReportsSettingsTotalsAndDensities) {
  VlpBuilder b;
  b.EngineLikeHeader('H').Text(6, "two\nlines\\").WhiteStart().Compress(0).LineFeed(378);
  b.Row(60, viewer::testing::Bytes{0xFF, 0x01}, false).ColorStart().Compress(0).LineFeed(378);
  b.Row(14, viewer::testing::Bytes{0x03}, false).Row(15, viewer::testing::Bytes{0x07}, false);
  b.Row(16, viewer::testing::Bytes{0x0F}, false).Row(17, viewer::testing::Bytes{0x1F}, false);
  // Four white counts of 9 give the stored total 36, and 2 + 3 + 4 + 5 give the colour total 14.
  b.DotCounts(61, 9, 9, 9, 9).DotCounts(19, 2, 3, 4, 5).End();
  viewer::CVlpFile file(viewer::testing::WriteJobFile(b.bytes()));
  std::string detail;
  std::uint32_t background = 0;
  const int code = file.LoadFile(&detail, 0, &background, 0, 0);
  // With null totals the report skips the comparison with the rows, so this test covers only what
  // the loaded file supplies.
  const auto lines = Lines(FormatReport(file, code, detail, nullptr));
  EXPECT_EQ(lines.at("result"), "0");
  EXPECT_EQ(lines.at("message_id"), "0");
  EXPECT_EQ(lines.at("message"), "");
  EXPECT_EQ(lines.at("ink_set"), "Color+White");
  // The stored comment has a real line break and one backslash at its end. The break comes out as
  // a backslash and an n, and the backslash is doubled, so the two stay distinguishable.
  EXPECT_EQ(lines.at("job_comment"), "two\\nlines\\\\");
  EXPECT_EQ(lines.at("date"), "11/14/2023 22:13");
  EXPECT_EQ(lines.at("transparent_color"), "off");
  EXPECT_EQ(lines.at("color_dot_total"), "14");
  EXPECT_EQ(lines.at("white_dot_total"), "36");
  EXPECT_EQ(lines.at("density_white"), "9");
  // Each colour has a different count, so a report that swapped two planes would fail here.
  EXPECT_EQ(lines.at("density_k"), "2");
  EXPECT_EQ(lines.at("density_y"), "3");
  EXPECT_EQ(lines.at("density_c"), "4");
  EXPECT_EQ(lines.at("density_m"), "5");
}

TEST_F(ReportTest, RefusedJobReportsCodeMessageAndDetail) {
  // A single unknown command byte is enough to have the job refused.
  viewer::CVlpFile file(viewer::testing::WriteJobFile(VlpBuilder().Raw({0x41}).bytes()));
  std::string detail;
  std::uint32_t background = 0;
  const int code = file.LoadFile(&detail, 0, &background, 0, 0);
  const auto lines = Lines(FormatReport(file, code, detail, nullptr));
  EXPECT_EQ(lines.at("result"), "-21");
  EXPECT_EQ(lines.at("message_id"), "532");
  EXPECT_EQ(lines.at("message"), "not valid print data");
  EXPECT_EQ(lines.at("detail"), "illegal command 41");
}

}  // namespace
}  // namespace vlp_check
