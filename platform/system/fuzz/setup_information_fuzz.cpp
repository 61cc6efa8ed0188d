// libFuzzer target of the set-up information reader: any text as the file.
// Inputs of odd length are read without asking for the reason of a refusal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup_information.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto setup =
      platform::printui::FindDriverSetup(text, "Quorvex PX-315", "x64", size % 2 ? nullptr : &error);
  if (!setup) {
    if (size % 2 == 0 && error.empty()) std::abort();
    return 0;
  }
  // Whatever the file says, only plain names leave the reader.
  for (const std::string& file : setup->copyFiles)
    if (!platform::printui::IsPlainFileName(file)) std::abort();
  if (!platform::printui::IsPlainFileName(setup->driverFile)) std::abort();
  return 0;
}
