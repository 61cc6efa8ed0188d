// The stored DEVMODE: its form, its bounded reader and its place in the registry.
#include "ui_host/stored_devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "platform/testing/platform_fixture.h"

namespace pxprint {
namespace {

// Builds one sample DEVMODE and checks that writing and parsing give the same settings back, that
// damaged bytes are refused with a fitting reason, and that saved settings are found under their
// own printer's name. The damage cases start from one good byte sequence. The registry case
// depends on its order: load with nothing stored, save, then load again.
StoredDevmode Sample() {
  StoredDevmode devmode;
  SetFieldText(devmode.publicPart.dmDeviceName, u"Quorvex PX-315");
  SetFieldText(devmode.publicPart.dmFormName, u"Youth 10x12");
  devmode.publicPart.dmPrintQuality = 1200;
  devmode.privatePart.resize(driver::kPrivateDevmodeSize);
  driver::WriteDevmodeDefaults(std::span<std::uint8_t, driver::kPrivateDevmodeSize>(devmode.privatePart.data(),
                                                                                   devmode.privatePart.size()));
  return devmode;
}

TEST(StoredDevmode, ReadsBackWhatWasWritten) {
  const std::vector<std::uint8_t> bytes = SerializeDevmode(Sample());
  EXPECT_EQ(bytes.size(), sizeof(platform::PublicDevmode) + driver::kPrivateDevmodeSize);
  const auto read = ParseStoredDevmode(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(FieldText(read->publicPart.dmFormName), u"Youth 10x12");
  EXPECT_EQ(read->publicPart.dmPrintQuality, 1200);
  // Equality needs the defaults to state the whole buffer as the private part's size, because the
  // parser keeps just the stated number of bytes.
  EXPECT_EQ(read->privatePart, Sample().privatePart);
}

TEST(StoredDevmode, BytesThatDoNotFitAreRefusedWithTheReason) {
  const std::vector<std::uint8_t> good = SerializeDevmode(Sample());
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* why;
  };
  // The parser stops at its first failed check, so a row must leave the earlier checks passing. In
  // the "part header" row eight private bytes remain, so dmDriverExtra at offset 70 is rewritten
  // to 8; otherwise the count check would answer first.
  const Case cases[] = {
      {"short", [](auto& b) { b.resize(100); }, "shorter than the public part"},
      {"public size", [](auto& b) { b[68] = 200; }, "public part states 200 bytes"},
      {"extra count", [](auto& b) { b.pop_back(); }, "private bytes but holds"},
      {"name", [](auto& b) { std::fill_n(b.begin(), 64, 'A'); }, "not terminated"},
      {"part header", [](auto& b) { b.resize(sizeof(platform::PublicDevmode) + 8); b[70] = 8; b[71] = 0; },
       "shorter than its header"},
      {"part size", [](auto& b) { b[156] = 0xFF; b[157] = 0xFF; }, "private part states 65535 bytes"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.damage(bytes);
    std::string why;
    EXPECT_FALSE(ParseStoredDevmode(bytes, &why)) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
}

class UserDevmode : public platform::testing::PlatformTest {};

TEST_F(UserDevmode, IsKeptPerPrinter) {
  std::string why;
  // Nothing is stored yet; the empty reason tells this apart from a failed read.
  EXPECT_FALSE(LoadUserDevmode(u"Quorvex PX-315", &why));
  EXPECT_TRUE(why.empty());
  ASSERT_TRUE(SaveUserDevmode(u"Quorvex PX-315", Sample(), &why)) << why;
  EXPECT_TRUE(LoadUserDevmode(u"Quorvex PX-315"));
  EXPECT_FALSE(LoadUserDevmode(u"Other printer"));
}

}  // namespace
}  // namespace pxprint
