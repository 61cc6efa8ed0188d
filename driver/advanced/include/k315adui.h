// K315AdUi: the advanced-settings dialog library of the printer driver.
//
// The main setting page loads it by full path from its own folder for each
// click on its Advanced button, calls `AdvancedDlg` with its block of
// advanced settings and the page's language, and unloads it again. The
// library exports this entry and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

// The advanced settings the main page keeps between the dialog and Apply:
// 13 signed 32-bit values, passed by address.
struct AdvancedSettings {
  std::int32_t printMode;       // 0 normal, 1 double printing, 2 yellow/black printing
  std::int32_t inkVolume;       // 0..9, 0 is the scale's "10" (full ink)
  std::int32_t uniDirectional;  // 0/1
  std::int32_t multiPass;       // 0/1
  std::int32_t whiteEnabled;    // 0 Color Only; set by the page, never stored
  std::int32_t colorIndex;      // position in the transparent-colour list
  std::uint32_t transparentRgb; // 0x00BBGGRR
  std::int32_t transparentOn;   // 0/1
  std::int32_t tolerance;       // 1..51; 0 opens as 31
  std::int32_t chokeWidth;      // 0..10
  std::int32_t customSelected;  // 0/1
  std::int32_t customExists;    // 0/1
  std::uint32_t customRgb;      // 0x00BBGGRR
};
static_assert(sizeof(AdvancedSettings) == 52);
static_assert(offsetof(AdvancedSettings, whiteEnabled) == 16);
static_assert(offsetof(AdvancedSettings, transparentRgb) == 24);
static_assert(offsetof(AdvancedSettings, customRgb) == 48);

extern "C" {

// Runs the advanced dialog modally in `language` (1031, 1033, 1036, 1040,
// 1041 or 3082) on the caller's thread; the block is changed only when the
// user confirms with OK. Nothing happens for a null block.
void AdvancedDlg(AdvancedSettings* settings, std::uint32_t language);

}  // extern "C"

using AdvancedDlgFn = void (*)(AdvancedSettings* settings, std::uint32_t language);
