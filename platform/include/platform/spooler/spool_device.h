// The device side of a device port: what the printer behind the port sees.
//
// A port's folder <root>/spooler/ports/<port>/ (the name percent-coded,
// lower case) holds:
//   inbox/<id>.job            finished jobs, each renamed in whole by the
//                             spooler (header and data, job_file.h)
//   device.lock               locked by the attached device while it runs
//   values/<name>             plain values the device serves
//   queues/<name>/<seq>.piece values handed out once each, lowest first
// Value files hold the type (32-bit little-endian) and the bytes. A device
// writes every file beside its place and renames it in, so readers never
// see half a value. One device at a time is attached to a port; its lock
// goes with its process, and a printer whose device is gone serves none of
// its values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// One job taken from a port.
struct DeviceJob {
  std::uint32_t id = 0;
  std::string printer;
  std::string document;
  std::string datatype;
  std::string user;
  std::int64_t submitted = 0;  // seconds since 1970
  std::uint64_t size = 0;      // bytes of data
};

class SpoolDevice {
 public:
  // Attaches to a device port of the current root; nothing when the port is
  // not a device port (ERROR_UNKNOWN_PORT) or another device is attached
  // (ERROR_BUSY), with the reason in the last error. Jobs that a device
  // before it had taken but not finished go back into the inbox.
  static std::optional<SpoolDevice> Attach(std::string_view portName);
  SpoolDevice(SpoolDevice&& other) noexcept;
  SpoolDevice& operator=(SpoolDevice&& other) noexcept;
  ~SpoolDevice();  // detaches: its values and queues are withdrawn

  const std::string& portName() const { return port_; }

  // The oldest job waiting; its data is written to `dataFile` (a host path,
  // replaced whole) and the job leaves the inbox. Nothing when none waits;
  // a job file that cannot be read is moved aside to inbox/bad/ and
  // reported through `badJob` (its file name there).
  std::optional<DeviceJob> TakeNextJob(const std::filesystem::path& dataFile, std::string* badJob = nullptr);
  std::size_t WaitingJobs() const;

  // Plain values: set (replaced whole) and withdrawn.
  bool PublishValue(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data);
  bool WithdrawValue(std::string_view name);
  // Queued values: each handed out once, in the order queued.
  bool QueueValue(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data);
  std::size_t QueuedValues(std::string_view name) const;
  void ClearQueue(std::string_view name);

 private:
  SpoolDevice(std::string port, std::filesystem::path folder, int lockFd);
  void Detach();

  std::string port_;
  std::filesystem::path folder_;
  int lockFd_ = -1;
  std::uint64_t nextPiece_ = 1;
};

// True while a device is attached to the port.
bool SpoolDeviceAttached(std::string_view portName);

// The port's folder; a device may keep files of its own in a folder below
// it other than inbox, values and queues.
std::filesystem::path SpoolPortFolder(std::string_view portName);

}  // namespace platform
