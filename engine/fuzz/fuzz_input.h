// The leading bytes of the engine's fuzz inputs: which reader takes the rest
// of the input and how. Shared by the targets and the writer of their seeds.
#pragma once

#include <cstdint>

namespace fuzz_input {

// color_data_file_fuzz: byte 0 & kColourReaderMask picks the reader, bit 3
// asks a type-1 table for its weight table; bytes 1..3 seed the pixels, the
// line length and the curves; the colour data file follows.
inline constexpr std::uint8_t kRgbLut = 0;            // look-up table of type 1
inline constexpr std::uint8_t kInkLut = 1;            // type 2
inline constexpr std::uint8_t kInkWhiteLut = 2;       // type 3
inline constexpr std::uint8_t kCalibration = 3;       // calibration without white
inline constexpr std::uint8_t kCalibrationWhite = 4;  // and with white
inline constexpr std::uint8_t kAutoSetting = 5;       // also 7
inline constexpr std::uint8_t kGray = 6;              // the Gray curves of the separation
inline constexpr std::uint8_t kColourReaderMask = 7;
inline constexpr std::uint8_t kWithWeights = 8;
// Bits 4..6 of byte 0 pick the vector target that converts an ink table's
// lines (among those built in and supported); bit 7 has a type-1 table
// rebuilt for depth 10, as the custom conversion asks, instead of its own.
inline constexpr int kVectorTargetShift = 4;
inline constexpr std::uint8_t kVectorTargetMask = 7;
inline constexpr std::uint8_t kRebuildForDepth10 = 0x80;

// curve_and_white_table_fuzz: (byte 0 & 0x7F) % 3 picks the reader and bit
// 7 whether the file is taken from the data folder by the engine's own
// entry; byte 1 is the level (signed); bytes 2..3 seed the pixels and byte 3
// the white table's start.
inline constexpr std::uint8_t kWhiteAdjustText = 0;
inline constexpr std::uint8_t kImproveFile = 1;
inline constexpr std::uint8_t kChromaFile = 2;
inline constexpr std::uint8_t kFromDataFolder = 0x80;

// side_file_reader_fuzz: byte 0 bit 0 picks the reader, bit 1 is white on
// (transparency); byte 1 is the line width of a layer mask less one. The
// other bits of byte 0 change the calls the way a faulty caller would; the
// colour stage's own calls have them all clear.
inline constexpr std::uint8_t kLayerMask = 0;
inline constexpr std::uint8_t kTransparency = 1;
inline constexpr std::uint8_t kSideWhite = 2;
inline constexpr std::uint8_t kSideFourPlanes = 4;      // the line has no white plane
inline constexpr std::uint8_t kSideSpanMask = 0x18;     // the line's span:
inline constexpr std::uint8_t kSideSpanNarrower = 0x08; //   one position short of the width
inline constexpr std::uint8_t kSideSpanPastRow = 0x10;  //   running past the row's end
inline constexpr std::uint8_t kSideSpanNegative = 0x18; //   starting before the row
inline constexpr std::uint8_t kSideNoErrorCode = 0x20;  // the open is given no place for its code
inline constexpr std::uint8_t kSideNoFile = 0x40;       // the file is not there
inline constexpr std::uint8_t kSideCallAgain = 0x80;    // the row is asked for again after a failure

}  // namespace fuzz_input
