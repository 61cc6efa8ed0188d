// Finding the printer of the model to send to, and sending a file to it as
// one RAW job.
#include "viewer/printer_sender.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/files/file_handle.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spool_jobs.h"
#include "platform/spooler/spooler.h"
#include "platform/files/windows_path.h"
#include "platform/ui/messages.h"

namespace viewer {

namespace {

// Closes a printer handle on every way out.
class OpenedPrinter {
 public:
  OpenedPrinter(std::string_view name, const platform::PrinterDefaults* defaults) {
    // A failed open leaves the handle null whatever the call stored in it, so the bool test is
    // false and the destructor closes nothing.
    if (!platform::OpenPrinter(name, &handle_, defaults)) handle_ = nullptr;
  }
  ~OpenedPrinter() {
    if (handle_) platform::ClosePrinter(handle_);
  }
  // A copy would close the same handle a second time.
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;
  platform::PrinterHandle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  platform::PrinterHandle handle_ = nullptr;
};

// The whole driver name must match one of kTargetDrivers, apart from case; a name that merely
// contains one does not count.
bool IsTargetDriver(std::string_view driver) {
  return std::any_of(std::begin(kTargetDrivers), std::end(kTargetDrivers),
                     [&](std::string_view target) { return platform::EqualsIgnoreCase(driver, target); });
}

}  // namespace

// The row returned belongs to kSendDetails and is not the caller's to free; null means no row has
// that detail.
const SendDetailRow* FindSendDetail(int detail) {
  for (const SendDetailRow& row : kSendDetails)
    if (row.detail == detail) return &row;
  return nullptr;
}

std::string DocumentNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Searched only after the folders are cut off, so a dot in a folder name does no harm. Only the
  // last extension goes: "C:\jobs\shirt.v2.vlp" becomes "shirt.v2".
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

bool CPrinterSender::IsLemCheckClear(std::string_view printerName) {
  // Reading the ready value needs no more than the right to use the printer.
  const platform::PrinterDefaults defaults{nullptr, nullptr, platform::PRINTER_ACCESS_USE};
  OpenedPrinter printer(printerName, &defaults);
  if (!printer) return false;
  std::uint8_t value[4] = {};
  std::uint32_t needed = 0;
  if (platform::GetPrinterData(printer.get(), kReadyValue, nullptr, value, &needed) != 0) return false;
  // The value may be 1 to 4 bytes long. Bytes it doesn't fill keep their initial zero, so the test
  // of all four below still holds for a shorter one.
  if (needed == 0 || needed > sizeof value) return false;
  return std::all_of(std::begin(value), std::end(value), [](std::uint8_t b) { return b == 0; });
}

int CPrinterSender::FindTargetPrinter() {
  std::uint32_t needed = 0;
  std::uint32_t returned = 0;
  // Asked with no buffer, only to learn the size in `needed`; its result is ignored because this
  // call is expected to fail.
  platform::EnumPrinters(platform::PRINTER_ENUM_LOCAL, {}, 2, {}, &needed, &returned);
  std::vector<std::uint8_t> buffer;
  bool listed = false;
  try {
    // The 16 spare bytes keep the buffer non-empty even when `needed` is 0. If memory runs out or
    // the second call fails, the result is the same as with no printer found.
    buffer.resize(static_cast<std::size_t>(needed) + 16);
    listed = platform::EnumPrinters(platform::PRINTER_ENUM_LOCAL, {}, 2, buffer, &needed, &returned);
  } catch (const std::bad_alloc&) {
    listed = false;
  }
  CSelectPrinterDlg choice;
  int found = 0;
  if (listed) {
    // The names in these records point into `buffer`, so it has to outlive the loop; the names
    // kept are copied into strings.
    const auto* printers = reinterpret_cast<const platform::PrinterInfo2*>(buffer.data());
    for (std::uint32_t i = 0; i < returned; ++i) {
      const platform::PrinterInfo2& p = printers[i];
      if (!p.printerName || !p.driverName) continue;
      if (!IsTargetDriver(p.driverName)) continue;
      if (std::strstr(p.printerName, kFileOutputMark.data()) != nullptr) continue;
      // Comes last because it opens the printer and asks it for data, while the tests above only
      // look at the listed names.
      if (!IsLemCheckClear(p.printerName)) continue;
      if (!choice.AddName(p.printerName)) return kStrTooManyPrinters;
      ++found;
      // The first match is kept for the case that it is the only one; with more, the dialog's
      // choice replaces it. After a non-zero result printerName_ may still hold this first match,
      // so callers must go by the result.
      if (found == 1) printerName_ = p.printerName;
    }
  }
  if (found == 0) return kStrPrinterNotFound;
  if (found == 1) return 0;
  if (choice.DoModal(owner_) != platform::ui::IDOK || choice.selection().empty()) return kStrPrinterNotSelected;
  printerName_ = choice.selection();
  return 0;
}

// Sends to printerName_, so FindTargetPrinter must have succeeded first. Returns 0 or the message
// id of the step that failed, and puts that step in `detail` if given.
int CPrinterSender::SendFileToPrinter(const std::string& path, int* detail) {
  int step = kSendOk;
  auto fail = [&](SendDetail failed) {
    step = failed;
    if (detail) *detail = failed;
    // The row is used without a null check: each SendDetail passed to `fail` needs its row in
    // kSendDetails.
    return FindSendDetail(failed)->messageId;
  };
  if (detail) *detail = kSendOk;
  const std::string documentName = DocumentNameOf(path);

  platform::FileHandle file(path, platform::FileHandle::Mode::ReadExisting);
  if (!file.is_open()) return fail(kSendOpenFile);
  std::vector<std::uint8_t> transfer;
  try {
    transfer.resize(kTransferBytes);
  } catch (const std::bad_alloc&) {
    return fail(kSendBuffer);
  }
  OpenedPrinter printer(printerName_, nullptr);
  if (!printer) return fail(kSendOpenPrinter);
  const platform::DocInfo1 document{documentName.c_str(), nullptr, "RAW"};
  // Up to here a failure can simply return, as no job exists yet. From here on failures set
  // `result` and fall through to the end, where the job is either aborted or ended.
  if (platform::StartDocPrinter(printer.get(), 1, &document) == 0) return fail(kSendStartDocument);

  int result = 0;
  if (!platform::StartPagePrinter(printer.get())) {
    result = fail(kSendStartPage);
  } else {
    for (;;) {
      const std::size_t got = file.Read(transfer);
      if (got == 0) {
        // A read of 0 bytes means the end of the file or an error; only AtEnd tells them apart,
        // and without it a cut-off file would print as whole.
        if (!file.AtEnd()) result = fail(kSendReadFile);
        break;
      }
      std::uint32_t written = 0;
      // A write that takes fewer bytes than were read counts as a failure too; the rest is not
      // sent again.
      if (!platform::WritePrinter(printer.get(), transfer.data(), static_cast<std::uint32_t>(got), &written) ||
          written != got) {
        result = fail(kSendWrite);
        break;
      }
    }
  }
  // A job that did not go out whole is dropped, so that no half file
  // prints; a whole one is handed to the printer.
  if (step != kSendOk) {
    platform::AbortPrinter(printer.get());
  } else if (!platform::EndDocPrinter(printer.get())) {
    result = fail(kSendEndDocument);
  }
  return result;
}

}  // namespace viewer
