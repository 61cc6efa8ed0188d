// The C entries turn running out of memory into their no-memory code.
#include "entry_guard.h"

#include <gtest/gtest.h>

#include <new>
#include "engine_codes/session_codes.h"
#include "engine_codes/side_file_codes.h"
#include "engine_codes/writer_codes.h"

namespace engine {
namespace {

// Sends bodies that throw bad_alloc or return normally through both guards and checks the result
// and error code the caller sees.
TEST(EntryGuardTest, AnExceptionBecomesTheFamilysCode) {
  EXPECT_EQ(GuardEntry(kSessionNoMemory, []() -> std::int32_t { throw std::bad_alloc(); }), kSessionNoMemory);
  // A returned code passes through unchanged, even one from another family.
  EXPECT_EQ(GuardEntry(kSessionNoMemory, [] { return std::int32_t{kWriterBadXResolution}; }), kWriterBadXResolution);
  std::int32_t error = 0;
  EXPECT_EQ(GuardOpenEntry(&error, kLayerWriterNoMemory, []() -> intptr_t { throw std::bad_alloc(); }), -1);
  EXPECT_EQ(error, kLayerWriterNoMemory);
  // A value set beforehand shows that a successful open leaves the error alone.
  error = 5;
  EXPECT_EQ(GuardOpenEntry(&error, kLayerWriterNoMemory, [] { return intptr_t{1234}; }), 1234);
  EXPECT_EQ(error, 5) << "the body sets the code itself";
}

}  // namespace
}  // namespace engine
