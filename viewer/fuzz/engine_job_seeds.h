// Print jobs made by the engine for the parser's seeds: a small page printed
// in every layer configuration the driver offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlp_fuzz {

struct EngineJob {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Prints the page through the engine in each configuration; the engine
// finds its data files in `dataFolder`. A configuration the engine refuses
// is named in `refused`.
std::vector<EngineJob> PrintEngineJobs(const std::string& dataFolder, std::vector<std::string>* refused);

}  // namespace vlp_fuzz
