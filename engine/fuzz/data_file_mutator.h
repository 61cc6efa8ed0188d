// A mutator of colour data files that knows their header.
//
// Random byte changes rarely hit the few header bytes that choose what a
// reader does with a file (its signature, type and depth) and, when they do,
// leave a body of the wrong size, so the reader stops at once. This mutator
// works on an input made of the target's leading bytes, the 116-byte header
// and the body: it sets a header field to a value a reader knows (now and
// then to any value), sizes the body to what a reader of the header takes
// (a look-up table's grid, a number of curves, now and then a byte short),
// changes a leading byte, or lets libFuzzer mutate the body alone, keeping
// the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace data_file_fuzz {

// libFuzzer's own byte mutator: mutates data[0, size) in place within
// maxSize bytes and returns the new size.
using ByteMutator = std::function<std::size_t(std::uint8_t* data, std::size_t size, std::size_t maxSize)>;

// Mutates the input in data[0, size) within maxSize bytes, `lead` bytes
// before the header; the new size. Falls back to `bytes` on the whole
// input now and then, and when the input holds no whole header.
std::size_t MutateDataFile(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                           std::size_t lead, const ByteMutator& bytes);

}  // namespace data_file_fuzz
