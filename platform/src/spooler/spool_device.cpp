// The device side of a device port: attach, take jobs, serve values.
#include "platform/spooler/spool_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "../base/unique_fd.h"
#include "device_files.h"
#include "job_file.h"
#include "platform/base/last_error.h"
#include "platform/spooler/printer_data.h"
#include "spool_store.h"
#include "spool_text.h"

namespace platform {
namespace spool {

// Runs the device end of a port through files in the port's folder. Attach takes a lock that
// SpoolDeviceAttached can probe, clears old values and returns unfinished jobs to the inbox; the
// device then takes jobs and publishes or queues values until Detach. Values are written as
// encoded files that printer-data reads pick up, and both sides build the paths with the same
// functions, so they meet at one file. The lock must be held while the folder is in use.
std::filesystem::path DeviceValueFile(std::string_view port, std::string_view name) {
  return PortFolder(port) / "values" / PercentEncode(LowerName(name));
}
std::filesystem::path DeviceQueueFolder(std::string_view port, std::string_view name) {
  return PortFolder(port) / "queues" / PercentEncode(LowerName(name));
}
std::filesystem::path DeviceLockFile(std::string_view port) { return PortFolder(port) / "device.lock"; }

std::vector<std::uint8_t> EncodeDeviceValue(std::uint32_t type, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out(4 + data.size());
  // Low byte first: type 0x0102 is stored as 02 01 00 00.
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(type >> (8 * i));
  std::copy(data.begin(), data.end(), out.begin() + 4);
  return out;
}

std::optional<DeviceValue> ReadDeviceValue(const std::filesystem::path& file) {
  // The four extra bytes are the type, so data of exactly the maximum size still fits.
  const auto bytes = ReadBoundedFile(file, kMaxPrinterDataBytes + 4);
  if (!bytes || bytes->size() < 4) return std::nullopt;
  const auto* b = reinterpret_cast<const std::uint8_t*>(bytes->data());
  DeviceValue v;
  v.type = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  v.data.assign(b + 4, b + bytes->size());
  return v;
}

std::vector<std::filesystem::path> QueuedPieces(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> pieces;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().ends_with(".piece")) pieces.push_back(it->path());
  // Piece names are numbers padded with zeros to one width, so sorting them as text gives the
  // order of queuing. A missing folder yields an empty list.
  std::sort(pieces.begin(), pieces.end());
  return pieces;
}

}  // namespace spool

