// The C entries turn running out of memory into their no-memory code.
#include "entry_guard.h"

#include <gtest/gtest.h>

#include <new>

namespace engine {
namespace {

TEST(EntryGuardTest, AnExceptionBecomesTheFamilysCode) {
  EXPECT_EQ(GuardEntry(-24, []() -> std::int32_t { throw std::bad_alloc(); }), -24);
  EXPECT_EQ(GuardEntry(-24, [] { return std::int32_t{-417}; }), -417);
  std::int32_t error = 0;
  EXPECT_EQ(GuardOpenEntry(&error, -873, []() -> intptr_t { throw std::bad_alloc(); }), -1);
  EXPECT_EQ(error, -873);
  error = 5;
  EXPECT_EQ(GuardOpenEntry(&error, -873, [] { return intptr_t{1234}; }), 1234);
  EXPECT_EQ(error, 5) << "the body sets the code itself";
}

}  // namespace
}  // namespace engine
