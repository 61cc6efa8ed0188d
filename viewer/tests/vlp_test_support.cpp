// Test support for the parser.
#include "vlp_test_support.h"

#include "viewer/viewer_strings.h"

#include <cstdlib>
#include <ctime>

#include "platform/files/files.h"

namespace viewer::testing {

ParseResult ParseBytes(CVlpFile& file, std::span<const std::uint8_t> bytes, std::uint32_t* background,
                       int takeFileColor) {
  ParseResult r;
  VlpReader reader(bytes);
  r.code = file.ParseJob(reader, background, &r.text, takeFileColor);
  return r;
}

std::string WriteJobFile(std::span<const std::uint8_t> bytes, const std::string& name) {
  platform::CreateFolders("C:\\Jobs");
  const std::string path = "C:\\Jobs\\" + name;
  // An empty path tells the caller that the write failed.
  if (!platform::WriteWholeFile(path, bytes)) return {};
  return path;
}

UtcTimeZone::UtcTimeZone() {
  // Copies the value, since setenv may invalidate the pointer from getenv; the flag tells an unset
  // TZ from an empty one.
  if (const char* zone = std::getenv("TZ")) oldZone_ = zone, hadZone_ = true;
  setenv("TZ", "UTC0", 1);
  tzset();
}

UtcTimeZone::~UtcTimeZone() {
  // Puts TZ back, or removes it if it was unset before; tzset then makes the C library read it
  // again.
  if (hadZone_) setenv("TZ", oldZone_.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

VlpTest::VlpTest() { UseStringTablesBesideProgram(); }

}  // namespace viewer::testing
