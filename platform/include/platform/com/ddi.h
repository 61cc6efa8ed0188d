// The drawing interface between the graphics engine, the universal printer
// driver and its rendering plug-in: device objects, surfaces, the drawing
// functions a plug-in may hook, and the tables that hand them out.
//
// A driver hands out its drawing functions as a table of (index, function)
// pairs. The universal driver has one for its own entries; a rendering
// plug-in hands the universal driver a table of hooks, and each hook calls
// the universal driver's own entry of the same index. Objects the hooks pass
// through unchanged (brushes, clip regions, fonts, paths, ...) are opaque.
#pragma once

#include <cstdint>

namespace platform {

struct PointL {
  std::int32_t x, y;
};
struct RectL {
  std::int32_t left, top, right, bottom;
};

// Objects of the graphics engine that hooks only pass along.
struct BrushObj;
struct ClipObj;
struct XlateObj;
struct StrObj;
struct FontObj;
struct PathObj;
struct XformObj;
struct LineAttrs;
struct ColorAdjustment;
struct GlyphData;
struct IfiMetrics;
struct PointFix;
struct BlendObj;
struct TriVertex;

// The device object the universal driver hands its plug-ins: one per device
// context; `pdevOEM` is the rendering plug-in's own state of that device.
struct DevObj {
  std::uint32_t dwSize;
  void* pdevOEM;     // the plug-in's per-device state (set from EnablePDEV's answer)
  void* hEngine;     // the graphics engine's handle of the device
  void* hPrinter;    // the printer
  void* hOEM;        // the plug-in's module
  void* pPublicDM;   // the job's public DEVMODE
  void* pOEMDM;      // the job's private part of this plug-in
  void* pDrvProcs;   // the universal driver's helper entries
};

// The device handle of a surface and of the font calls: the device object.
using Dhpdev = DevObj*;

// A drawing surface; `dhpdev` leads to the device it belongs to.
struct SurfObj {
  void* dhsurf;
  void* hsurf;
  Dhpdev dhpdev;
  void* hdev;
  std::int32_t sizlBitmapCx, sizlBitmapCy;
  std::uint32_t cjBits;
  void* pvBits;
  void* pvScan0;
  std::int32_t lDelta;
  std::uint32_t iUniq;
  std::uint32_t iBitmapFormat;
  std::uint16_t iType;
  std::uint16_t fjBitmap;
};

// Drawing-function indexes.
enum DdiIndex : std::uint32_t {
  INDEX_DrvEnablePDEV = 0,
  INDEX_DrvCompletePDEV,
  INDEX_DrvDisablePDEV,
  INDEX_DrvEnableSurface,
  INDEX_DrvDisableSurface,
  INDEX_DrvResetPDEV,
  INDEX_DrvDisableDriver,
  INDEX_DrvRealizeBrush,
  INDEX_DrvDitherColor,
  INDEX_DrvCopyBits,
  INDEX_DrvBitBlt,
  INDEX_DrvStretchBlt,
  INDEX_DrvTextOut,
  INDEX_DrvStrokePath,
  INDEX_DrvFillPath,
  INDEX_DrvStrokeAndFillPath,
  INDEX_DrvPaint,
  INDEX_DrvLineTo,
  INDEX_DrvStartPage,
  INDEX_DrvSendPage,
  INDEX_DrvEscape,
  INDEX_DrvStartDoc,
  INDEX_DrvEndDoc,
  INDEX_DrvNextBand,
  INDEX_DrvStartBanding,
  INDEX_DrvQueryFont,
  INDEX_DrvQueryFontTree,
  INDEX_DrvQueryFontData,
  INDEX_DrvQueryAdvanceWidths,
  INDEX_DrvFontManagement,
  INDEX_DrvGetGlyphMode,
  INDEX_DrvStretchBltROP,
  INDEX_DrvPlgBlt,
  INDEX_DrvTransparentBlt,
  INDEX_DrvAlphaBlend,
  INDEX_DrvGradientFill,
  INDEX_DrvCount
};

// A table entry: an index and its function, stored untyped (each index has
// the function type below).
using DdiFunction = void (*)();
struct DrvFn {
  std::uint32_t iFunc;
  DdiFunction pfn;
};

struct DrvEnableData {
  std::uint32_t iDriverVersion;
  std::uint32_t c;     // entries in pdrvfn
  const DrvFn* pdrvfn;
};

// What the driver says of the device; the plug-in adds capabilities.
struct DevInfo {
  std::uint32_t flGraphicsCaps;
  std::uint32_t flGraphicsCaps2;
  std::uint32_t iDitherFormat;
  std::int32_t cxDither, cyDither;
};
inline constexpr std::uint32_t GCAPS_ICM = 0x02000000;  // the device does colour management

// What the graphics engine learns of the device's surface.
struct GdiInfo {
  std::uint32_t ulVersion;
  std::uint32_t ulHorzRes, ulVertRes;        // printable area in pixels
  std::uint32_t ulLogPixelsX, ulLogPixelsY;  // resolution in dots per inch
  std::uint32_t cBitsPixel;
};

// The drawing functions, by index (results: 0 / non-zero truth values unless
// noted).
using DrvRealizeBrushFn = std::int32_t (*)(BrushObj*, SurfObj* target, SurfObj* pattern, SurfObj* mask,
                                          XlateObj*, std::uint32_t hatch);
using DrvDitherColorFn = std::uint32_t (*)(Dhpdev, std::uint32_t mode, std::uint32_t rgb, std::uint32_t* out);
using DrvCopyBitsFn = std::int32_t (*)(SurfObj* dest, SurfObj* src, ClipObj*, XlateObj*, RectL* destRect,
                                      PointL* srcPoint);
using DrvBitBltFn = std::int32_t (*)(SurfObj* target, SurfObj* src, SurfObj* mask, ClipObj*, XlateObj*,
                                    RectL* targetRect, PointL* srcPoint, PointL* maskPoint, BrushObj*,
                                    PointL* brushOrigin, std::uint32_t rop4);
using DrvStretchBltFn = std::int32_t (*)(SurfObj* dest, SurfObj* src, SurfObj* mask, ClipObj*, XlateObj*,
                                        ColorAdjustment*, PointL* halftoneOrigin, RectL* destRect,
                                        RectL* srcRect, PointL* maskPoint, std::uint32_t mode);
using DrvTextOutFn = std::int32_t (*)(SurfObj*, StrObj*, FontObj*, ClipObj*, RectL* extra, RectL* opaque,
                                     BrushObj* fore, BrushObj* opaqueBrush, PointL* origin, std::uint32_t mix);
using DrvStrokePathFn = std::int32_t (*)(SurfObj*, PathObj*, ClipObj*, XformObj*, BrushObj*,
                                        PointL* brushOrigin, LineAttrs*, std::uint32_t mix);
using DrvFillPathFn = std::int32_t (*)(SurfObj*, PathObj*, ClipObj*, BrushObj*, PointL* brushOrigin,
                                      std::uint32_t mix, std::uint32_t options);
using DrvStrokeAndFillPathFn = std::int32_t (*)(SurfObj*, PathObj*, ClipObj*, XformObj*, BrushObj* stroke,
                                               LineAttrs*, BrushObj* fill, PointL* brushOrigin,
                                               std::uint32_t mixFill, std::uint32_t options);
using DrvPaintFn = std::int32_t (*)(SurfObj*, ClipObj*, BrushObj*, PointL* brushOrigin, std::uint32_t mix);
using DrvLineToFn = std::int32_t (*)(SurfObj*, ClipObj*, BrushObj*, std::int32_t x1, std::int32_t y1,
                                    std::int32_t x2, std::int32_t y2, RectL* bounds, std::uint32_t mix);
using DrvStartPageFn = std::int32_t (*)(SurfObj*);
using DrvSendPageFn = std::int32_t (*)(SurfObj*);
using DrvEscapeFn = std::uint32_t (*)(SurfObj*, std::uint32_t escape, std::uint32_t inSize, void* in,
                                     std::uint32_t outSize, void* out);
using DrvStartDocFn = std::int32_t (*)(SurfObj*, const char16_t* documentName, std::uint32_t jobId);
using DrvEndDocFn = std::int32_t (*)(SurfObj*, std::uint32_t flags);
using DrvNextBandFn = std::int32_t (*)(SurfObj*, PointL* origin);
using DrvStartBandingFn = std::int32_t (*)(SurfObj*, PointL* origin);
using DrvQueryFontFn = IfiMetrics* (*)(Dhpdev, std::uintptr_t file, std::uint32_t face, std::uintptr_t* id);
using DrvQueryFontTreeFn = void* (*)(Dhpdev, std::uintptr_t file, std::uint32_t face, std::uint32_t mode,
                                    std::uintptr_t* id);
// Returns the bytes needed or written, or kFontDataError.
using DrvQueryFontDataFn = std::int32_t (*)(Dhpdev, FontObj*, std::uint32_t mode, std::uint32_t glyph,
                                           GlyphData*, void* buffer, std::uint32_t size);
using DrvQueryAdvanceWidthsFn = std::int32_t (*)(Dhpdev, FontObj*, std::uint32_t mode, std::uint32_t* glyphs,
                                                void* widths, std::uint32_t count);
using DrvFontManagementFn = std::uint32_t (*)(SurfObj*, FontObj*, std::uint32_t mode, std::uint32_t inSize,
                                             void* in, std::uint32_t outSize, void* out);
using DrvGetGlyphModeFn = std::uint32_t (*)(Dhpdev, FontObj*);
using DrvStretchBltROPFn = std::int32_t (*)(SurfObj* dest, SurfObj* src, SurfObj* mask, ClipObj*, XlateObj*,
                                           ColorAdjustment*, PointL* halftoneOrigin, RectL* destRect,
                                           RectL* srcRect, PointL* maskPoint, std::uint32_t mode, BrushObj*,
                                           std::uint32_t rop4);
using DrvPlgBltFn = std::int32_t (*)(SurfObj* target, SurfObj* src, SurfObj* mask, ClipObj*, XlateObj*,
                                    ColorAdjustment*, PointL* brushOrigin, PointFix* corners, RectL* srcRect,
                                    PointL* maskPoint, std::uint32_t mode);
using DrvTransparentBltFn = std::int32_t (*)(SurfObj* dest, SurfObj* src, ClipObj*, XlateObj*, RectL* destRect,
                                            RectL* srcRect, std::uint32_t transparentColour,
                                            std::uint32_t reserved);
using DrvAlphaBlendFn = std::int32_t (*)(SurfObj* dest, SurfObj* src, ClipObj*, XlateObj*, RectL* destRect,
                                        RectL* srcRect, BlendObj*);
using DrvGradientFillFn = std::int32_t (*)(SurfObj* dest, ClipObj*, XlateObj*, TriVertex* vertices,
                                          std::uint32_t vertexCount, void* mesh, std::uint32_t meshCount,
                                          RectL* extents, PointL* ditherOrigin, std::uint32_t mode);

// The failure answer of DrvQueryFontData.
inline constexpr std::int32_t kFontDataError = -1;

}  // namespace platform
