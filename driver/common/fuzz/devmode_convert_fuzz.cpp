// libFuzzer target: the private-DEVMODE convert and merge on any stored part,
// and every other entry of the DevMode method.
//
// Input: byte 0 picks the mode (bit 0: merge instead of convert), what the
// output part holds on entry (bit 1: 0xFF bytes, else zeros) and which other
// call follows (bits 2-4: none, size, defaults, defaults without an output
// part, an unknown mode, no parameter block, convert without an input part,
// merge without an output part); the rest is the stored part. It goes to the
// plug-in twice: as bytes of exactly its length, and through the DevMode
// method as the universal driver passes it (only when it holds its header
// and the size the header states).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "platform/base/last_error.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::uint32_t Word(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// What every converted part holds, whatever the input.
void CheckPart(const std::vector<std::uint8_t>& out) {
  Check(Word(out, 0) == driver::kPrivateDevmodeSize);
  Check(Word(out, 8) == driver::kPrivateDevmodeVersion);
  for (std::size_t at = 128; at < 144; ++at) Check(out[at] == 0);
}

// A call that must fail with E_FAIL and ERROR_INVALID_PARAMETER.
void CheckRefused(std::uint32_t mode, platform::OEMDMPARAM* param) {
  platform::SetLastError(0);
  Check(driver::HandleDevMode(mode, param) == platform::E_FAIL);
  Check(platform::GetLastError() == platform::ERROR_INVALID_PARAMETER);
}

// The other calls of the DevMode method, picked by `which`.
void OtherCall(unsigned which, std::uint8_t entry, const std::vector<std::uint8_t>& stored) {
  std::vector<std::uint8_t> out(driver::kPrivateDevmodeSize, entry);
  const std::vector<std::uint8_t> untouched = out;
  std::vector<std::uint8_t> in = stored;
  in.resize(driver::kPrivateDevmodeSize);
  platform::OEMDMPARAM param{};
  switch (which) {
    case 1:
      Check(driver::HandleDevMode(platform::OEMDM_SIZE, &param) == platform::S_OK);
      Check(param.cbBufSize == driver::kPrivateDevmodeSize);
      break;
    case 2: {
      param.pOEMDMOut = out.data();
      Check(driver::HandleDevMode(platform::OEMDM_DEFAULT, &param) == platform::S_OK);
      std::vector<std::uint8_t> defaults(driver::kPrivateDevmodeSize, static_cast<std::uint8_t>(~entry));
      driver::WriteDevmodeDefaults(std::span<std::uint8_t, 1952>(defaults.data(), 1952));
      Check(out == defaults);
      CheckPart(out);
      break;
    }
    case 3:
      param.pOEMDMIn = in.data();
      CheckRefused(platform::OEMDM_DEFAULT, &param);
      break;
    case 4:
      param.pOEMDMIn = in.data();
      param.pOEMDMOut = out.data();
      CheckRefused(entry ? 0u : 99u, &param);
      Check(out == untouched);
      break;
    case 5:
      CheckRefused(platform::OEMDM_CONVERT, nullptr);
      break;
    case 6:
      param.pOEMDMOut = out.data();
      Check(driver::HandleDevMode(platform::OEMDM_CONVERT, &param) == platform::S_OK);
      Check(out == untouched);
      break;
    case 7:
      param.pOEMDMIn = in.data();
      Check(driver::HandleDevMode(platform::OEMDM_MERGE, &param) == platform::S_OK);
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool merge = data[0] & 1;
  const std::uint8_t entry = (data[0] & 2) ? 0xFF : 0x00;
  const std::vector<std::uint8_t> stored(data + 1, data + size);

  std::vector<std::uint8_t> out(driver::kPrivateDevmodeSize, entry);
  driver::ConvertPrivateDevmode(stored, std::span<std::uint8_t, 1952>(out.data(), 1952));
  CheckPart(out);

  if (stored.size() >= 12) {
    std::uint32_t stated;
    std::memcpy(&stated, stored.data(), sizeof stated);
    if (stored.size() >= std::min<std::size_t>(stated, driver::kPrivateDevmodeSize)) {
      std::vector<std::uint8_t> out2(driver::kPrivateDevmodeSize, entry);
      std::vector<std::uint8_t> in = stored;
      platform::OEMDMPARAM param{};
      param.pOEMDMIn = in.data();
      param.pOEMDMOut = out2.data();
      param.cbBufSize = driver::kPrivateDevmodeSize;
      Check(driver::HandleDevMode(merge ? platform::OEMDM_MERGE : platform::OEMDM_CONVERT, &param) == platform::S_OK);
      CheckPart(out2);
      if (!merge) Check(out2 == out);
    }
  }
  OtherCall((data[0] >> 2) & 7, entry, stored);
  return 0;
}
