// The driver's private DEVMODE part (1952 bytes) and its engineering block:
// a stored format, written by one build and read by another.
//
// Little-endian, 4-byte aligned at most (the part may sit at any 4-byte
// offset of a DEVMODE). Every offset is checked below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "k315imgprcs2.h"

namespace driver {

inline constexpr std::uint32_t kPrivateDevmodeSize = 1952;
inline constexpr std::uint32_t kDriverSignature = 0x4D534654;  // also reported by GetInfo
inline constexpr std::uint32_t kPrivateDevmodeVersion = 1;
inline constexpr std::uint32_t kEngineeringBlockSize = 1756;
inline constexpr std::size_t kDevmodePathSize = 260;  // path fields: at most 259 characters and a NUL

// Overrides of an engineering dialog outside the driver (1756 bytes); they
// count only when `size` is 1756 and both gates are set, `layerFileOutPath`
// whenever it is not empty. Reserved fields are carried unchanged.
struct EngineeringBlock {
  std::uint32_t size;               // 1756
  std::int32_t enabled;             // first gate
  std::int32_t overrideOn;          // second gate
  std::int32_t reserved196;
  std::int32_t halftoneType;        // 0 ordered dither, 1 error diffusion
  std::int32_t separationMode;
  std::int32_t cmykInputCalibrate;
  std::int32_t lutBypass;
  std::int32_t headMoveMode;
  std::int32_t compression;         // 0 none, 1 run-length, 2 zlib
  std::int32_t compressionThreshold;
  std::int32_t bidiShift;           // -8..8
  std::int32_t reserved232;
  std::int32_t inkLimitPercent;     // used only when not 0
  float blackFactor;
  char calibrationPath[kDevmodePathSize];
  char grayPath[kDevmodePathSize];
  char lutPath[kDevmodePathSize];
  char improvePath[kDevmodePathSize];
  std::int32_t dotCountDump;
  std::int32_t customFeeds;
  std::int32_t feedTable[8];        // nozzle rows per pass
  std::int32_t settingsFlag;
  std::int32_t rowCountVariant;
  std::uint8_t spareFlagA;
  std::uint8_t spareFlagB;
  std::uint8_t reserved1334[2];
  std::int32_t debugCopy;
  std::int32_t doublePrintVariant;
  WhiteSettings white;
  std::int32_t keyColorOn;
  std::int32_t keyRed;              // low byte used
  std::int32_t keyGreen;
  std::int32_t keyBlue;
  std::int32_t keyColorRadius;
  std::int32_t reserved1404;
  char layerFileOutPath[kDevmodePathSize];  // not empty: the job writes a layer file instead of printing
  std::int32_t layerKey[3];                 // red, green, blue key of that layer file
  char layerMaskPath[kDevmodePathSize];
};

// The private part: the job settings of the driver's property page, that
// page's bookkeeping, the engineering block and two switches behind it.
struct PrivateDevmode {
  std::uint32_t size;             // 1952
  std::uint32_t signature;        // kDriverSignature
  std::uint32_t version;          // 1
  char16_t jobComment[18];        // NUL-terminated, at most 17 characters
  std::int32_t contrast;          // step 0..40; 0 "never set", 41 read as 0
  std::int32_t inkVolume;         // 0..9
  std::int32_t printMode;         // 0 normal, 1 double printing, 2 yellow/black
  std::int32_t uniDirectional;
  std::int32_t saturation;        // coded like contrast
  std::int32_t noBlackInk;        // "Print with Black ink" unchecked
  std::int32_t colorIndex;        // position in the transparent-colour list
  std::uint32_t transparentRgb;   // key colour 0x00BBGGRR
  std::uint32_t customRgb;        // the user's custom colour 0x00BBGGRR
  std::int32_t customExists;
  std::int32_t customSelected;
  std::int32_t transparentOn;     // key-colour rule on
  std::int32_t tolerance;         // 1..51
  std::int32_t chokeWidth;        // 0..10
  std::int32_t highlight;         // 0, 200, 300 or 400
  std::int32_t maskLevel;         // 1..5; 0 unset, used as 3
  std::int32_t reserved112;
  std::int32_t reserved116;
  std::int32_t colorOnly;         // "Color Only": no white
  std::int32_t whiteOnly;         // "White Only"
  std::uint8_t uiHelper[8];       // the settings plug-in's run-time pointer; a stored value means nothing
  std::uint8_t uiCommonParam[8];  // likewise
  std::uint8_t reserved144[16];
  std::int32_t printQualityIndex;
  std::int32_t platenIndex;
  std::int32_t sheetPageIndex;
  std::uint32_t pageFlags;        // 1 switch-back pending, 2 page decorated, 0x1000 repaint
  std::uint32_t uiFlags;          // bit 0: job comment disabled
  std::int32_t uiLanguage;
  EngineeringBlock engineering;
  std::int32_t colorMatchingOff;  // "Advanced Color Matching" unchecked
  std::int32_t multiPass;
  std::uint8_t reserved1948[4];
};

static_assert(alignof(EngineeringBlock) == 4 && alignof(PrivateDevmode) == 4);
static_assert(sizeof(EngineeringBlock) == kEngineeringBlockSize);
static_assert(offsetof(EngineeringBlock, enabled) == 4);
static_assert(offsetof(EngineeringBlock, overrideOn) == 8);
static_assert(offsetof(EngineeringBlock, reserved196) == 12);
static_assert(offsetof(EngineeringBlock, halftoneType) == 16);
static_assert(offsetof(EngineeringBlock, separationMode) == 20);
static_assert(offsetof(EngineeringBlock, cmykInputCalibrate) == 24);
static_assert(offsetof(EngineeringBlock, lutBypass) == 28);
static_assert(offsetof(EngineeringBlock, headMoveMode) == 32);
static_assert(offsetof(EngineeringBlock, compression) == 36);
static_assert(offsetof(EngineeringBlock, compressionThreshold) == 40);
static_assert(offsetof(EngineeringBlock, bidiShift) == 44);
static_assert(offsetof(EngineeringBlock, reserved232) == 48);
static_assert(offsetof(EngineeringBlock, inkLimitPercent) == 52);
static_assert(offsetof(EngineeringBlock, blackFactor) == 56);
static_assert(offsetof(EngineeringBlock, calibrationPath) == 60);
static_assert(offsetof(EngineeringBlock, grayPath) == 320);
static_assert(offsetof(EngineeringBlock, lutPath) == 580);
static_assert(offsetof(EngineeringBlock, improvePath) == 840);
static_assert(offsetof(EngineeringBlock, dotCountDump) == 1100);
static_assert(offsetof(EngineeringBlock, customFeeds) == 1104);
static_assert(offsetof(EngineeringBlock, feedTable) == 1108);
static_assert(offsetof(EngineeringBlock, settingsFlag) == 1140);
static_assert(offsetof(EngineeringBlock, rowCountVariant) == 1144);
static_assert(offsetof(EngineeringBlock, spareFlagA) == 1148);
static_assert(offsetof(EngineeringBlock, spareFlagB) == 1149);
static_assert(offsetof(EngineeringBlock, reserved1334) == 1150);
static_assert(offsetof(EngineeringBlock, debugCopy) == 1152);
static_assert(offsetof(EngineeringBlock, doublePrintVariant) == 1156);
static_assert(offsetof(EngineeringBlock, white) == 1160 && sizeof(WhiteSettings) == 40);
static_assert(offsetof(EngineeringBlock, keyColorOn) == 1200);
static_assert(offsetof(EngineeringBlock, keyRed) == 1204);
static_assert(offsetof(EngineeringBlock, keyGreen) == 1208);
static_assert(offsetof(EngineeringBlock, keyBlue) == 1212);
static_assert(offsetof(EngineeringBlock, keyColorRadius) == 1216);
static_assert(offsetof(EngineeringBlock, reserved1404) == 1220);
static_assert(offsetof(EngineeringBlock, layerFileOutPath) == 1224);
static_assert(offsetof(EngineeringBlock, layerKey) == 1484);
static_assert(offsetof(EngineeringBlock, layerMaskPath) == 1496);

static_assert(sizeof(PrivateDevmode) == kPrivateDevmodeSize);
static_assert(offsetof(PrivateDevmode, signature) == 4);
static_assert(offsetof(PrivateDevmode, version) == 8);
static_assert(offsetof(PrivateDevmode, jobComment) == 12);
static_assert(offsetof(PrivateDevmode, contrast) == 48);
static_assert(offsetof(PrivateDevmode, inkVolume) == 52);
static_assert(offsetof(PrivateDevmode, printMode) == 56);
static_assert(offsetof(PrivateDevmode, uniDirectional) == 60);
static_assert(offsetof(PrivateDevmode, saturation) == 64);
static_assert(offsetof(PrivateDevmode, noBlackInk) == 68);
static_assert(offsetof(PrivateDevmode, colorIndex) == 72);
static_assert(offsetof(PrivateDevmode, transparentRgb) == 76);
static_assert(offsetof(PrivateDevmode, customRgb) == 80);
static_assert(offsetof(PrivateDevmode, customExists) == 84);
static_assert(offsetof(PrivateDevmode, customSelected) == 88);
static_assert(offsetof(PrivateDevmode, transparentOn) == 92);
static_assert(offsetof(PrivateDevmode, tolerance) == 96);
static_assert(offsetof(PrivateDevmode, chokeWidth) == 100);
static_assert(offsetof(PrivateDevmode, highlight) == 104);
static_assert(offsetof(PrivateDevmode, maskLevel) == 108);
static_assert(offsetof(PrivateDevmode, reserved112) == 112);
static_assert(offsetof(PrivateDevmode, reserved116) == 116);
static_assert(offsetof(PrivateDevmode, colorOnly) == 120);
static_assert(offsetof(PrivateDevmode, whiteOnly) == 124);
static_assert(offsetof(PrivateDevmode, uiHelper) == 128);
static_assert(offsetof(PrivateDevmode, uiCommonParam) == 136);
static_assert(offsetof(PrivateDevmode, reserved144) == 144);
static_assert(offsetof(PrivateDevmode, printQualityIndex) == 160);
static_assert(offsetof(PrivateDevmode, platenIndex) == 164);
static_assert(offsetof(PrivateDevmode, sheetPageIndex) == 168);
static_assert(offsetof(PrivateDevmode, pageFlags) == 172);
static_assert(offsetof(PrivateDevmode, uiFlags) == 176);
static_assert(offsetof(PrivateDevmode, uiLanguage) == 180);
static_assert(offsetof(PrivateDevmode, engineering) == 184);
static_assert(offsetof(PrivateDevmode, engineering) + offsetof(EngineeringBlock, white) == 1344);
static_assert(offsetof(PrivateDevmode, engineering) + offsetof(EngineeringBlock, layerMaskPath) == 1680);
static_assert(offsetof(PrivateDevmode, colorMatchingOff) == 1940);
static_assert(offsetof(PrivateDevmode, multiPass) == 1944);
static_assert(offsetof(PrivateDevmode, reserved1948) == 1948);

}  // namespace driver
