// Test support: the maintenance tool against printers of the model with a
// px-sim-printer behind each, in processes of their own; with the window
// layer headless and a script for the wizard's pages.
//
// The platform clock is a scaled clock: the tool's waits and retries pass
// half of their time for real, so the simulated printer has time to
// answer and a time-out of seconds costs a fraction of them.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/maintenance_app.h"
#include "platform/time/clock.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_test.h"
#include "sim_printer_rig.h"

namespace maint::testing {

inline constexpr const char* kPrinter = "Quorvex PX-315";
inline constexpr const char* kPort = "USB001";

// `Base` is PlatformTest, or UiTest for the wizard's pages.
template <class Base>
class SimPrinterFixture : public Base {
 protected:
  SimPrinterFixture() : rig_(this->root()) {}

  void SetUp() override {
    platform::SetClock(&scaled_);
    TheApp().TakeSwitches({});
    TheApp().CloseChannel();
    TheApp().SetPrinterName(kPrinter);
    ASSERT_TRUE(rig_.AddPrinter(kPrinter, kPort));
  }
  void TearDown() override {
    Base::TearDown();
    TheApp().CloseChannel();
    TheApp().TakeSwitches({});
    platform::SetClock(&this->clock());
  }

  // Starts the printer behind the port, with fault switches when given.
  void StartPrinter(const std::vector<std::string>& faults = {}) {
    std::vector<std::string> extra;
    for (const std::string& f : faults) extra.insert(extra.end(), {"--fault", f});
    ASSERT_TRUE(rig_.Start(kPrinter, kPort, extra)) << "the simulated printer serves its ready value";
  }
  nlohmann::json PrinterState() { return rig_.Status(kPort).at("printer"); }

  sim::testing::SimPrinterRig& rig() { return rig_; }

 private:
  platform::testing::ScaledClock scaled_{2};
  sim::testing::SimPrinterRig rig_;
};

using SimPrinterTest = SimPrinterFixture<platform::testing::PlatformTest>;

}  // namespace maint::testing
