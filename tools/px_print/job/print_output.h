// Where a job's print data goes: a file that takes its name only when the
// job has printed, or a job of a spooler printer, cancelled unless it ends.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/files/atomic_output.h"
#include "platform/spooler/spooler.h"

namespace pxprint {

class PrintOutput {
 public:
  PrintOutput() = default;
  ~PrintOutput();
  PrintOutput(const PrintOutput&) = delete;
  PrintOutput& operator=(const PrintOutput&) = delete;

  // Opens the output; nothing, or why it cannot be.
  std::optional<std::string> OpenFile(const std::string& path);
  std::optional<std::string> OpenPrinter(const std::string& name, const std::u16string& document);

  // Appends the bytes; false when they or anything before failed.
  bool Write(std::span<const std::uint8_t> bytes);

  // Ends the output of a job that printed: the file renamed into place or
  // the document handed to the printer's port. Nothing, or why not.
  std::optional<std::string> Finish();

  // Why a write failed; empty while none has.
  const std::string& writeError() const { return error_; }
  std::uint64_t written() const { return written_; }
  std::uint32_t jobId() const { return jobId_; }

 private:
  std::string path_, printerName_, error_;
  platform::AtomicOutput file_;  // dropped unless Finish commits it
  platform::PrinterHandle printer_ = nullptr;
  bool documentOpen_ = false, failed_ = false;
  std::uint32_t jobId_ = 0;
  std::uint64_t written_ = 0;
};

}  // namespace pxprint
