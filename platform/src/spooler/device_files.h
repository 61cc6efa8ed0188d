// The files through which a device port's device serves values: where
// they lie and how one is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::spool {

std::filesystem::path DeviceValueFile(std::string_view port, std::string_view name);
std::filesystem::path DeviceQueueFolder(std::string_view port, std::string_view name);
std::filesystem::path DeviceLockFile(std::string_view port);

// A value file: the type (32-bit little-endian), then the bytes.
struct DeviceValue {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};
std::vector<std::uint8_t> EncodeDeviceValue(std::uint32_t type, std::span<const std::uint8_t> data);
// Nothing when the file is missing, shorter than its type or too large.
std::optional<DeviceValue> ReadDeviceValue(const std::filesystem::path& file);

// The queued pieces of a folder, lowest first.
std::vector<std::filesystem::path> QueuedPieces(const std::filesystem::path& folder);

}  // namespace platform::spool
