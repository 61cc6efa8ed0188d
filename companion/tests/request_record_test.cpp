// Request records as the companion reads them: one record's worth of a
// file that holds at least the kind, texts that end at the record's end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "companion/request_record.h"

namespace companion {
namespace {

std::vector<std::uint8_t> Bytes(std::int32_t kind, const std::string& text, std::size_t size = 2024) {
  std::vector<std::uint8_t> bytes(size, 0);
  if (size > 0) std::memcpy(bytes.data(), &kind, std::min<std::size_t>(4, size));
  if (size > 4) std::memcpy(bytes.data() + 4, text.data(), std::min(text.size(), size - 4));
  return bytes;
}

TEST(RequestRecord, AFileIsReadForOneRecordWhenItHoldsTheKind) {
  const struct {
    std::size_t size;
    bool read;
    const char* message;  // the kind-1 text read
  } cases[] = {
      {0, false, ""},
      {3, false, ""},                      // the kind cut short
      {4, true, ""},                       // the kind alone, zeros behind
      {20, true, "Spooler Error(-4"},      // 16 text bytes
      {30, true, "Spooler Error(-401)"},   // zeros behind
      {2024, true, "Spooler Error(-401)"},
      {2025, true, "Spooler Error(-401)"},  // the first 2024 bytes
      {1 << 20, true, "Spooler Error(-401)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<std::uint8_t> bytes = Bytes(1, "Spooler Error(-401)", std::min<std::size_t>(c.size, 2024));
    bytes.resize(c.size, 0xEE);  // what lies behind the record is no text of it
    const auto record = RecordFromBytes(bytes);
    ASSERT_EQ(record.has_value(), c.read);
    if (!c.read) continue;
    EXPECT_EQ(record->kind, 1);
    EXPECT_EQ(MessageText(*record), c.message);
  }
}

TEST(RequestRecord, AMessageWithoutTerminatorEndsAtTheRecordsEnd) {
  const auto record = RecordFromBytes(Bytes(1, std::string(2100, 'm')));
  ASSERT_TRUE(record);
  EXPECT_EQ(MessageText(*record), std::string(2020, 'm'));
}

TEST(RequestRecord, TheSevenTextsOfAHandOver) {
  std::string text;
  for (const char* t : {"C:\\h\\job.vlp", "Shirt.png", "no viewer", "copy failed", "delete failed", "dialog failed",
                        "8.3 names"})
    text += std::string(t) + '\0';
  const HandOverTexts all = SplitHandOverTexts(*RecordFromBytes(Bytes(2, text)));
  EXPECT_EQ(all.spoolFilePath, "C:\\h\\job.vlp");
  EXPECT_EQ(all.documentName, "Shirt.png");
  EXPECT_EQ(all.textViewerMissing, "no viewer");
  EXPECT_EQ(all.textCopyFailed, "copy failed");
  EXPECT_EQ(all.textDeleteFailed, "delete failed");
  EXPECT_EQ(all.textSaveDialogFailed, "dialog failed");
  EXPECT_EQ(all.textFileNameWarning, "8.3 names");

  // Texts missing from the record are empty; one without a terminator ends
  // with the record, and nothing behind it is read.
  const HandOverTexts two = SplitHandOverTexts(*RecordFromBytes(Bytes(2, std::string("a\0b", 3))));
  EXPECT_EQ(two.spoolFilePath, "a");
  EXPECT_EQ(two.documentName, "b");
  EXPECT_EQ(two.textFileNameWarning, "");
  const HandOverTexts one = SplitHandOverTexts(*RecordFromBytes(Bytes(2, std::string(2020, 'p'))));
  EXPECT_EQ(one.spoolFilePath, std::string(2020, 'p'));
  EXPECT_EQ(one.documentName, "");
}

}  // namespace
}  // namespace companion
