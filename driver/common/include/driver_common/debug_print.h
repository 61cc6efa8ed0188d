// The plug-ins' debug trace: it takes the trace's format and values and
// writes nothing.
#pragma once

namespace driver {

template <typename... Values>
void DebugPrint(const char* /*format*/, const Values&... /*values*/) {}

}  // namespace driver
