// An earlier print for the tests to leave as px-print's output, as short as
// print data gets: the engine's preamble cut to four zero bytes, the job
// start (a print job, mode E, time 0) and the job end (colour layer).
// px-print replaces only a file that holds print data.
#pragma once

#include <string>

namespace px::testing {

inline const std::string kEarlierPrint("\0\0\0\0"
                                       "\x1b|10@\x02"
                                       "E\0\0\0\0\0"
                                       "\x1b|10$\x01\0\0",
                                       4 + 12 + 8);

}  // namespace px::testing
