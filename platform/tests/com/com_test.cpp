// GUIDs, HRESULTs and the per-thread last error.
#include "platform/com/com.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/base/last_error.h"

namespace platform {
namespace {

// Checks GUIDs through one constant parsed at compile time, result codes through their success
// tests and their mapping from system errors, and the last error through a second thread that must
// not disturb the first.
constexpr Guid kRenderPlugin = MakeGuid("{6D6ABF26-9F38-11D1-882A-00C04FB961EC}");

TEST(ComTest, GuidsParseAndFormat) {
  EXPECT_EQ(kRenderPlugin.data1, 0x6D6ABF26u);
  EXPECT_EQ(kRenderPlugin.data4[7], 0xECu);
  EXPECT_EQ(FormatGuid(kRenderPlugin), "{6D6ABF26-9F38-11D1-882A-00C04FB961EC}");
  // Parsing takes a GUID without braces and in lower case.
  EXPECT_EQ(ParseGuid("abce80d7-9f46-11d1-882a-00c04fb961ec"), MakeGuid("{ABCE80D7-9F46-11D1-882A-00C04FB961EC}"));
  EXPECT_FALSE(kRenderPlugin == IID_IUnknown);
  // Among these are a missing closing brace, a G that is no hex digit, a plus where a hyphen
  // belongs, and digits with no hyphens at all.
  for (const char* bad : {"", "{6D6ABF26-9F38-11D1-882A-00C04FB961EC", "{6D6ABF26-9F38-11D1-882A-00C04FB961EG}",
                          "{6D6ABF26+9F38-11D1-882A-00C04FB961EC}", "6D6ABF269F3811D1882A00C04FB961EC"})
    EXPECT_FALSE(ParseGuid(bad).has_value()) << bad;
}

TEST(ComTest, ResultCodes) {
  EXPECT_TRUE(Succeeded(S_FALSE));
  EXPECT_TRUE(Failed(E_FAIL));
  EXPECT_TRUE(Failed(CLASS_E_CLASSNOTAVAILABLE));
  // Code 87 becomes 0x80070057, which is E_INVALIDARG.
  EXPECT_EQ(HresultFromWin32(ERROR_INVALID_PARAMETER), E_INVALIDARG);
  EXPECT_EQ(HresultFromWin32(ERROR_SUCCESS), S_OK);
}

TEST(ComTest, LastErrorBelongsToTheThread) {
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  std::thread([] {
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    SetLastError(ERROR_NOT_SUPPORTED);
  }).join();
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
}  // namespace platform
