// A mutator of print-data jobs that works on whole records.
//
// Random byte changes mostly break a record's framing (its length field,
// its padding), after which the parser stops at the first bad record and
// never reaches what follows. This mutator splits a job into its items
// (the preamble's zero bytes, the job start and end, records), changes one
// thing at the level of records (a payload mutated by libFuzzer, a payload
// cut or grown, a record repeated (up to 256 times), dropped, moved or given
// another code, the job start given another layout), and writes the job out
// again with every length and padding right and every checksum record
// holding the word sum of the record before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vlp_fuzz {

// libFuzzer's own byte mutator: mutates data[0, size) in place within
// maxSize bytes and returns the new size.
using ByteMutator = std::function<std::size_t(std::uint8_t* data, std::size_t size, std::size_t maxSize)>;

// Mutates the job in data[0, size) within maxSize bytes; the new size. Falls
// back to `bytes` on the whole input when the job has no record or the
// result would not fit.
std::size_t MutateJobRecords(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                             const ByteMutator& bytes);

// The pixels of the preview that the job's first layer start makes, as the
// parser works them out from the resolution and platen records before it;
// 0 where the job has no layer start, a resolution or platen record before
// it that the parser refuses, or a platen too large for a preview. A guess
// for steering: records the parser would stop at are not looked at.
std::int64_t PreviewPixels(const std::uint8_t* data, std::size_t size);

}  // namespace vlp_fuzz
