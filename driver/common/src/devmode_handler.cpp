// The private-DEVMODE handler: defaults, convert and the DevMode modes.
#include "driver_common/devmode_handler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "driver_common/private_devmode.h"
#include "platform/base/last_error.h"

namespace driver {
namespace {

// Fills a 1952-byte private part from defaults and, where there is one, from an input part that
// may be shorter or come from another build. HandleDevMode checks the pointers and wraps them as
// spans; ConvertPrivateDevmode then lays the input over the defaults, so that fields behind a
// short input still hold usable values. Header words and pointer slots are put right after the
// copy, since the copy overwrites them.
constexpr std::size_t kPointerSlots = offsetof(PrivateDevmode, uiHelper);
constexpr std::size_t kPointerSlotsEnd = offsetof(PrivateDevmode, reserved144);

PrivateDevmode DefaultDevmode() {
  PrivateDevmode d{};
  d.size = kPrivateDevmodeSize;
  d.signature = kDriverSignature;
  d.version = kPrivateDevmodeVersion;
  d.chokeWidth = 2;
  d.engineering.size = kEngineeringBlockSize;
  return d;
}

std::uint32_t Word(const std::uint8_t* bytes, std::size_t at) {
  // Copied bytewise because the part is a plain byte buffer here, with no PrivateDevmode object or
  // alignment to rely on.
  std::uint32_t v;
  std::memcpy(&v, bytes + at, sizeof v);
  return v;
}

void SetWord(std::uint8_t* bytes, std::size_t at, std::uint32_t v) { std::memcpy(bytes + at, &v, sizeof v); }

platform::HRESULT InvalidParameter() {
  platform::SetLastError(platform::ERROR_INVALID_PARAMETER);
  return platform::E_FAIL;
}

std::span<std::uint8_t, kPrivateDevmodeSize> OutputPart(void* part) {
  return std::span<std::uint8_t, kPrivateDevmodeSize>(static_cast<std::uint8_t*>(part), kPrivateDevmodeSize);
}

// The input part as far as the caller vouches for it: its header, and the
// size the header states up to a whole part.
std::span<const std::uint8_t> InputPart(const void* part) {
  const auto* bytes = static_cast<const std::uint8_t*>(part);
  const std::size_t stated = Word(bytes, offsetof(PrivateDevmode, size));
  // A stated size of 0 still gives the header's bytes and 5000 gives 1952, so later reads stay
  // within one part whatever the size field says.
  return {bytes, std::clamp<std::size_t>(stated, sizeof(platform::OemDevmodeHeader), kPrivateDevmodeSize)};
}

}  // namespace

void WriteDevmodeDefaults(std::span<std::uint8_t, 1952> output) {
  static const PrivateDevmode defaults = DefaultDevmode();
  std::memcpy(output.data(), &defaults, sizeof defaults);
}

void ConvertPrivateDevmode(std::span<const std::uint8_t> input, std::span<std::uint8_t, 1952> output) {
  const std::size_t signatureAt = offsetof(PrivateDevmode, signature);
  // This comes before the input is read, so input and output must be separate buffers; a shared
  // one would lose its settings here.
  WriteDevmodeDefaults(output);
  if (input.size() < signatureAt + 4 || Word(input.data(), signatureAt) != kDriverSignature) return;
  // An input stating 1000 bytes replaces the first 1000 and leaves the other 952 at their
  // defaults; one stating 0 replaces nothing.
  const std::size_t count = std::min<std::size_t>({Word(input.data(), 0), kPrivateDevmodeSize, input.size()});
  std::memcpy(output.data(), input.data(), count);
  // The copy brought in the input's own size and version, which may describe a shorter or other
  // part than the output now is.
  SetWord(output.data(), offsetof(PrivateDevmode, size), kPrivateDevmodeSize);
  SetWord(output.data(), offsetof(PrivateDevmode, version), kPrivateDevmodeVersion);
  std::memset(output.data() + kPointerSlots, 0, kPointerSlotsEnd - kPointerSlots);
}

platform::HRESULT HandleDevMode(std::uint32_t mode, platform::OEMDMPARAM* param) {
  if (!param) return InvalidParameter();
  switch (mode) {
    case platform::OEMDM_SIZE:
      param->cbBufSize = kPrivateDevmodeSize;
      return platform::S_OK;
    case platform::OEMDM_DEFAULT:
      if (!param->pOEMDMOut) return InvalidParameter();
      WriteDevmodeDefaults(OutputPart(param->pOEMDMOut));
      return platform::S_OK;
    case platform::OEMDM_CONVERT:
    case platform::OEMDM_MERGE:
      if (!param->pOEMDMIn || !param->pOEMDMOut) return platform::S_OK;
      ConvertPrivateDevmode(InputPart(param->pOEMDMIn), OutputPart(param->pOEMDMOut));
      if (mode == platform::OEMDM_MERGE) {
        auto* out = static_cast<std::uint8_t*>(param->pOEMDMOut);
        SetWord(out, offsetof(PrivateDevmode, size), kPrivateDevmodeSize);
        SetWord(out, offsetof(PrivateDevmode, signature), kDriverSignature);
        SetWord(out, offsetof(PrivateDevmode, version), kPrivateDevmodeVersion);
      }
      return platform::S_OK;
  }
  // Reached only by a mode without a case above.
  return InvalidParameter();
}

}  // namespace driver
