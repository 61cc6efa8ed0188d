// The universal driver's own drawing entries: recorders of their calls.
#include "host/unidrv_entries.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace pxprint {
namespace {

using namespace platform;

// Builds the table of drawing functions that stands in for a universal driver which draws nothing.
// Each entry points at a function stamped out from a template for one index, signature and fixed
// answer. When called, it turns its arguments into numbers, appends them to one process-wide log
// and returns that answer. The host takes the table from UnidrvEntries, lets the plug-in call
// through it, and empties the log with Take to see what arrived. The log is the only changing
// state, and a mutex guards it.
template <typename T>
std::uintptr_t AsNumber(T value) {
  // Signed values wrap when widened: an argument of -1 is logged as the largest uintptr_t.
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<std::uintptr_t>(value);
  else
    return static_cast<std::uintptr_t>(value);
}

// The branch is picked at compile time from the static type of the first argument, so a new
// signature needs no registration here. A null surface gives a null device instead of being
// dereferenced.
template <typename T>
Dhpdev DeviceOf(T first) {
  if constexpr (std::is_same_v<T, SurfObj*>)
    return first ? first->dhpdev : nullptr;
  else if constexpr (std::is_same_v<T, Dhpdev>)
    return first;
  else
    return nullptr;
}

// Declared without a body, so an Fn that is not a plain function pointer with at least one
// parameter fails to compile.
template <DdiIndex Index, typename Fn, auto Answer>
struct Recorder;

// Takes Fn apart so that Call gets exactly the same parameters and result. This matters because
// the caller reaches Call through a cast pointer, where the compiler can no longer check the
// signature.
template <DdiIndex Index, auto Answer, typename R, typename First, typename... Rest>
struct Recorder<Index, R (*)(First, Rest...), Answer> {
  static R Call(First first, Rest... rest) {
    // Pointers are kept as addresses only; what they point at may be gone when the log is read, so
    // it must not be followed from there.
    DdiCallLog::Instance().Add({Index, DeviceOf(first), {AsNumber(first), AsNumber(rest)...}});
    return Answer;
  }
};

// The default answer of 1 does not convert to a pointer, so an entry that returns one has to name
// nullptr. The cast drops the signature, leaving the index as the only clue to the type to call it
// by.
template <DdiIndex Index, typename Fn, auto Answer = 1>
DrvFn Entry() {
  return {Index, reinterpret_cast<DdiFunction>(&Recorder<Index, Fn, Answer>::Call)};
}

struct Named {
  DdiIndex index;
  const char* name;
};
// Searched by index, so the order is free. A function added to the table in UnidrvEntries needs a
// line here too, or DdiName answers "?" for it.
constexpr Named kNames[] = {
    {INDEX_DrvRealizeBrush, "DrvRealizeBrush"},   {INDEX_DrvDitherColor, "DrvDitherColor"},
    {INDEX_DrvCopyBits, "DrvCopyBits"},           {INDEX_DrvBitBlt, "DrvBitBlt"},
    {INDEX_DrvStretchBlt, "DrvStretchBlt"},       {INDEX_DrvTextOut, "DrvTextOut"},
    {INDEX_DrvStrokePath, "DrvStrokePath"},       {INDEX_DrvFillPath, "DrvFillPath"},
    {INDEX_DrvStrokeAndFillPath, "DrvStrokeAndFillPath"}, {INDEX_DrvPaint, "DrvPaint"},
    {INDEX_DrvLineTo, "DrvLineTo"},               {INDEX_DrvStartPage, "DrvStartPage"},
    {INDEX_DrvSendPage, "DrvSendPage"},           {INDEX_DrvEscape, "DrvEscape"},
    {INDEX_DrvStartDoc, "DrvStartDoc"},           {INDEX_DrvEndDoc, "DrvEndDoc"},
    {INDEX_DrvNextBand, "DrvNextBand"},           {INDEX_DrvStartBanding, "DrvStartBanding"},
    {INDEX_DrvQueryFont, "DrvQueryFont"},         {INDEX_DrvQueryFontTree, "DrvQueryFontTree"},
    {INDEX_DrvQueryFontData, "DrvQueryFontData"}, {INDEX_DrvQueryAdvanceWidths, "DrvQueryAdvanceWidths"},
    {INDEX_DrvFontManagement, "DrvFontManagement"}, {INDEX_DrvGetGlyphMode, "DrvGetGlyphMode"},
    {INDEX_DrvStretchBltROP, "DrvStretchBltROP"}, {INDEX_DrvPlgBlt, "DrvPlgBlt"},
    {INDEX_DrvTransparentBlt, "DrvTransparentBlt"}, {INDEX_DrvAlphaBlend, "DrvAlphaBlend"},
    {INDEX_DrvGradientFill, "DrvGradientFill"},
};

}  // namespace