namespace {

// Inbox job files are "<id>.job"; the id orders them.
std::optional<std::uint32_t> InboxId(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  if (!name.ends_with(".job")) return std::nullopt;
  return spool::ParseU32(std::string_view(name).substr(0, name.size() - 4));
}

void RemoveFolderContents(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

std::filesystem::path SpoolPortFolder(std::string_view portName) { return spool::PortFolder(portName); }

bool SpoolDeviceAttached(std::string_view portName) {
  // Opened without creating it: no lock file means no device has attached.
  UniqueFd fd(::open(spool::DeviceLockFile(portName).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  // Asks whether a write lock would be refused; the kernel sets the type to F_UNLCK when nothing
  // stands in the way. The lock belongs to the open file, not the process, so a device in this
  // same process is seen too, and closing the probe's descriptor does not release it.
  return ::fcntl(fd.get(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

std::optional<SpoolDevice> SpoolDevice::Attach(std::string_view portName) {
  spool::SpoolState state;
  if (!spool::ReadState(state)) return std::nullopt;
  const spool::PortRecord* port = state.FindLivePort(portName);
  if (!port || port->fileOutput) {
    SetLastError(ERROR_UNKNOWN_PORT);
    return std::nullopt;
  }
  const std::filesystem::path folder = spool::PortFolder(port->name);
  std::error_code ec;
  // Also makes the port's folder, which the lock file below needs.
  std::filesystem::create_directories(folder / "inbox", ec);
  const int fd = ::open(spool::DeviceLockFile(port->name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetLastError(ERROR_WRITE_FAULT);
    return std::nullopt;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // Does not wait: a port that already has a device gives ERROR_BUSY. The clean-up below comes
  // after the lock, or it would delete the values of a running device.
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    ::close(fd);
    SetLastError(ERROR_BUSY);
    return std::nullopt;
  }
  // What a device before this one left: its values, and jobs it had taken
  // but not finished (they go back into the inbox).
  RemoveFolderContents(folder / "values");
  RemoveFolderContents(folder / "queues");
  for (std::filesystem::directory_iterator it(folder / "inbox", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Drops the six characters of .taken, so 12.job.taken becomes 12.job again.
    if (name.ends_with(".job.taken"))
      std::filesystem::rename(it->path(), folder / "inbox" / name.substr(0, name.size() - 6), ec);
  }
  return SpoolDevice(port->name, folder, fd);
}

SpoolDevice::SpoolDevice(std::string port, std::filesystem::path folder, int lockFd)
    : port_(std::move(port)), folder_(std::move(folder)), lockFd_(lockFd) {}

SpoolDevice::SpoolDevice(SpoolDevice&& other) noexcept
    : port_(std::move(other.port_)), folder_(std::move(other.folder_)), lockFd_(other.lockFd_),
      nextPiece_(other.nextPiece_) {
  // Marks the source as detached, so its destructor neither clears the folders nor closes the
  // descriptor now held here.
  other.lockFd_ = -1;
}

SpoolDevice& SpoolDevice::operator=(SpoolDevice&& other) noexcept {
  if (this != &other) {
    // Gives up the port held so far before its descriptor is overwritten.
    Detach();
    port_ = std::move(other.port_);
    folder_ = std::move(other.folder_);
    lockFd_ = other.lockFd_;
    nextPiece_ = other.nextPiece_;
    other.lockFd_ = -1;
  }
  return *this;
}

SpoolDevice::~SpoolDevice() { Detach(); }

void SpoolDevice::Detach() {
  // Already detached or moved from, so a second call does nothing.
  if (lockFd_ < 0) return;
  // Cleared while the lock is still held; after the close another device could attach and lose its
  // new values. The inbox stays for the next device.
  RemoveFolderContents(folder_ / "values");
  RemoveFolderContents(folder_ / "queues");
  ::close(lockFd_);
  lockFd_ = -1;
}

std::size_t SpoolDevice::WaitingJobs() const {
  std::size_t n = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_ / "inbox", ec), end; !ec && it != end; it.increment(ec))
    n += it->path().filename().string().ends_with(".job");
  return n;
}

// Returns nothing both for an empty inbox and for a bad job; `badJob`, when given, is filled just
// in the second case.
std::optional<DeviceJob> SpoolDevice::TakeNextJob(const std::filesystem::path& dataFile, std::string* badJob) {
  if (badJob) badJob->clear();
  const std::filesystem::path inbox = folder_ / "inbox";
  std::optional<std::filesystem::path> next;
  std::optional<std::uint32_t> nextId;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(inbox, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->path().filename().string().ends_with(".job")) continue;
    const auto id = InboxId(it->path());
    if (!id || !nextId || *id < *nextId) {
      next = it->path();
      // A name without a valid number counts as 0, so it is picked ahead of numbered jobs and
      // cannot linger in the inbox behind them. With 12.job and 7.job, 7 is taken.
      nextId = id ? id : std::optional<std::uint32_t>(0);
    }
  }
  if (!next) return std::nullopt;
  const std::filesystem::path taken = next->string() + ".taken";
  // From here the job no longer counts as waiting, and if the device stops before finishing, the
  // next Attach restores it.
  if (::rename(next->c_str(), taken.c_str()) != 0) return std::nullopt;
  UniqueFd fd(::open(taken.c_str(), O_RDONLY | O_CLOEXEC));
  std::size_t offset = 0;
  const auto header = fd.get() >= 0 ? spool::ReadJobHeader(fd.get(), &offset) : std::nullopt;
  struct stat st {};
  // An unreadable job moves to the bad folder, so that it does not block the jobs after it.
  if (!header || ::fstat(fd.get(), &st) != 0 || static_cast<std::uint64_t>(st.st_size) < offset) {
    std::filesystem::create_directories(inbox / "bad", ec);
    std::filesystem::rename(taken, inbox / "bad" / next->filename(), ec);
    if (badJob) *badJob = next->filename().string();
    return std::nullopt;
  }
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size) - offset;
  if (!spool::ReplaceFileFrom(dataFile, fd.get(), offset, size)) {
    // The copy failed, so the job gets its old name back and can be taken again.
    std::filesystem::rename(taken, *next, ec);
    SetLastError(ERROR_WRITE_FAULT);
    return std::nullopt;
  }
  ::unlink(taken.c_str());
  // The taken file was deleted just above, after its data had been copied to `dataFile`; from here
  // the caller holds the job.
  DeviceJob job;
  job.id = header->id;
  job.printer = header->printer;
  job.document = header->document;
  job.datatype = header->datatype;
  job.user = header->user;
  job.submitted = header->submitted;
  job.size = size;
  return job;
}

bool SpoolDevice::PublishValue(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data) {
  return spool::ReplaceFile(spool::DeviceValueFile(port_, name), spool::EncodeDeviceValue(type, data));
}

bool SpoolDevice::WithdrawValue(std::string_view name) {
  std::error_code ec;
  std::filesystem::remove(spool::DeviceValueFile(port_, name), ec);
  // Removing a value that does not exist is no error and returns true.
  return !ec;
}

bool SpoolDevice::QueueValue(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data) {
  char piece[32];
  // Twenty digits hold the largest 64-bit number, and with .piece and the closing zero the name
  // takes 27 of the 32 bytes. One counter serves the queues of all names, so numbers within a
  // queue may have gaps but still rise.
  std::snprintf(piece, sizeof piece, "%020llu.piece", static_cast<unsigned long long>(nextPiece_++));
  return spool::ReplaceFile(spool::DeviceQueueFolder(port_, name) / piece, spool::EncodeDeviceValue(type, data));
}

std::size_t SpoolDevice::QueuedValues(std::string_view name) const {
  return spool::QueuedPieces(spool::DeviceQueueFolder(port_, name)).size();
}

void SpoolDevice::ClearQueue(std::string_view name) {
  // A piece that a reader has already claimed has another name and is not touched.
  for (const auto& piece : spool::QueuedPieces(spool::DeviceQueueFolder(port_, name))) ::unlink(piece.c_str());
}

}  // namespace platform
