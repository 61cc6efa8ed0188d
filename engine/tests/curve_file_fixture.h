// Test helper: curve files (a header and 512-byte curves) written whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "curve_mix.h"
#include "data_file_bytes.h"
#include "platform/files/files.h"

namespace engine::testing {

struct CurveFileSpec {
  std::string signature;
  std::int32_t fileType = 0;
  std::int32_t depth = 0;
  std::vector<Curve256> curves;
  std::size_t cutBytes = 0;  // bytes taken off the end
};

inline void WriteCurveFile(const std::string& path, const CurveFileSpec& spec) {
  std::vector<std::uint8_t> bytes = DataFileHeaderBytes(spec.signature, spec.fileType, spec.depth);
  for (const Curve256& curve : spec.curves) AppendCurve(bytes, curve);
  bytes.resize(bytes.size() - std::min(spec.cutBytes, bytes.size()));
  ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
}

// Curve whose entry k is a x k + b.
inline Curve256 LinearCurve(std::int32_t a, std::int32_t b) {
  return MakeCurve([&](int k) { return a * k + b; });
}

}  // namespace engine::testing
