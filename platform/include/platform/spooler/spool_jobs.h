// RAW print jobs: a document written into a printer's spool and handed to
// its port when the document ends.
//
// StartDocPrinter makes the job's spool file <root>/spooler/jobs/<id>.spool
// (a header, job_file.h, then the data) and holds an exclusive lock on it
// for as long as the document is open. WritePrinter appends; EndDocPrinter
// syncs the file and hands the job to the printer's port: a device port
// gets it by one rename into its inbox (spool_device.h), so the device sees
// a whole job or none; a file-output port gets the data written beside its
// output file and renamed over it. Only then is the job gone from the queue.
//
// A job reaches its port only when its document ends. AbortPrinter, closing
// the handle with the document open, or the writer's death (its lock goes
// with it) leave the job unfinished; unfinished jobs are removed by the next
// process that looks at the queue (EnumJobs, StartDocPrinter). A job whose
// port cannot take it (its monitor removed, its output file not writable)
// stays in the queue as held (JOB_STATUS_ERROR) and EndDocPrinter fails.
#pragma once

#include <cstdint>
#include <span>

#include "platform/spooler/spooler.h"

namespace platform {

// Level 1 document information. An output file is not supported
// (ERROR_NOT_SUPPORTED); the data type must be "RAW" or null (the printer's).
struct DocInfo1 {
  const char* docName;
  const char* outputFile;
  const char* datatype;
};

// Job status bits.
inline constexpr std::uint32_t JOB_STATUS_ERROR = 0x2;
inline constexpr std::uint32_t JOB_STATUS_SPOOLING = 0x8;
inline constexpr std::uint32_t JOB_STATUS_PRINTING = 0x10;  // at its port, waiting for the device

// Level 1 job information.
struct JobInfo1 {
  std::uint32_t jobId;
  const char* printerName;
  const char* machineName;
  const char* userName;
  const char* document;
  const char* datatype;
  const char* statusText;
  std::uint32_t status;
  std::uint32_t priority;
  std::uint32_t position;
  std::uint32_t totalPages;
  std::uint32_t pagesPrinted;
  std::uint64_t size;  // bytes of data
};

// Needs use access; answers the job id, or 0 (ERROR_INVALID_DATATYPE,
// ERROR_NOT_SUPPORTED, ERROR_INVALID_PRINTER_STATE when a document is open).
std::uint32_t StartDocPrinter(PrinterHandle handle, std::uint32_t level, const DocInfo1* info);
bool StartPagePrinter(PrinterHandle handle);
// Appends the bytes; `written` tells how many went in. A short write fails
// with the reason (ERROR_DISK_FULL, ERROR_WRITE_FAULT) and `written` below
// `size`. No open document: ERROR_SPL_NO_STARTDOC.
bool WritePrinter(PrinterHandle handle, const void* data, std::uint32_t size, std::uint32_t* written);
bool EndPagePrinter(PrinterHandle handle);
// Hands the job to the port (see above); a document of zero bytes is a job
// of zero bytes.
bool EndDocPrinter(PrinterHandle handle);
// Drops the open document; nothing of it reaches the port.
bool AbortPrinter(PrinterHandle handle);

// Jobs of the printer, oldest first: spooling, held, and at the printer's
// device port waiting to be taken. `firstJob` and `count` select by position.
bool EnumJobs(PrinterHandle handle, std::uint32_t firstJob, std::uint32_t count, std::uint32_t level,
              std::span<std::uint8_t> buffer, std::uint32_t* needed, std::uint32_t* returned);

}  // namespace platform
