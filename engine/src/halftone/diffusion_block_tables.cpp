// The diffusion's tables in the chain's units, for the vector loops.
#include "diffusion_block_tables.h"

namespace engine {

const DiffusionBlockTables& DiffusionTablesOfBlocks() {
  static const DiffusionBlockTables tables = [] {
    DiffusionBlockTables t{};
    for (int j = 0; j < kThresholdTableSize + 16; ++j) t.thresholdBytes[j] = kThresholdTable[j % kThresholdTableSize];
    for (int j = 0; j < kThresholdTableSize + kDiffusionBlock; ++j)
      t.thresholds[j] = static_cast<std::int32_t>(kThresholdTable[j % kThresholdTableSize]) * 65536;
    for (int j = 0; j < kSeedTableSize + kDiffusionBlock; ++j) t.seeds[j] = kSeedTable[j % kSeedTableSize] * 65536;
    return t;
  }();
  return tables;
}

}  // namespace engine
