// The transparency writer: a grey layer of a page as TransRecords through
// the output callback of a session's colour-layer writer.
//
// Open writes the TransHeader, every band call the records of its rows
// that are not entirely white, close ends the writer's stream. Every piece
// goes out as a complete record, so the callback's owner pads it to four
// bytes. Codes as in transparency_format.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "k315imgprcs2.h"
#include "print_data_writer.h"

namespace engine {

struct TransWriter {
  PrintDataWriter* transWriter = nullptr;  // the session's colour-layer writer (borrowed)
  std::vector<std::uint8_t> greyRow;       // width bytes
  std::int32_t width = 0;
  std::vector<std::uint8_t> codeBuffer;    // run-length code of a span
};

// Writes the header for pages `width` pixels wide (1..65531); a and b go
// into the header's bytes 10 and 11. nullptr with the code in `error`.
std::unique_ptr<TransWriter> OpenTransWriter(PrintDataWriter* colourWriter, std::int32_t width, std::int32_t a,
                                             std::int32_t b, std::int32_t* error);

// The records of the band's rows, numbered from firstRow (0..65535 each);
// `rgbRows` null makes every row white (nothing is written).
[[nodiscard]] std::int32_t WriteTransBand(TransWriter* writer, const std::uint8_t* rgbRows, const BandInfo* band,
                                          std::int32_t firstRow);

// Ends the writer's stream: the callback's result, kTransWriterBadClose for no
// writer.
[[nodiscard]] std::int32_t CloseTransWriter(std::unique_ptr<TransWriter> writer);

}  // namespace engine
