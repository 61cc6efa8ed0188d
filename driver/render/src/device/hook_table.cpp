// The hook table: pass-through hooks to the universal driver's own entries.
#include "device/hook_table.h"

#include "device/oem_pdev.h"

namespace render {
namespace {

using namespace platform;

// The two overloads let one template serve functions that start with a surface and functions that
// start with a device handle; the type of the first argument chooses at compile time. A null
// surface becomes a null device, for which UnidrvEntry finds no entry.
Dhpdev DeviceOf(SurfObj* surface) { return surface ? surface->dhpdev : nullptr; }
Dhpdev DeviceOf(Dhpdev device) { return device; }

// The hook of `Index`: the device from its first argument, then the
// universal driver's entry of the same slot with the arguments unchanged,
// or `Failure` when there is none.
template <DdiIndex Index, typename Fn, auto Failure>
struct PassThrough;

// Matching on the function pointer type splits it into result, first argument and rest, so Call
// gets exactly the signature of the function it stands in for.
template <DdiIndex Index, auto Failure, typename R, typename First, typename... Rest>
struct PassThrough<Index, R (*)(First, Rest...), Failure> {
  // HookSlot answers kHookCount for an index that is not in kHookedFunctions, so a hook for an
  // unlisted function does not compile.
  static_assert(HookSlot(Index) < kHookCount);
  static R Call(First first, Rest... rest) {
    const DdiFunction entry = UnidrvEntry(DeviceOf(first), HookSlot(Index));
    if (!entry) return Failure;
    // The entry is stored under a general function type and must be cast back to its real
    // signature before the call.
    return reinterpret_cast<R (*)(First, Rest...)>(entry)(first, rest...);
  }
};

// The default 0 suits functions with an integer result. Functions that return a pointer must name
// nullptr, because an int template argument does not convert to a pointer.
template <DdiIndex Index, typename Fn, auto Failure = 0>
DrvFn Hook() {
  return {Index, reinterpret_cast<DdiFunction>(&PassThrough<Index, Fn, Failure>::Call)};
}

// Brushes are realized by no one: the plug-in draws nothing itself.
std::int32_t RealizeBrushHook(BrushObj*, SurfObj*, SurfObj*, SurfObj*, XlateObj*, std::uint32_t) { return 1; }

// Taking the function as a template argument of type Fn checks its signature at compile time,
// before the cast to the general type hides it.
template <typename Fn, Fn Function>
DrvFn Own(DdiIndex index) {
  return {index, reinterpret_cast<DdiFunction>(Function)};
}

// Pass-through hooks find their slot by index, not by their row here. The array size rejects a
// surplus row, but a missing one would compile and leave a zeroed pair at the end, which
// EnableDriver would still count among the 29.
const DrvFn kTable[kHookCount] = {
    Own<DrvRealizeBrushFn, &RealizeBrushHook>(INDEX_DrvRealizeBrush),
    Hook<INDEX_DrvDitherColor, DrvDitherColorFn>(),
    Hook<INDEX_DrvCopyBits, DrvCopyBitsFn>(),
    Hook<INDEX_DrvBitBlt, DrvBitBltFn>(),
    Hook<INDEX_DrvStretchBlt, DrvStretchBltFn>(),
    Hook<INDEX_DrvTextOut, DrvTextOutFn>(),
    Hook<INDEX_DrvStrokePath, DrvStrokePathFn>(),
    Hook<INDEX_DrvFillPath, DrvFillPathFn>(),
    Hook<INDEX_DrvStrokeAndFillPath, DrvStrokeAndFillPathFn>(),
    Hook<INDEX_DrvPaint, DrvPaintFn>(),
    Hook<INDEX_DrvLineTo, DrvLineToFn>(),
    Hook<INDEX_DrvStartPage, DrvStartPageFn>(),
    Hook<INDEX_DrvSendPage, DrvSendPageFn>(),
    Hook<INDEX_DrvEscape, DrvEscapeFn>(),
    Own<DrvStartDocFn, &StartDocHook>(INDEX_DrvStartDoc),
    Hook<INDEX_DrvEndDoc, DrvEndDocFn>(),
    Hook<INDEX_DrvNextBand, DrvNextBandFn>(),
    Hook<INDEX_DrvStartBanding, DrvStartBandingFn>(),
    Hook<INDEX_DrvQueryFont, DrvQueryFontFn, nullptr>(),
    Hook<INDEX_DrvQueryFontTree, DrvQueryFontTreeFn, nullptr>(),
    Hook<INDEX_DrvQueryFontData, DrvQueryFontDataFn, kFontDataError>(),
    Hook<INDEX_DrvQueryAdvanceWidths, DrvQueryAdvanceWidthsFn>(),
    Hook<INDEX_DrvFontManagement, DrvFontManagementFn>(),
    Hook<INDEX_DrvGetGlyphMode, DrvGetGlyphModeFn>(),
    Hook<INDEX_DrvStretchBltROP, DrvStretchBltROPFn>(),
    Hook<INDEX_DrvPlgBlt, DrvPlgBltFn>(),
    Hook<INDEX_DrvTransparentBlt, DrvTransparentBltFn>(),
    Hook<INDEX_DrvAlphaBlend, DrvAlphaBlendFn>(),
    Hook<INDEX_DrvGradientFill, DrvGradientFillFn>(),
};

}  // namespace

const DrvFn* HookTable() { return kTable; }

DdiFunction UnidrvEntry(Dhpdev device, std::size_t slot) {
  const OemPdev* pdev = PdevOf(device);
  // The bound also covers HookSlot's "not found" value: slot 29 gives null and does not read past
  // the array.
  return pdev && slot < kHookCount ? pdev->unidrvEntry[slot] : nullptr;
}

}  // namespace render
