// GUID text form.
#include "platform/com/com.h"

#include <cstdio>

namespace platform {

// Writes a GUID in braces with zero-padded uppercase hexadecimal digits; its 38 characters and the
// terminator fit the 40-byte buffer.
std::string FormatGuid(const Guid& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2, g.data3,
                g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return buf;
}

}  // namespace platform
