// What px-print tells the user: the step it is at, the image, the platen and
// the print's place on it, the driver's messages, failures and the result.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_page.h"
#include "image/placement.h"
#include "platform/files/write_failure.h"

namespace pxprint {

// What px-print is doing, named when memory runs out on the way.
void SetStep(const char* step);
const char* CurrentStep();

// "px-print: MESSAGE" on standard error; returns the exit code of a failed job.
int Failure(const std::string& message);
// "px-print: warning: MESSAGE" on standard error.
void Warn(const std::string& message);

// The platen of the job, as the report names it.
struct ReportedPlaten {
  std::uint32_t id;
  const char* name;
  PlatenArea area;
};

// The image, the platen and the print's size and place on it, with a
// warning when the print is cut at the platen's edge and a note when more
// copies are asked for than the printer prints.
void ReportPage(const std::string& image, const ImageFacts& facts, const ReportedPlaten& platen,
                const Placement& at, long copies);

// The driver's message to its job companion, with the code's name and
// meaning; px-print stands in for the companion while a job prints.
void ShowDriverMessage(const std::string& text);
// A file that could not be written, in words: "the disk is full: PATH
// (HOST PATH) cannot be written" for a full disk.
std::string WriteFailureText(const platform::WriteFailure& failure);

// The code of the driver's last message (0: none).
std::int32_t LastDriverCode();

}  // namespace pxprint
