// The default colour data set: every data file the engine and the driver
// read, in its exact format, from the ink model of ink_model.h.
#pragma once

#include <string>
#include <vector>

namespace datafiles {

struct DataFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Every file of the set, by its shipped name.
std::vector<DataFile> DefaultDataSet();

}  // namespace datafiles
