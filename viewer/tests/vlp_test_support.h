// Test support for the parser: parsing bytes in memory, and a fixture with
// a fresh system root and the time zone fixed at UTC.
#pragma once

#include <string>

#include "platform/testing/platform_fixture.h"
#include "viewer/vlp_file.h"
#include "vlp_builder.h"

namespace viewer::testing {

struct ParseResult {
  int code = 0;
  std::string text;
};

// Parses `bytes` into `file` as ParseJob does for an open file.
ParseResult ParseBytes(CVlpFile& file, std::span<const std::uint8_t> bytes, std::uint32_t* background = nullptr,
                       int takeFileColor = 0);

// Writes `bytes` as a print-data file under the test's system root and
// returns its path.
std::string WriteJobFile(std::span<const std::uint8_t> bytes, const std::string& name = "job.vlp");

// Holds the process's time zone at UTC while it lives, so that dates read
// alike on every machine.
class UtcTimeZone {
 public:
  UtcTimeZone();
  ~UtcTimeZone();
  UtcTimeZone(const UtcTimeZone&) = delete;
  UtcTimeZone& operator=(const UtcTimeZone&) = delete;

 private:
  std::string oldZone_;
  bool hadZone_ = false;
};

class VlpTest : public platform::testing::PlatformTest {
 protected:
  VlpTest();

 private:
  UtcTimeZone zone_;
};

}  // namespace viewer::testing
