// Where a job's print data goes.
#include "job/print_output.h"

#include "platform/base/last_error.h"
#include "platform/spooler/spool_jobs.h"
#include "platform/text/text_encoding.h"

namespace pxprint {

// Carries a job's bytes to a file or to a raw document of a spooler printer; a non-null printer
// handle decides which of the two a call works on. One open comes first, then the writes in order,
// then the finishing call, which alone makes the output count. Leaving early drops it: an open
// document is aborted before its printer is closed, and an uncommitted file never takes its name.
PrintOutput::~PrintOutput() {
  if (printer_) {
    if (documentOpen_) platform::AbortPrinter(printer_);
    platform::ClosePrinter(printer_);
  }
}

std::optional<std::string> PrintOutput::OpenFile(const std::string& path) {
  path_ = path;
  file_ = platform::AtomicOutput(path);
  if (!file_.is_open())
    return "cannot create " + path + ": its folder is missing or not writable (" + file_.error().message() + ")";
  return std::nullopt;
}

std::optional<std::string> PrintOutput::OpenPrinter(const std::string& name, const std::u16string& document) {
  printerName_ = name;
  if (!platform::OpenPrinter(name, &printer_, nullptr))
    return "cannot open the printer \"" + name + "\": " + platform::SpoolErrorText(platform::GetLastError());
  const std::string documentName = platform::Utf16ToUtf8(document).value_or("image");
  platform::DocInfo1 doc{documentName.c_str(), nullptr, "RAW"};
  jobId_ = platform::StartDocPrinter(printer_, 1, &doc);
  // Job id 0 means the spooler refused the document. The handle stays open for the destructor,
  // which only closes it because documentOpen_ is still false.
  if (jobId_ == 0)
    return "the printer \"" + name + "\" takes no job: " + platform::SpoolErrorText(platform::GetLastError());
  documentOpen_ = true;
  return std::nullopt;
}

bool PrintOutput::Write(std::span<const std::uint8_t> bytes) {
  // The first failure sticks: later calls return at once, so error_ keeps the first cause and no
  // bytes land after a gap.
  if (failed_) return false;
  written_ += bytes.size();
  if (printer_) {
    std::uint32_t done = 0;
    failed_ = !platform::WritePrinter(printer_, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done) ||
              done != bytes.size();
    if (failed_)
      error_ = "the printer \"" + printerName_ + "\" took no more: " + platform::SpoolErrorText(platform::GetLastError());
  } else {
    failed_ = !file_.Write(bytes);
    if (failed_)
      error_ = "cannot write " + path_ + ": " +
               (file_.error() == std::errc::no_space_on_device ? "the disk is full (" + file_.error().message() + ")"
                                                               : file_.error().message());
  }
  return !failed_;
}

std::optional<std::string> PrintOutput::Finish() {
  if (failed_) return error_;
  if (printer_) {
    // Cleared before the call, so the destructor does not abort the document after EndDocPrinter,
    // whether or not that succeeded.
    documentOpen_ = false;
    if (!platform::EndDocPrinter(printer_))
      return "the printer \"" + printerName_ + "\" could not hand the job to its port: " +
             platform::SpoolErrorText(platform::GetLastError());
    return std::nullopt;
  }
  if (!file_.Commit()) return "cannot write " + path_ + ": " + file_.error().message();
  return std::nullopt;
}

}  // namespace pxprint
