// The application object and its channel operations.
#include "app/maintenance_app.h"

namespace maint {

// The channel receives this object as its message pump while switches_ and pump_ are not yet
// constructed, so it must not pump from its constructor.
CMaintenanceApp::CMaintenanceApp() : channel_(*this) {}

void CMaintenanceApp::TakeSwitches(const StartSwitches& switches) { switches_ = switches; }

std::int32_t CMaintenanceApp::OpenChannel() {
  // A result of 0 covers both a queue that did not open and a printer that is not ready.
  if (!channel_.Open(printerName_)) return 0;
  return channel_.IsReady() ? 1 : 0;
}

std::int32_t CMaintenanceApp::CloseChannel() {
  channel_.Close();
  return 1;
}

void CMaintenanceApp::PumpMessages() {
  if (pump_) pump_();
}

CMaintenanceApp& TheApp() {
  static CMaintenanceApp app;
  return app;
}

}  // namespace maint
