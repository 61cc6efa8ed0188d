// CLogCollector: the Get Log collection: the header chunks, the printer's
// date, version, twenty data blocks, log version and the logs of both
// sides read through the application's channel into a chunk file, which
// becomes the ".zlg" file named after the printer's serial number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log/chunk_file.h"

namespace maint {

class CMaintenanceApp;

// What the collection reports while it runs, and asks.
class CollectProgress {
 public:
  virtual ~CollectProgress() = default;
  virtual void Step() = 0;                // the progress bar moves on by one (of 20)
  virtual bool Cancelled() { return false; }
};

// The collection's blocks: code and tag number, in the order read.
struct LogBlock {
  std::uint32_t code;
  const char* tag;  // "B01" ... "B13", the side's letter follows
};
extern const LogBlock kLogBlocks[10];

inline constexpr std::uint32_t kSerialBlock = 0x8013;
inline constexpr std::uint32_t kLogProgressBytes = 400000;

class CLogCollector {
 public:
  CLogCollector(CMaintenanceApp& app, CollectProgress& progress) : app_(app), progress_(progress) {}

  // The whole collection into `folder` (printer: the application's
  // printer name). 0, or a negative CollectCode with no file of this
  // collection left behind.
  std::int32_t Collect(std::string_view folder, std::string_view customer, std::string_view comment);

  std::uint32_t serial() const { return serial_; }
  const std::string& filePath() const { return filePath_; }

 private:
  std::int32_t CollectAll(std::string_view customer, std::string_view comment);
  bool WriteHeaderChunks(std::string_view customer, std::string_view comment);
  std::int32_t ReadInfoAndBlocks();
  std::int32_t ReadBlock(std::uint32_t code, bool left, std::vector<std::uint8_t>& frame);
  std::int32_t ReadLog();
  std::int32_t ReadLogData(bool left);
  bool ReadLogSide(bool left, std::uint32_t& total);
  bool ReadLogFrame(std::uint8_t* last, std::uint32_t* pushed);
  // Pumps the messages; true when the user cancelled meanwhile.
  bool PumpCancelled();

  CMaintenanceApp& app_;
  CollectProgress& progress_;
  CChunkFile chunk_;
  std::uint32_t serial_ = 0;
  std::string logVersion_;
  std::string filePath_;
};

// The text of the "PCDT" chunk: the system's version.
std::string ComputerDescription();

}  // namespace maint
