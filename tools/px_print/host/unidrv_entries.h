// The universal printer driver's own drawing entries, as the host hands them
// to the rendering plug-in's EnablePDEV: each one records its call and
// answers as a driver that draws nothing itself (TRUE, 0 or null).
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/com/ddi.h"

namespace pxprint {

// One call of an entry: its index, the device it was called for (from its
// surface or device handle; null for DrvRealizeBrush) and every argument as
// a number (pointers by address).
struct DdiCall {
  platform::DdiIndex index;
  platform::Dhpdev device;
  std::vector<std::uintptr_t> arguments;
};

// The calls every entry has recorded, process-wide, in order.
class DdiCallLog {
 public:
  static DdiCallLog& Instance();
  void Add(DdiCall call);
  std::vector<DdiCall> Take();  // the calls so far; the log starts again

 private:
  std::mutex mutex_;
  std::vector<DdiCall> calls_;
};

// The entries of every drawing function the plug-in may hook, less those
// in `omitted` (a universal driver that lacks them).
std::vector<platform::DrvFn> UnidrvEntries(std::span<const platform::DdiIndex> omitted = {});

// The name of a drawing function ("DrvStartDoc").
const char* DdiName(platform::DdiIndex index);

}  // namespace pxprint
