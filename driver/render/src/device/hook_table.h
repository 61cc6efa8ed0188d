// The drawing functions the rendering plug-in hooks, and its hook table.
//
// Every hook but two finds the device's state, calls the universal driver's
// own entry of the same function with its arguments unchanged and returns
// that entry's result; DrvRealizeBrush answers TRUE and calls nothing, and
// DrvStartDoc keeps the document name first (start_doc_hook.cpp). A hook
// whose device has no state, or whose universal-driver entry is missing,
// calls nothing and answers the function's failure value: FALSE, 0, null,
// or kFontDataError for DrvQueryFontData.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/com/ddi.h"

namespace render {

inline constexpr std::size_t kHookCount = 29;

// The hooked functions in table order: the slot of a function in
// OemPdev::unidrvEntry is its position here.
inline constexpr platform::DdiIndex kHookedFunctions[kHookCount] = {
    platform::INDEX_DrvRealizeBrush,       platform::INDEX_DrvDitherColor,
    platform::INDEX_DrvCopyBits,           platform::INDEX_DrvBitBlt,
    platform::INDEX_DrvStretchBlt,         platform::INDEX_DrvTextOut,
    platform::INDEX_DrvStrokePath,         platform::INDEX_DrvFillPath,
    platform::INDEX_DrvStrokeAndFillPath,  platform::INDEX_DrvPaint,
    platform::INDEX_DrvLineTo,             platform::INDEX_DrvStartPage,
    platform::INDEX_DrvSendPage,           platform::INDEX_DrvEscape,
    platform::INDEX_DrvStartDoc,           platform::INDEX_DrvEndDoc,
    platform::INDEX_DrvNextBand,           platform::INDEX_DrvStartBanding,
    platform::INDEX_DrvQueryFont,          platform::INDEX_DrvQueryFontTree,
    platform::INDEX_DrvQueryFontData,      platform::INDEX_DrvQueryAdvanceWidths,
    platform::INDEX_DrvFontManagement,     platform::INDEX_DrvGetGlyphMode,
    platform::INDEX_DrvStretchBltROP,      platform::INDEX_DrvPlgBlt,
    platform::INDEX_DrvTransparentBlt,     platform::INDEX_DrvAlphaBlend,
    platform::INDEX_DrvGradientFill,
};

constexpr std::size_t HookSlot(platform::DdiIndex index) {
  for (std::size_t slot = 0; slot < kHookCount; ++slot)
    if (kHookedFunctions[slot] == index) return slot;
  return kHookCount;
}

// The 29 (index, hook) pairs that EnableDriver hands out.
const platform::DrvFn* HookTable();

// The universal driver's entry in `slot` of the device's state; null when
// the device has no state or the entry is missing.
platform::DdiFunction UnidrvEntry(platform::Dhpdev device, std::size_t slot);

// The DrvStartDoc hook.
std::int32_t StartDocHook(platform::SurfObj* surface, const char16_t* documentName, std::uint32_t jobId);

}  // namespace render
