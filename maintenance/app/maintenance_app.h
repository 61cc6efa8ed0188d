// CMaintenanceApp: the tool's one application object. It holds what every
// part of the tool reads for the whole run: the demo flag, the language of
// the texts, the printer the log collection works on and its channel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/start_switches.h"
#include "channel/printer_channel.h"

namespace maint {

class CMaintenanceApp final : public MessagePump {
 public:
  CMaintenanceApp();
  CMaintenanceApp(const CMaintenanceApp&) = delete;
  CMaintenanceApp& operator=(const CMaintenanceApp&) = delete;

  // Takes the start-up switches (demo, language, service mode).
  void TakeSwitches(const StartSwitches& switches);
  bool IsDemo() const { return switches_.demo; }
  std::uint16_t GetLanguageId() const { return switches_.language; }
  bool IsServiceMode() const { return switches_.service; }

  // The queue on which OpenChannel opens the channel.
  void SetPrinterName(std::string name) { printerName_ = std::move(name); }
  const std::string& printerName() const { return printerName_; }
  // 1 when the channel opened the queue and the printer reports ready.
  std::int32_t OpenChannel();
  std::int32_t CloseChannel();
  CPrinterChannel& channel() { return channel_; }

  // Lets the windows live during long operations; what it does is set by
  // the program (nothing until then).
  void PumpMessages() override;
  void SetMessagePump(std::function<void()> pump) { pump_ = std::move(pump); }

 private:
  std::string printerName_;
  CPrinterChannel channel_;
  StartSwitches switches_;
  std::function<void()> pump_;
};

// The application object of the process.
CMaintenanceApp& TheApp();

}  // namespace maint
