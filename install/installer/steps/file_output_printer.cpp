// Adding the file-output printer.
#include "file_output_printer.h"

#include <string>

#include "install_names.h"
#include "platform/base/last_error.h"
#include "platform/spooler/spooler.h"
#include "printer_ports.h"

namespace install {

// Registers the file-output printer through a level 2 printer record and treats an existing one as
// success. The record holds bare pointers, so the local strings behind them must live until
// AddPrinter returns. For an existing printer, the job passes to FindResetPrinter, whose result
// does not change the outcome.
bool AddNewPXFPrinter2(InstallContext& context) {
  const std::string name(kFileOutputPrinterName), port(kFileOutputPort), driver(kDriverName),
      processor(kPrintProcessor), datatype(kRawDatatype);
  platform::PrinterInfo2 info{};
  info.serverName = "";
  info.printerName = name.c_str();
  info.shareName = "";
  info.portName = port.c_str();
  info.driverName = driver.c_str();
  info.comment = "";
  info.location = "";
  info.sepFile = "";
  info.printProcessor = processor.c_str();
  info.datatype = datatype.c_str();
  info.parameters = "";
  const platform::PrinterHandle printer = platform::AddPrinter({}, 2, &info);
  if (printer) {
    // Only the printer's creation is wanted, so the handle is given back at once.
    platform::ClosePrinter(printer);
    return true;
  }
  // Read before any other system call can overwrite it.
  const std::uint32_t error = platform::GetLastError();
  if (error == platform::ERROR_PRINTER_ALREADY_EXISTS) {
    (void)FindResetPrinter(context.host, kFileOutputPrinterName, kFileOutputPort);
    return true;
  }
  context.host.ShowApiError("AddNewPXFPrinter2:AddPrinter", error);
  return false;
}

}  // namespace install
