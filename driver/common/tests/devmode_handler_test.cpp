// The private-DEVMODE handler: its modes, their codes and the bytes they write.
#include "driver_common/devmode_handler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "driver_common/private_devmode.h"
#include "platform/base/last_error.h"

namespace driver {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs HandleDevMode and ConvertPrivateDevmode on hand-laid byte buffers and compares the output
// part byte by byte with an expected image. Words are read and written lowest byte first.
// DriverPart builds inputs whose 0x5A settings differ from both the defaults and the 0xFF the
// output starts with, so a byte's value tells whether it was copied, defaulted or left alone.
// TakenOver composes the expected image from the same input, and the table in the first test pairs
// the two for each mode.
std::uint32_t WordAt(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}
void PutWord(Bytes& b, std::size_t at, std::uint32_t v) {
  // The lowest byte goes first: 1952 is 0x7A0 and is stored as A0 07 00 00.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The defaults, byte by byte: the header, a choke width of 2 at offset 100,
// the engineering block's size 1756 at offset 184, zero everywhere else.
Bytes DefaultBytes() {
  Bytes b(1952, 0);
  PutWord(b, 0, 1952);
  PutWord(b, 4, 0x4D534654);
  PutWord(b, 8, 1);
  PutWord(b, 100, 2);
  PutWord(b, 184, 1756);
  return b;
}

// A part of this driver as an older build or the settings page wrote it:
// `size` as given, every settings byte 0x5A.
Bytes DriverPart(std::uint32_t size, std::size_t bytes) {
  // `size` is what the header claims and `bytes` what the buffer holds, so the two can disagree:
  // (4, 12) claims less than it holds, (1952, 100) more. `bytes` must be at least 12 for the three
  // header words. Version 7 differs from the current 1, so a version copied by mistake would show.
  Bytes b(bytes, 0x5A);
  PutWord(b, 0, size);
  PutWord(b, 4, 0x4D534654);
  PutWord(b, 8, 7);
  return b;
}

struct Case {
  const char* name;
  std::uint32_t mode;
  std::optional<Bytes> input;       // none: no input part
  bool output = true;               // false: no output part
  std::uint8_t outputFill = 0xFF;   // what the output part holds on entry
  platform::HRESULT hr = platform::S_OK;
  std::uint32_t lastError = platform::ERROR_SUCCESS;
  std::function<Bytes(const Bytes& entry)> expected;  // the output part afterwards
};

Bytes Unchanged(const Bytes& entry) { return entry; }
Bytes Defaults(const Bytes&) { return DefaultBytes(); }

// The input's first `n` bytes over the defaults, with size 1952, version 1
// and the two pointer slots (128..143) cleared.
std::function<Bytes(const Bytes&)> TakenOver(Bytes input, std::size_t n) {
  // The input is captured by value because the returned function outlives this call's parameters.
  return [input, n](const Bytes&) {
    Bytes b = DefaultBytes();
    std::memcpy(b.data(), input.data(), n);
    PutWord(b, 0, 1952);
    PutWord(b, 8, 1);
    // With n = 200 or 1952 this clears min(n, 144) - 128 = 16 bytes. Without the guard a smaller n
    // would wrap the unsigned subtraction; up to 128 nothing was copied into the slots, and the
    // defaults there are zero already.
    if (n > 128) std::memset(b.data() + 128, 0, std::min<std::size_t>(n, 144) - 128);
    return b;
  };
}

TEST(DevmodeHandlerTest, ModesCodesAndBytes) {
  // 200 bytes reach past offset 184, so the expected image carries 0x5A there too and not the
  // default 1756.
  const Bytes older = DriverPart(200, 200);
  const Bytes whole = DriverPart(1952, 1952);
  const Bytes oversized = DriverPart(4000, 4000);
  Bytes foreign = DriverPart(1952, 1952);
  PutWord(foreign, 4, 0x12345678);
  // Only the size word is taken over, and it is then rewritten to 1952, so the result equals the
  // defaults.
  const Bytes headerOnly = DriverPart(4, 12);

  const Case cases[] = {
      {"default on a buffer of 0xFF defines every byte", platform::OEMDM_DEFAULT, {}, true, 0xFF,
       platform::S_OK, 0, Defaults},
      {"convert: an older part fills its 200 bytes", platform::OEMDM_CONVERT, older, true, 0xFF, platform::S_OK, 0,
       TakenOver(older, 200)},
      {"convert: a part claiming 4000 bytes gives 1952", platform::OEMDM_CONVERT, oversized, true, 0xFF,
       platform::S_OK, 0, TakenOver(oversized, 1952)},
      {"convert: a whole part, pointer slots cleared", platform::OEMDM_CONVERT, whole, true, 0xFF, platform::S_OK, 0,
       TakenOver(whole, 1952)},
      {"convert: a zeroed output still takes a part of this driver", platform::OEMDM_CONVERT, whole, true, 0x00,
       platform::S_OK, 0, TakenOver(whole, 1952)},
      {"convert: a header that claims 4 bytes", platform::OEMDM_CONVERT, headerOnly, true, 0xFF, platform::S_OK, 0,
       TakenOver(headerOnly, 4)},
      {"convert: a foreign signature leaves the defaults", platform::OEMDM_CONVERT, foreign, true, 0xFF,
       platform::S_OK, 0, Defaults},
      {"convert: no input part, nothing changes", platform::OEMDM_CONVERT, {}, true, 0xFF, platform::S_OK, 0,
       Unchanged},
      {"merge: an older part, header rewritten", platform::OEMDM_MERGE, older, true, 0xFF, platform::S_OK, 0,
       [&](const Bytes& e) {
         Bytes b = TakenOver(older, 200)(e);
         PutWord(b, 4, 0x4D534654);
         return b;
       }},
      {"merge: a foreign signature gives the defaults", platform::OEMDM_MERGE, foreign, true, 0x00, platform::S_OK, 0,
       Defaults},
      {"merge: no input part, output untouched", platform::OEMDM_MERGE, {}, true, 0xFF, platform::S_OK, 0,
       Unchanged},
      {"merge: no output part", platform::OEMDM_MERGE, whole, false, 0, platform::S_OK, 0, nullptr},
      {"default: no output part", platform::OEMDM_DEFAULT, {}, false, 0, platform::E_FAIL,
       platform::ERROR_INVALID_PARAMETER, nullptr},
      {"mode 0", 0, whole, true, 0xFF, platform::E_FAIL, platform::ERROR_INVALID_PARAMETER, Unchanged},
      {"mode 5", 5, whole, true, 0xFF, platform::E_FAIL, platform::ERROR_INVALID_PARAMETER, Unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes input = c.input.value_or(Bytes{});
    // Kept apart from `output`, so that Unchanged has the bytes from before the call to compare
    // with.
    const Bytes entry(1952, c.outputFill);
    Bytes output = entry;
    platform::OEMDMPARAM param{};
    param.cbSize = sizeof param;
    param.pOEMDMIn = c.input ? input.data() : nullptr;
    param.pOEMDMOut = c.output ? output.data() : nullptr;
    param.cbBufSize = 1952;
    // Cleared for each row, so that an error left by an earlier row cannot pass for this one's.
    platform::SetLastError(platform::ERROR_SUCCESS);
    EXPECT_EQ(HandleDevMode(c.mode, &param), c.hr);
    EXPECT_EQ(platform::GetLastError(), c.lastError);
    // Rows without an output part have no expected image, only a result and a last error.
    if (c.expected) {
      const Bytes want = c.expected(entry);
      for (std::size_t at = 0; at < 1952; ++at)
        ASSERT_EQ(output[at], want[at]) << "byte " << at;
    }
    if (c.input) {
      EXPECT_EQ(input, *c.input) << "the input part is only read";
    }
  }
}

TEST(DevmodeHandlerTest, SizeAndMissingBlock) {
  // The size query needs neither part: both pointers are null here, and the answer comes back in
  // cbBufSize.
  platform::OEMDMPARAM param{};
  EXPECT_EQ(HandleDevMode(platform::OEMDM_SIZE, &param), platform::S_OK);
  EXPECT_EQ(param.cbBufSize, 1952u);
  platform::SetLastError(platform::ERROR_SUCCESS);
  EXPECT_EQ(HandleDevMode(platform::OEMDM_SIZE, nullptr), platform::E_FAIL);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_PARAMETER);
}

TEST(DevmodeHandlerTest, ConvertReadsNoFurtherThanTheInputHolds) {
  // A stored part cut short: its header claims a whole part, the bytes end
  // after 100; what is missing keeps the defaults.
  Bytes shortPart = DriverPart(1952, 100);
  Bytes output(1952, 0xFF);
  // The copy is bounded by the smaller of the claimed 1952 and the 100 bytes present. Bytes 0 to
  // 99 are taken over, so the word at offset 100 is the first to keep its default.
  ConvertPrivateDevmode(shortPart, std::span<std::uint8_t, 1952>(output.data(), 1952));
  Bytes want = DefaultBytes();
  std::memcpy(want.data(), shortPart.data(), 100);
  PutWord(want, 0, 1952);
  PutWord(want, 8, 1);
  EXPECT_EQ(output, want);
  EXPECT_EQ(WordAt(output, 100), 2u) << "the choke width behind the copied bytes keeps its default";

  // The signature sits in bytes 4 to 7, so three bytes cannot be recognised. `output` still holds
  // the previous result, which shows that the defaults are written over it.
  Bytes tiny = {1, 2, 3};
  ConvertPrivateDevmode(tiny, std::span<std::uint8_t, 1952>(output.data(), 1952));
  EXPECT_EQ(output, DefaultBytes()) << "too short for a signature";
}

}  // namespace
}  // namespace driver
