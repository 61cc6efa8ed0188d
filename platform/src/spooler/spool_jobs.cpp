// RAW print jobs: spool files, their hand-over to the port, the queue.
#include "platform/spooler/spool_jobs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "../base/unique_fd.h"
#include "platform/time/clock.h"
#include "platform/base/faults.h"
#include "platform/base/identity.h"
#include "platform/files/windows_path.h"
#include "printer_handles.h"
#include "spool_queue.h"
#include "spool_store.h"

namespace platform {
namespace {

using spool::SpoolState;

// Unfinished temporary job files older than this are a dead writer's.
constexpr auto kStaleTempAge = std::chrono::seconds(60);

// Reads errno, so call it straight after the failing call, before anything else can change it. A
// full disk is told apart; any other cause, such as EACCES from open, comes back as
// ERROR_WRITE_FAULT.
std::uint32_t ErrorOfErrno() { return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT; }

// A null handle returns false with the last error untouched, so what CheckHandle left there
// stands. Job id 0 is the mark for "no document started", which is why StartDocPrinter never hands
// it out.
bool NeedsDocument(SpoolPrinterHandle* h) {
  if (h && h->jobId == 0) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return false;
  }
  return h != nullptr;
}

// Ends the handle's document: closes its file (and with it the lock).
void ForgetDocument(SpoolPrinterHandle& h) {
  if (h.spoolFd >= 0) ::close(h.spoolFd);
  h.spoolFd = -1;
  h.jobId = 0;
  h.pageOpen = false;
  h.spoolPath.clear();
}

// True when nobody holds the file's lock (its writer is gone).
bool Abandoned(const std::filesystem::path& path) {
  // This open makes its own open file description, so the flock conflicts with the writer's even
  // when both are in one process. A file that cannot be opened counts as not abandoned and stays.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  return fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
}

// Goes by name: a ".spool" file is judged by its lock alone, while a ".new-" file must also be
// old. Files ending in ".held" are kept although nobody locks them.
void RemoveAbandonedJobs() {
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (std::filesystem::directory_iterator it(spool::JobsFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code timeError;
    // The age is needed because StartDocPrinter opens its temporary file first and locks it a
    // moment later; without it, a sweep in that gap would delete a job just being started.
    const bool stale = name.starts_with(".new-") &&
                       now - std::filesystem::last_write_time(it->path(), timeError) > kStaleTempAge && !timeError;
    // A failed remove does not end the sweep: the increment sets ec anew before the loop condition
    // looks at it.
    if ((name.ends_with(".spool") || stale) && Abandoned(it->path())) std::filesystem::remove(it->path(), ec);
  }
}

// The data size is the file size less the header: with data starting at 120 in a file of 1120
// bytes, it is 1000. For a job still being written this is the size at that moment.
std::optional<spool::QueuedJob> ReadQueued(const std::filesystem::path& path, std::uint32_t status) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  std::size_t offset = 0;
  auto header = spool::ReadJobHeader(fd.get(), &offset);
  struct stat st {};
  // A file shorter than its header's end is refused here, or the unsigned subtraction below would
  // wrap to a huge size.
  if (!header || ::fstat(fd.get(), &st) != 0 || static_cast<std::uint64_t>(st.st_size) < offset) return std::nullopt;
  return spool::QueuedJob{std::move(*header), status, static_cast<std::uint64_t>(st.st_size) - offset};
}

void Collect(const std::filesystem::path& folder, std::string_view suffix, std::uint32_t status,
             std::string_view printer, std::vector<spool::QueuedJob>& out) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->path().filename().string().ends_with(suffix)) continue;
    // A job renamed or removed since the folder was read fails to open and is passed over, not
    // reported as an error.
    auto job = ReadQueued(it->path(), status);
    if (job && EqualsIgnoreCase(job->header.printer, printer)) out.push_back(std::move(*job));
  }
}

// Hands the finished spool file to the port; false with the last error set.
bool Deliver(SpoolPrinterHandle& h) {
  // The state is read anew at the end of the document, so the printer's port as it is now decides,
  // not the one it had at StartDocPrinter.
  SpoolState state;
  if (!spool::ReadState(state)) return false;
  const spool::PrinterRecord* printer = spool::HandlePrinter(state, h);
  if (!printer) return false;
  const spool::PortRecord* port = state.FindLivePort(printer->port);
  if (!port) {
    SetLastError(ERROR_UNKNOWN_PORT);
    return false;
  }
  // A device port takes the whole file by rename, header included, and ListJobs later reads that
  // header from the inbox. The error of creating the folder is not looked at, since the rename
  // then fails and reports it.
  if (!port->fileOutput) {
    const std::filesystem::path inbox = spool::PortFolder(port->name) / "inbox";
    std::error_code ec;
    std::filesystem::create_directories(inbox, ec);
    if (::rename(h.spoolPath.c_str(), (inbox / (std::to_string(h.jobId) + ".job")).c_str()) != 0) {
      SetLastError(ErrorOfErrno());
      return false;
    }
    return true;
  }
  // The port's file is a drive path of the root, whatever the state says.
  const std::filesystem::path file = DataHostPath(port->outputFile);
  if (file.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  struct stat st {};
  // A file port gets the data alone: with dataOffset 120 and a file of 1120 bytes, 1000 bytes are
  // copied from offset 120. The spool file is unlinked only after that worked, so on failure
  // EndDocPrinter still has it to hold.
  if (::fstat(h.spoolFd, &st) != 0 ||
      !spool::ReplaceFileFrom(file, h.spoolFd, h.dataOffset,
                              static_cast<std::uint64_t>(st.st_size) - h.dataOffset)) {
    SetLastError(ErrorOfErrno());
    return false;
  }
  ::unlink(h.spoolPath.c_str());
  return true;
}

}  // namespace

