// Parking printers on "LPT1:" and moving printers back to "PXFPort".
#include "printer_ports.h"

#include <algorithm>
#include <string>
#include <vector>

#include "install_names.h"
#include "platform/base/last_error.h"
#include "platform/spooler/spooler.h"
#include "platform/files/windows_path.h"
#include "spool_listing.h"

namespace install {
namespace {

// An open printer, closed with the object.
class OpenedPrinter {
 public:
  OpenedPrinter(std::string_view name, std::uint32_t access) {
    const platform::PrinterDefaults defaults{nullptr, nullptr, access};
    // A failed open leaves a null handle, so get() tells callers whether the open worked and the
    // destructor closes nothing.
    if (!platform::OpenPrinter(name, &handle_, &defaults)) handle_ = nullptr;
  }
  ~OpenedPrinter() {
    if (handle_) platform::ClosePrinter(handle_);
  }
  // A copy would close the same handle a second time.
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;
  platform::PrinterHandle get() const { return handle_; }

 private:
  platform::PrinterHandle handle_ = nullptr;
};

bool IsParked(const InstallJournal& journal, std::string_view name) {
  return std::any_of(journal.parkedPrinters.begin(), journal.parkedPrinters.end(),
                     [&](const std::string& p) { return platform::EqualsIgnoreCase(p, name); });
}

void ForgetParked(InstallJournal& journal, std::string_view name) {
  std::erase_if(journal.parkedPrinters, [&](const std::string& p) { return platform::EqualsIgnoreCase(p, name); });
}

}  // namespace

bool FindResetPrinter(InstallHost& host, std::string_view name, std::string_view port, bool* moved) {
  // Cleared before the first early return, so a caller who ignores the result can still rely on
  // the flag.
  if (moved) *moved = false;
  OpenedPrinter printer(name, platform::PRINTER_ALL_ACCESS);
  if (!printer.get()) return true;
  // GetPrinter reads a single printer and has no count to give, so the lambda supplies 1 after a
  // successful read and the two-call helper for lists can be used here too.
  const auto records = EnumerateTwice(&host, "FindResetPrinter:GetPrinter", [&](auto buffer, auto needed, auto count) {
    if (!platform::GetPrinter(printer.get(), 2, buffer, needed)) return false;
    *count = 1;
    return true;
  });
  // A count of 0 arises when the sizing call already succeeds without a buffer; there is then no
  // record to edit.
  if (!records || records->count() != 1) return false;
  // This copies the structure but not the texts its pointers lead to, so `records` has to live
  // until SetPrinter is done.
  platform::PrinterInfo2 info = records->As<platform::PrinterInfo2>()[0];
  // A string_view need not end in a null character, so the port gets a terminated copy that
  // outlives the call.
  const std::string portName(port);
  info.portName = portName.c_str();
  // To the Windows spooler a null descriptor at level 2 means that the printer's security stays as
  // it is.
  info.securityDescriptor = nullptr;
  if (!platform::SetPrinter(printer.get(), 2, &info, 0)) {
    host.ShowApiError("FindResetPrinter:SetPrinter", platform::GetLastError());
    return false;
  }
  if (moved) *moved = true;
  return true;
}

int FindPXFPrinter(InstallContext& context, bool& familySeen, bool& modelSeen) {
  familySeen = false;
  modelSeen = false;
  const auto records = ListLocalPrinters(&context.host, "FindPXFPrinter");
  if (!records) return -1;
  // Counts by driver name alone, whatever the port. With two family printers and a foreign one on
  // "PXFPort" the result is 2, though the foreign one is parked as well.
  int family = 0;
  // Names first: parking changes the spooler's records under the listing.
  std::vector<std::string> onFilePort;
  for (const platform::PrinterInfo2& p : records->As<platform::PrinterInfo2>()) {
    if (NameStartsWith(p.driverName, kFamilyDriverPrefix)) {
      familySeen = true;
      ++family;
    }
    if (NameStartsWith(p.driverName, kDriverName)) modelSeen = true;
    if (p.portName && platform::EqualsIgnoreCase(p.portName, kFileOutputPort)) onFilePort.emplace_back(p.printerName);
  }
  // The results are ignored on purpose of the count: a printer that cannot be moved changes
  // neither the return value nor the turn of the next one. Only `moved` decides what enters the
  // journal.
  for (const std::string& name : onFilePort) {
    bool moved = false;
    (void)FindResetPrinter(context.host, name, kParkingPort, &moved);
    // The check keeps a name from being noted twice when a printer is parked again in a later
    // call.
    if (moved && !IsParked(context.journal, name)) context.journal.parkedPrinters.push_back(name);
  }
  return family;
}

namespace {

// Moves the printers on "LPT1:" (exactly) that `chosen` picks to "PXFPort",
// taking each moved one off the journal; parked printers that are gone or
// have left "LPT1:" meanwhile are no longer ours to move and leave it too.
template <class Chosen>
bool MoveToFileOutputPort(InstallContext& context, std::string_view step, Chosen chosen) {
  const auto records = ListLocalPrinters(&context.host, step);
  if (!records) return false;
  const std::string stepName(step);
  // Collected apart from the journal because IsParked reads the journal during this loop.
  std::vector<std::string> parkedStill;
  for (const platform::PrinterInfo2& p : records->As<platform::PrinterInfo2>())
    if (p.printerName && IsParked(context.journal, p.printerName) && p.portName &&
        std::string_view(p.portName) == kParkingPort)
      parkedStill.emplace_back(p.printerName);
  // The journal is trimmed before the moves, since `chosen` may consult it: a name dropped here no
  // longer counts as parked below.
  context.journal.parkedPrinters = parkedStill;
  bool ok = true;
  const std::string port(kFileOutputPort);
  for (const platform::PrinterInfo2& p : records->As<platform::PrinterInfo2>()) {
    // The comparison is exact, so a printer on "lpt1:" stays there. The null checks come before
    // `chosen`, whose callers' lambdas use the printer name unchecked.
    if (!p.printerName || !p.portName || std::string_view(p.portName) != kParkingPort || !chosen(p)) continue;
    platform::PrinterInfo2 info = p;
    info.portName = port.c_str();
    info.securityDescriptor = nullptr;
    OpenedPrinter printer(p.printerName, platform::PRINTER_ACCESS_ADMINISTER);
    if (!printer.get()) {
      context.host.ShowApiError(stepName + ":OpenPrinter", platform::GetLastError());
      return false;
    }
    if (platform::SetPrinter(printer.get(), 2, &info, 0)) {
      // Forgotten only after the move has succeeded; a printer whose SetPrinter fails stays in the
      // journal, and the loop goes on to the next one.
      ForgetParked(context.journal, p.printerName);
    } else {
      context.host.ShowApiError(stepName + ":SetPrinter", platform::GetLastError());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool MoveParkedPrintersBack(InstallContext& context, std::string_view step) {
  // With nothing parked the spooler is not asked at all, so no listing error can be shown or
  // returned.
  if (context.journal.parkedPrinters.empty()) return true;
  return MoveToFileOutputPort(context, step, [&](const platform::PrinterInfo2& p) {
    return IsParked(context.journal, p.printerName);
  });
}

bool SetPrinterPort(InstallContext& context) {
  return MoveToFileOutputPort(context, "SetPrinterPort", [&](const platform::PrinterInfo2& p) {
    // Either reason is enough: a family printer needs no journal entry, and a parked printer may
    // have a foreign driver. A null driver name fails the first test and leaves the decision to
    // the journal.
    return NameStartsWith(p.driverName, kFamilyDriverPrefix) || IsParked(context.journal, p.printerName);
  });
}

}  // namespace install
