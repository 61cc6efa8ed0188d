// The leading bytes of the engine's fuzz inputs: which reader takes the rest
// of the input and how. Shared by the targets and the writer of their seeds.
#pragma once

#include <cstdint>

namespace fuzz_input {

// color_data_file_fuzz: byte 0 & kColourReaderMask picks the reader, bit 3
// asks a type-1 table for its weight table; bytes 1..3 seed the pixels.
inline constexpr std::uint8_t kRgbLut = 0;            // look-up table of type 1
inline constexpr std::uint8_t kInkLut = 1;            // type 2
inline constexpr std::uint8_t kInkWhiteLut = 2;       // type 3
inline constexpr std::uint8_t kCalibration = 3;       // calibration without white
inline constexpr std::uint8_t kCalibrationWhite = 4;  // and with white
inline constexpr std::uint8_t kAutoSetting = 5;       // also 7
inline constexpr std::uint8_t kGray = 6;              // the Gray curves of the separation
inline constexpr std::uint8_t kColourReaderMask = 7;
inline constexpr std::uint8_t kWithWeights = 8;

// curve_and_white_table_fuzz: byte 0 % 3 picks the reader, byte 1 is the
// level, bytes 2..3 seed the pixels.
inline constexpr std::uint8_t kWhiteAdjustText = 0;
inline constexpr std::uint8_t kImproveFile = 1;
inline constexpr std::uint8_t kChromaFile = 2;

// side_file_reader_fuzz: byte 0 bit 0 picks the reader, bit 1 is white on
// (transparency); byte 1 is the line width of a layer mask less one.
inline constexpr std::uint8_t kLayerMask = 0;
inline constexpr std::uint8_t kTransparency = 1;
inline constexpr std::uint8_t kSideWhite = 2;

}  // namespace fuzz_input