namespace spool {

std::vector<QueuedJob> ListJobs(std::string_view printer, std::string_view port) {
  RemoveAbandonedJobs();
  std::vector<QueuedJob> jobs;
  Collect(JobsFolder(), ".spool", JOB_STATUS_SPOOLING, printer, jobs);
  Collect(JobsFolder(), ".held", JOB_STATUS_ERROR, printer, jobs);
  if (!port.empty()) Collect(PortFolder(port) / "inbox", ".job", JOB_STATUS_PRINTING, printer, jobs);
  // Directory order is unspecified and the jobs come from up to three passes, so only this sort
  // gives EnumJobs steady positions.
  std::sort(jobs.begin(), jobs.end(), [](const QueuedJob& a, const QueuedJob& b) { return a.header.id < b.header.id; });
  return jobs;
}

}  // namespace spool

// Returns the job id, or 0 with nothing started on the handle. All argument checks come before
// UpdateState, so a refused call uses up no job id. A handle carries one document at a time.
std::uint32_t StartDocPrinter(PrinterHandle handle, std::uint32_t level, const DocInfo1* info) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!h) return 0;
  if (level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return 0;
  }
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!(h->access & PRINTER_ACCESS_USE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  if (h->jobId) {
    SetLastError(ERROR_INVALID_PRINTER_STATE);
    return 0;
  }
  if (info->outputFile && *info->outputFile) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  // A null datatype falls back to the handle's own. Either way it must be RAW in any letter case,
  // and the header then stores it as "RAW".
  const std::string datatype = info->datatype ? info->datatype : h->datatype;
  if (!EqualsIgnoreCase(datatype, "RAW")) {
    SetLastError(ERROR_INVALID_DATATYPE);
    return 0;
  }
  spool::JobHeader header;
  header.printer = h->printer;
  header.document = info->docName ? info->docName : "";
  if (header.document.size() > kMaxSpoolNameBytes) header.document.resize(kMaxSpoolNameBytes);
  header.datatype = "RAW";
  header.user = ThreadIdentity() == Identity::Spooler ? "Spooler" : LoggedOnUserName();
  header.submitted = UnixSeconds();
  // The id is taken inside the state update, together with the check that the printer still
  // exists. It is spent even if creating the file fails below, so ids may have gaps.
  if (!spool::UpdateState([&](SpoolState& state) -> std::uint32_t {
        const spool::PrinterRecord* p = spool::HandlePrinter(state, *h);
        if (!p) return ERROR_PRINTER_DELETED;
        header.id = state.nextJob;
        // After 0xFFFFFFFF the count goes on at 1, skipping 0, which means "no job" here and is
        // refused by the state parser.
        state.nextJob = state.nextJob == 0xFFFFFFFFu ? 1 : state.nextJob + 1;
        return ERROR_SUCCESS;
      }))
    return 0;
  RemoveAbandonedJobs();
  std::error_code ec;
  std::filesystem::create_directories(spool::JobsFolder(), ec);
  const std::filesystem::path temp =
      spool::JobsFolder() / (".new-" + std::to_string(header.id) + "-" + std::to_string(::getpid()));
  const std::filesystem::path path = spool::JobsFolder() / (std::to_string(header.id) + ".spool");
  // Opened for reading too, because Deliver copies the data out through this same descriptor.
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::string text = spool::FormatJobHeader(header);
  // The order matters: lock, write the header, then rename. The lock belongs to the open file and
  // survives the rename, so a ".spool" name never shows up unlocked or with half a header, and
  // another process's sweep leaves it alone.
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0 ||
      !spool::WriteAll(fd, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}) ||
      ::rename(temp.c_str(), path.c_str()) != 0) {
    // The error is taken before close and remove, which may change errno.
    SetLastError(ErrorOfErrno());
    if (fd >= 0) ::close(fd);
    std::filesystem::remove(temp, ec);
    return 0;
  }
  // From here the handle owns the descriptor and its lock; ForgetDocument gives both up.
  h->jobId = header.id;
  h->spoolFd = fd;
  h->spoolPath = path;
  // The file position is now just past the header, so WritePrinter simply goes on writing from
  // there.
  h->dataOffset = text.size();
  h->pageOpen = false;
  return header.id;
}

