// px-vlp-check: loads a print-data file as the viewer does and prints the
// result code with its message, the job's settings texts, the dot totals and
// the density sums, one "key: value" line each.
//
// Usage: px-vlp-check [--highlight] [--plane N] FILE
// Exit status: 0 when the file loads with code 0, 1 when it does not, 2 for
// a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "viewer/vlp_file.h"
#include "vlp_report.h"

int main(int argc, char** argv) {
  int showHighlight = 0;
  int plane = 0;
  const char* path = nullptr;
  bool usable = true;
  for (int i = 1; i < argc && usable; ++i) {
    if (std::strcmp(argv[i], "--highlight") == 0) {
      showHighlight = 1;
    } else if (std::strcmp(argv[i], "--plane") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      usable = *end == '\0' && value >= 0 && value <= 3;
      plane = static_cast<int>(value);
    } else if (!path && argv[i][0] != '-') {
      path = argv[i];
    } else {
      usable = false;
    }
  }
  if (!usable || !path) {
    std::fprintf(stderr, "usage: %s [--highlight] [--plane 0..3] FILE\n", argv[0]);
    return 2;
  }
  viewer::CVlpFile file(path);
  file.SetShowHighlight(showHighlight);
  std::string detail;
  std::uint32_t background = viewer::kWhiteColorRef;
  const int code = file.LoadFile(&detail, plane, &background, 0, 0);
  std::fputs(vlp_check::FormatReport(file, code, detail).c_str(), stdout);
  return code == 0 ? 0 : 1;
}