DdiCallLog& DdiCallLog::Instance() {
  // Built on first use, and the language makes that safe when several threads arrive together.
  static DdiCallLog log;
  return log;
}

void DdiCallLog::Add(DdiCall call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

std::vector<DdiCall> DdiCallLog::Take() {
  std::lock_guard lock(mutex_);
  // Emptying and handing over happen under one lock, so a call recorded at the same moment lands
  // in this batch or the next, never in both or neither.
  return std::exchange(calls_, {});
}

std::vector<DrvFn> UnidrvEntries(std::span<const DdiIndex> omitted) {
  const DrvFn all[] = {
      Entry<INDEX_DrvRealizeBrush, DrvRealizeBrushFn>(),
      Entry<INDEX_DrvDitherColor, DrvDitherColorFn, 0>(),
      Entry<INDEX_DrvCopyBits, DrvCopyBitsFn>(),
      Entry<INDEX_DrvBitBlt, DrvBitBltFn>(),
      Entry<INDEX_DrvStretchBlt, DrvStretchBltFn>(),
      Entry<INDEX_DrvTextOut, DrvTextOutFn>(),
      Entry<INDEX_DrvStrokePath, DrvStrokePathFn>(),
      Entry<INDEX_DrvFillPath, DrvFillPathFn>(),
      Entry<INDEX_DrvStrokeAndFillPath, DrvStrokeAndFillPathFn>(),
      Entry<INDEX_DrvPaint, DrvPaintFn>(),
      Entry<INDEX_DrvLineTo, DrvLineToFn>(),
      Entry<INDEX_DrvStartPage, DrvStartPageFn>(),
      Entry<INDEX_DrvSendPage, DrvSendPageFn>(),
      Entry<INDEX_DrvEscape, DrvEscapeFn, 0>(),
      Entry<INDEX_DrvStartDoc, DrvStartDocFn>(),
      Entry<INDEX_DrvEndDoc, DrvEndDocFn>(),
      Entry<INDEX_DrvNextBand, DrvNextBandFn>(),
      Entry<INDEX_DrvStartBanding, DrvStartBandingFn>(),
      Entry<INDEX_DrvQueryFont, DrvQueryFontFn, nullptr>(),
      Entry<INDEX_DrvQueryFontTree, DrvQueryFontTreeFn, nullptr>(),
      Entry<INDEX_DrvQueryFontData, DrvQueryFontDataFn, 0>(),
      Entry<INDEX_DrvQueryAdvanceWidths, DrvQueryAdvanceWidthsFn>(),
      Entry<INDEX_DrvFontManagement, DrvFontManagementFn, 0>(),
      Entry<INDEX_DrvGetGlyphMode, DrvGetGlyphModeFn, 0>(),
      Entry<INDEX_DrvStretchBltROP, DrvStretchBltROPFn>(),
      Entry<INDEX_DrvPlgBlt, DrvPlgBltFn>(),
      Entry<INDEX_DrvTransparentBlt, DrvTransparentBltFn>(),
      Entry<INDEX_DrvAlphaBlend, DrvAlphaBlendFn>(),
      Entry<INDEX_DrvGradientFill, DrvGradientFillFn>(),
  };
  std::vector<DrvFn> entries;
  // Keeps the table's order. An omitted index that is repeated or not in the table changes
  // nothing, and an empty list keeps every entry.
  for (const DrvFn& fn : all)
    if (std::find(omitted.begin(), omitted.end(), static_cast<DdiIndex>(fn.iFunc)) == omitted.end())
      entries.push_back(fn);
  return entries;
}

const char* DdiName(DdiIndex index) {
  for (const Named& n : kNames)
    if (n.index == index) return n.name;
  return "?";
}

}  // namespace pxprint
