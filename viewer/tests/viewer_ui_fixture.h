// Test support for the viewer's dialogs: a headless window layer with a
// script, the viewer's string tables in English, and small jobs of each kind
// written under the test's root.
#pragma once

#include <cstdint>
#include <string>

#include "platform/testing/ui_test.h"
#include "vlp_builder.h"
#include "vlp_test_support.h"

namespace viewer::testing {

struct JobSpec {
  char letter = 'H';            // 'A' old layout, 'B' colour only, 'H' with white, 'F' white only
  int copies = 1;
  std::uint32_t colorDots = 0;  // the colour dot total (all in C)
  std::uint32_t whiteDots = 0;
  bool doublePrint = false;
  std::string media{};          // the media colour text, none when empty
  std::string comment = "front print";
  std::string name = "shirt";
  bool highlight = false;       // a highlight layer after the white layer
};

// A job with a little white and colour on a 14 x 16 inch platen at 600 dpi.
Bytes MakeJob(const JobSpec& spec);

// Writes a job under the test's root; its path ("C:\...").
std::string WriteJob(const JobSpec& spec, const std::string& name);

class ViewerUiTest : public platform::testing::UiTest {
 protected:
  ViewerUiTest();
  ~ViewerUiTest() override;

 private:
  UtcTimeZone zone_;
};

}  // namespace viewer::testing
