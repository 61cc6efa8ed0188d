// Names of the result codes.
#include "host/hresult_text.h"

#include <cstdio>

namespace pxprint {

// Looks a result code up in a short table and returns its name, or its value as "0x" and eight
// hexadecimal digits when the table lacks it.
std::string HresultText(platform::HRESULT hr) {
  struct Named {
    platform::HRESULT hr;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {platform::S_OK, "S_OK"},
      {platform::S_FALSE, "S_FALSE"},
      {platform::E_NOTIMPL, "E_NOTIMPL"},
      {platform::E_NOINTERFACE, "E_NOINTERFACE"},
      {platform::E_POINTER, "E_POINTER"},
      {platform::E_FAIL, "E_FAIL"},
      {platform::E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {platform::E_INVALIDARG, "E_INVALIDARG"},
      {platform::CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
      {platform::CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
  };
  for (const Named& n : kNames)
    if (n.hr == hr) return n.name;
  // Sixteen characters are enough: "0x", eight digits and the terminating zero take 11.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

}  // namespace pxprint