// Pages are only a flag on the handle: nothing is written to the spool file, and WritePrinter
// takes data whether or not a page is open.
bool StartPagePrinter(PrinterHandle handle) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!NeedsDocument(h)) return false;
  h->pageOpen = true;
  return true;
}

bool EndPagePrinter(PrinterHandle handle) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!NeedsDocument(h)) return false;
  h->pageOpen = false;
  return true;
}

// Writes all of the data or fails, and on failure `written` tells how much got into the file. A
// size of 0 succeeds with 0 written, even with null data.
bool WritePrinter(PrinterHandle handle, const void* data, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!NeedsDocument(h)) return false;
  if (!data && size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data), size);
  std::uint32_t done = 0;
  if (FaultActive(Fault::SpoolWrite, h->printer)) {
    // The device stops taking data halfway.
    const std::uint32_t half = size / 2;
    // With size 7 the half is 3, and 3 is reported as written. If even that write fails, the count
    // stays 0. The call fails in both cases.
    if (spool::WriteAll(h->spoolFd, bytes.first(half))) done = half;
    if (written) *written = done;
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  // One write may take only part: if 4096 of 10000 bytes go first, the next round offers the other
  // 5904 from offset 4096.
  while (done < size) {
    const ssize_t n = ::write(h->spoolFd, bytes.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is set here; otherwise ErrorOfErrno would judge
      // by a stale value.
      if (n == 0) errno = EIO;
      if (written) *written = done;
      SetLastError(ErrorOfErrno());
      return false;
    }
    done += static_cast<std::uint32_t>(n);
  }
  if (written) *written = done;
  return true;
}

// The document ends whether or not this succeeds, so a caller cannot try again on the same handle;
// after a failure the job is left under its ".held" name.
bool EndDocPrinter(PrinterHandle handle) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!NeedsDocument(h)) return false;
  // Synced before the hand-over, so that a write error the system had put off shows up now and the
  // port is not given a damaged job.
  bool ok = ::fsync(h->spoolFd) == 0;
  if (!ok) SetLastError(ErrorOfErrno());
  ok = ok && Deliver(*h);
  if (!ok) {
    // The port could not take it: the job stays in the queue, held.
    const std::uint32_t error = GetLastError();
    ::rename(h->spoolPath.c_str(), (spool::JobsFolder() / (std::to_string(h->jobId) + ".held")).c_str());
    // Set again so the caller sees why the delivery failed, whatever the calls in between did to
    // the last error.
    SetLastError(error);
  }
  // Must come after the renames: closing drops the lock, and a file still named ".spool" would
  // then look abandoned and be deleted by the next sweep.
  ForgetDocument(*h);
  return ok;
}

bool AbortPrinter(PrinterHandle handle) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!NeedsDocument(h)) return false;
  ::unlink(h->spoolPath.c_str());
  ForgetDocument(*h);
  return true;
}

bool EnumJobs(PrinterHandle handle, std::uint32_t firstJob, std::uint32_t count, std::uint32_t level,
              std::span<std::uint8_t> buffer, std::uint32_t* needed, std::uint32_t* returned) {
  if (needed) *needed = 0;
  if (returned) *returned = 0;
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!h) return false;
  if (level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return false;
  }
  SpoolState state;
  if (!spool::ReadState(state)) return false;
  const spool::PrinterRecord* p = spool::HandlePrinter(state, *h);
  if (!p) return false;
  const spool::PortRecord* port = state.FindLivePort(p->port);
  // A file port has no inbox to list, since its jobs are gone once copied, so an empty port name
  // is passed for it.
  const auto jobs = spool::ListJobs(p->name, port && !port->fileOutput ? port->name : std::string());
  // Both values are clamped: with 5 jobs, firstJob 3 and count 10 give first 3 and n 2, while
  // firstJob 7 gives first 5 and n 0, an empty list and not an error.
  const std::size_t first = std::min<std::size_t>(firstJob, jobs.size());
  const std::size_t n = std::min<std::size_t>(count, jobs.size() - first);
  return spool::PackInfos<JobInfo1>(buffer, needed, returned, n, [&](std::size_t i, JobInfo1& r, auto& text) {
    const spool::QueuedJob& j = jobs[first + i];
    r.jobId = j.header.id;
    r.printerName = text(j.header.printer);
    r.machineName = text("");
    r.userName = text(j.header.user);
    r.document = text(j.header.document);
    r.datatype = text(j.header.datatype);
    r.statusText = text(j.status == JOB_STATUS_ERROR      ? "held: the port could not take it"
                        : j.status == JOB_STATUS_PRINTING ? "at the port"
                                                          : "spooling");
    r.status = j.status;
    r.priority = 1;
    // Counted from 1 in the whole queue, not in the part asked for: with first at 3, the first
    // entry returned has position 4.
    r.position = static_cast<std::uint32_t>(first + i + 1);
    r.totalPages = 0;
    r.pagesPrinted = 0;
    r.size = j.size;
  });
}

}  // namespace platform
