// The platen table "K315.vlpi": accepted and refused files, and the entry a
// job takes.
#include "driver_common/platen_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/base/faults.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace driver {
namespace {

// Writes platen tables into the fixture's folder and lets SelectPlatenEntry copy one entry into a
// job block. The block starts with marker values, so each check sees both the returned code and
// whether the platen fields were touched. The last test calls the two parsing steps directly:
// ReadPlatenCount finds the count and moves the position behind its line, and SplitPlatenFields
// cuts the entry lines from there.
class PlatenTableTest : public platform::testing::PlatformTest {
 protected:
  PlatenTableTest() { platform::OverrideModuleFolder("K315Uni.dll", root().string()); }
  ~PlatenTableTest() override { platform::ClearModuleOverrides(); }

  void WriteTable(const std::string& text) {
    // Binary mode keeps line ends as given, which the CR LF row and the byte count of 27 rely on.
    // Opening the file again replaces the former table.
    std::ofstream(root() / "K315.vlpi", std::ios::binary) << text;
  }
};

// A job block whose platen fields show whether they were changed.
ImgProcessJob MarkedJob() {
  ImgProcessJob job{};
  std::strcpy(job.platenName, "before");
  // No entry in the tables has -7 or the name "before", so these values survive only if nothing
  // was written.
  job.platenWidth = job.platenHeight = job.platenOffsetX = job.platenOffsetY = -7;
  return job;
}

struct Platen {
  std::string name;
  std::int32_t width, height, offsetX, offsetY;
};

TEST_F(PlatenTableTest, AcceptedAndRefusedFiles) {
  const std::string first = "PX-315 platen table\n";
  const std::string two = "200,Standard 14x16,1400,1600,0,0\n201,Youth 10x12,1000,1200,200,200\n";
  // The longest name accepted and the shortest refused: 31 bytes fit, 32 make the table unusable.
  const std::string name31(31, 'N'), name32(32, 'N');
  const Platen standard{"Standard 14x16", 1400, 1600, 0, 0}, youth{"Youth 10x12", 1000, 1200, 200, 200};
  const Platen before{"before", -7, -7, -7, -7};
  struct Case {
    const char* name;
    std::string file;
    std::int32_t platenId;
    // An unknown identifier is no error: it gives 0 and leaves the job as it was. -5 means the
    // table itself cannot be used. All counted lines must be well formed, even when the wanted one
    // is: 201 is refused for a fault in the line before it.
    std::int32_t code;
    // Numbers are decimal and end at the first character that does not fit: "16x" gives 16, "0018"
    // gives 18, "12 34" gives 12 and an empty field 0.
    Platen platen;
  } cases[] = {
      {"two entries", first + "Num:2\n" + two, 201, 0, youth},
      {"the first entry", first + "Num:2\n" + two, 200, 0, standard},
      {"an identifier found nowhere", first + "Num:2\n" + two, 299, 0, before},
      {"lines ended by CR LF", "x\r\nNum:2\r\n200,Standard 14x16,1400,1600,0,0\r\n201,Youth 10x12,1000,1200,200,200\r\n",
       201, 0, youth},
      {"a blank after Num:", first + "Num: 2\n" + two, 201, 0, youth},
      {"white space before the count and blank lines between entries",
       first + "\n \t\nNum:2\n\n  \n200,Standard 14x16,1400,1600,0,0\n\n\n201,Youth 10x12,1000,1200,200,200\n", 201, 0,
       youth},
      {"a count of 1 with two lines: the second ignored", first + "Num:1\n" + two, 201, 0, before},
      {"a line behind the entries is ignored", first + "Num:2\n" + two + "garbage without commas", 201, 0, youth},
      {"the same identifier twice: the first", first + "Num:2\n200,First,1,2,3,4\n200,Second,5,6,7,8\n", 200, 0,
       {"First", 1, 2, 3, 4}},
      {"a name with blanks around it keeps them", first + "Num:1\n210,  Wide  ,1600,1800,-50,+25\n", 210, 0,
       {"  Wide  ", 1600, 1800, -50, 25}},
      {"numbers stop at the first other character", first + "Num:1\n210,N,16x,0018,12 34,\n", 210, 0,
       {"N", 16, 18, 12, 0}},
      {"a name of 31 bytes", first + "Num:1\n210," + name31 + ",1,2,3,4\n", 210, 0, {name31, 1, 2, 3, 4}},
      {"a name of 32 bytes", first + "Num:1\n210," + name32 + ",1,2,3,4\n", 210, -5, before},
      {"a count of 0", first + "Num:0\n" + two, 200, -5, before},
      {"a count of 1000", first + "Num:1000\n" + two, 200, -5, before},
      {"a negative count", first + "Num:-2\n" + two, 200, -5, before},
      {"no count line", first + two, 200, -5, before},
      {"the first line is the only line", "Num:2", 200, -5, before},
      {"a count line without a line feed", first + "Num:2", 200, -5, before},
      {"Num: not at the line start", first + " xNum:2\n" + two, 200, -5, before},
      {"a count of 3 with two lines", first + "Num:3\n" + two, 200, -5, before},
      {"four commas", first + "Num:1\n200,Standard,1400,1600,0\n", 200, -5, before},
      {"six commas", first + "Num:1\n200,Standard,1400,1600,0,0,9\n", 200, -5, before},
      {"six commas on a line before the last", first + "Num:2\n200,A,1,2,3,4,5\n201,B,1,2,3,4\n", 201, -5, before},
      {"the last line without its line feed", first + "Num:1\n200,Standard,1400,1600,0,0", 200, -5, before},
      {"an empty file", "", 200, -5, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each call has to read the file afresh, since every row replaces it under the same name.
    WriteTable(c.file);
    ImgProcessJob job = MarkedJob();
    EXPECT_EQ(SelectPlatenEntry(job, c.platenId), c.code);
    EXPECT_EQ(std::string(job.platenName), c.platen.name);
    EXPECT_EQ(job.platenWidth, c.platen.width);
    EXPECT_EQ(job.platenHeight, c.platen.height);
    EXPECT_EQ(job.platenOffsetX, c.platen.offsetX);
    EXPECT_EQ(job.platenOffsetY, c.platen.offsetY);
  }
}

TEST_F(PlatenTableTest, MissingOrUnreadableFile) {
  ImgProcessJob job = MarkedJob();
  EXPECT_EQ(SelectPlatenEntry(job, 200), -5) << "no file";
  WriteTable("t\nNum:1\n200,S,1,2,3,4\n");
  platform::InjectFault(platform::Fault::FileRead, "K315.vlpi");
  EXPECT_EQ(SelectPlatenEntry(job, 200), -5) << "unreadable";
  // The fault must go before the next check, or its -5 could still come from the failed read; the
  // file itself is valid from here on.
  platform::ClearFaults();
  platform::OverrideModuleFolder("K315Uni.dll", "");
  EXPECT_EQ(SelectPlatenEntry(job, 200), -5) << "the module is not loaded";
  EXPECT_STREQ(job.platenName, "before");
}

TEST_F(PlatenTableTest, ReadsTheTableBesideTheNamedModule) {
  WriteTable("t\nNum:1\n200,Beside,1,2,3,4\n");
  // Nothing is written to this second folder, so -5 for K315Ui.dll shows that the module name
  // decides where the table is sought.
  platform::OverrideModuleFolder("K315Ui.dll", (root() / "elsewhere").string());
  ImgProcessJob job = MarkedJob();
  EXPECT_EQ(SelectPlatenEntry(job, 200, "K315Ui.dll"), -5);
  EXPECT_EQ(SelectPlatenEntry(job, 200, "K315Uni.dll"), 0);
  EXPECT_STREQ(job.platenName, "Beside");
  const auto bytes = ReadPlatenTable("K315Uni.dll");
  ASSERT_TRUE(bytes.has_value());
  // 2 bytes for the first line, 6 for the count line and 19 for the entry, line feeds included.
  EXPECT_EQ(bytes->size(), 27u);
}

TEST(PlatenTableParseTest, CountLineAndPosition) {
  const std::string text = "first line\n\r\n Num: 12 \nrest";
  std::size_t position = 0;
  EXPECT_EQ(ReadPlatenCount(position, text), 12);
  // The blank line and the spaces around "Num: 12" are passed over. The position ends at 11 + 2 +
  // 10 = 23, just behind the count line's feed, where the entries would begin.
  EXPECT_EQ(text.substr(position), "rest");
  // The fields are views, not copies, so the text must outlive them.
  std::vector<std::string_view> fields;
  // Two lines are asked for, but the second has neither all its commas nor a line feed.
  EXPECT_FALSE(SplitPlatenFields("1,2,3,4,5,6\n1,2", 0, 2, fields)) << "the text ends first";
  EXPECT_TRUE(SplitPlatenFields("1,2,3,4,5,6\n", 0, 1, fields));
  EXPECT_EQ(fields.size(), 6u);
  // The last field ends before the line feed.
  EXPECT_EQ(fields[5], "6");
}

}  // namespace
}  // namespace driver
