// Sending a print-data file, unchanged, to a printer of the model as one RAW
// print job through the spooler.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/ui_types.h"
#include "viewer/select_printer_dialog.h"
#include "viewer/viewer_strings.h"

namespace viewer {

// The step of a send that failed, handed back as the detail of the message.
enum SendDetail : int {
  kSendOk = 0,
  kSendOpenFile = -1,
  kSendBuffer = -2,
  kSendOpenPrinter = -3,
  kSendStartDocument = -4,
  kSendStartPage = -5,
  kSendWrite = -6,
  kSendReadFile = -7,
  kSendEndDocument = -8,
};

struct SendDetailRow {
  SendDetail detail;
  const char* step;  // what was being done, for people
  int messageId;     // the string shown
};
inline constexpr SendDetailRow kSendDetails[] = {
    {kSendOpenFile, "opening the file", kStrOpenFileError},
    {kSendBuffer, "the transfer buffer", kStrMemoryError},
    {kSendOpenPrinter, "opening the printer", kStrCommunicationError},
    {kSendStartDocument, "starting the document", kStrCommunicationError},
    {kSendStartPage, "starting the page", kStrCommunicationError},
    {kSendWrite, "writing", kStrCommunicationError},
    {kSendReadFile, "reading the file", kStrMemoryError},
    {kSendEndDocument, "ending the document", kStrCommunicationError},
};

// The row of `detail`, or null for 0 and unknown values.
const SendDetailRow* FindSendDetail(int detail);

// Drivers whose printers are targets (compared without regard to case), and
// the part of a printer's name that marks the file-output printer.
inline constexpr std::string_view kTargetDrivers[] = {"Quorvex PX-208", "Quorvex PX-315"};
inline constexpr std::string_view kFileOutputMark = "FileOutput";
// The printer-data value that reads 0 while the printer is connected and ready.
inline constexpr std::string_view kReadyValue = "KqLemCheck";
// Bytes read from the file and written to the printer at a time.
inline constexpr std::size_t kTransferBytes = 1u << 20;

class CPrinterSender {
 public:
  // `owner` owns the printer choice when several printers are ready.
  explicit CPrinterSender(platform::ui::Hwnd owner = {}) : owner_(owner) {}

  // Finds the printer to send to: 0 with printerName() set, or the string
  // identifier of the failure (522 too many, 523 none, 524 none chosen).
  int FindTargetPrinter();

  // Sends the file at `path` to printerName(): 0, or the string identifier
  // of the failure with the step in `detail` (SendDetail). A failure after
  // the document was started drops the job, so nothing half-sent prints.
  int SendFileToPrinter(const std::string& path, int* detail);

  // True when the printer can be opened for use and its ready value is a
  // value of 0 (the whole value, not a part of it).
  static bool IsLemCheckClear(std::string_view printerName);

  const std::string& printerName() const { return printerName_; }

 private:
  platform::ui::Hwnd owner_;
  std::string printerName_ = "Quorvex PX-208";
};

// The document name of a job: the file name without folder and extension.
std::string DocumentNameOf(std::string_view path);

}  // namespace viewer
