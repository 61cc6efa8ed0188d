// The rendering plug-in's interfaces with the universal printer driver.
//
// The universal driver loads a rendering plug-in as an in-process server of
// the class CLSID_OEMRENDER, asks it for IPrintOemUni and hands it, through
// PublishDriverInterface, an object that answers IPrintOemDriverUni: the
// helper through which the plug-in writes to the spool and reads the job's
// standard variables. Methods stand in their fixed slot order.
#pragma once

#include <cstdint>

#include "platform/com/com.h"
#include "platform/com/ddi.h"
#include "platform/com/oem_common.h"

namespace platform {

// The class every rendering plug-in of the universal driver answers.
inline constexpr Guid CLSID_OEMRENDER = MakeGuid("{6D6ABF26-9F38-11D1-882A-00C04FB961EC}");
inline constexpr Guid IID_IPrintOemUni = MakeGuid("{E14BB200-769C-489A-97D3-5B81A4234941}");
inline constexpr Guid IID_IPrintOemDriverUni = MakeGuid("{7F90A057-DA22-4D3B-B156-1D0E832F8923}");

// The driver version a rendering plug-in's EnableDriver reports.
inline constexpr std::uint32_t kPrinterDriverVersion = 0x00010000;

// Standard variables (DrvGetStandardVariable).
inline constexpr std::uint32_t SVI_COPIES = 3;  // copies of the job, a 32-bit number

// The header of a band's bitmap (40 bytes): rows of biWidth pixels, biHeight
// rows, biBitCount bits per pixel; 24-bit rows hold red, green, blue and are
// padded to a multiple of four bytes.
struct BitmapInfoHeader {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// What ImageProcessing learns of a band besides its rows.
struct IPPARAMS {
  std::uint32_t dwSize;
  PointL ptOffset;          // the band's top-left pixel on the page (y: its first row)
  char* pHalftoneOption;
  std::int32_t bBanding;    // the page is rendered in bands
  std::int32_t bBlankBand;  // every pixel of the band is white
};

// Objects of the font and memory methods, which a plug-in may leave unimplemented.
struct OemMemoryUsage;
struct UniFontObj;
struct FontInvocation;

// The universal driver's helper interface.
class IPrintOemDriverUni : public IUnknown {
 public:
  // Writes `size` bytes into the job's spool; `written` receives the count taken.
  virtual HRESULT DrvWriteSpoolBuf(DevObj* device, const void* buffer, std::uint32_t size,
                                   std::uint32_t* written) = 0;
  // Copies standard variable `index` into `buffer` (`size` bytes); `needed`
  // receives its size. Fails when the buffer is too small or the index unknown.
  virtual HRESULT DrvGetStandardVariable(DevObj* device, std::uint32_t index, void* buffer, std::uint32_t size,
                                         std::uint32_t* needed) = 0;

 protected:
  ~IPrintOemDriverUni() = default;
};

// The rendering plug-in's interface (26 methods with those of IUnknown and
// IPrintOemCommon).
class IPrintOemUni : public IPrintOemCommon {
 public:
  virtual HRESULT EnableDriver(std::uint32_t driverVersion, std::uint32_t size, DrvEnableData* enableData) = 0;
  virtual HRESULT DisableDriver() = 0;
  virtual HRESULT EnablePDEV(DevObj* device, const char16_t* printerName, std::uint32_t patternCount,
                             void** patternSurfaces, std::uint32_t gdiInfoSize, GdiInfo* gdiInfo,
                             std::uint32_t devInfoSize, DevInfo* devInfo, DrvEnableData* unidrvEntries,
                             void** oemPdev) = 0;
  virtual HRESULT DisablePDEV(DevObj* device) = 0;
  virtual HRESULT ResetPDEV(DevObj* oldDevice, DevObj* newDevice) = 0;
  virtual HRESULT PublishDriverInterface(IUnknown* driver) = 0;
  virtual HRESULT GetImplementedMethod(const char* methodName) = 0;
  virtual HRESULT DriverDMS(void* device, void* buffer, std::uint32_t size, std::uint32_t* needed) = 0;
  virtual HRESULT CommandCallback(DevObj* device, std::uint32_t callbackId, std::uint32_t paramCount,
                                  std::uint32_t* params, std::int32_t* result) = 0;
  // `result` is non-zero when the band was taken.
  virtual HRESULT ImageProcessing(DevObj* device, std::uint8_t* bandRows, BitmapInfoHeader* header,
                                  std::uint8_t* colourTable, std::uint32_t callbackId, IPPARAMS* params,
                                  std::int32_t* result) = 0;
  virtual HRESULT FilterGraphics(DevObj* device, std::uint8_t* bytes, std::uint32_t length) = 0;
  virtual HRESULT Compression(DevObj* device, std::uint8_t* in, std::uint8_t* out, std::uint32_t inLength,
                              std::uint32_t outLength, std::int32_t* result) = 0;
  virtual HRESULT HalftonePattern(DevObj* device, std::uint8_t* pattern, std::uint32_t width,
                                  std::uint32_t height, std::uint32_t patternCount, std::uint32_t callbackId,
                                  std::uint8_t* resource, std::uint32_t resourceSize) = 0;
  virtual HRESULT MemoryUsage(DevObj* device, OemMemoryUsage* usage) = 0;
  virtual HRESULT TTYGetInfo(DevObj* device, std::uint32_t index, void* out, std::uint32_t size,
                             std::uint32_t* needed) = 0;
  virtual HRESULT DownloadFontHeader(DevObj* device, UniFontObj* font, std::uint32_t* result) = 0;
  virtual HRESULT DownloadCharGlyph(DevObj* device, UniFontObj* font, std::uint32_t glyph, std::uint32_t* width,
                                    std::uint32_t* result) = 0;
  virtual HRESULT TTDownloadMethod(DevObj* device, UniFontObj* font, std::uint32_t* result) = 0;
  virtual HRESULT OutputCharStr(DevObj* device, UniFontObj* font, std::uint32_t type, std::uint32_t count,
                                void* glyphs) = 0;
  virtual HRESULT SendFontCmd(DevObj* device, UniFontObj* font, FontInvocation* invocation) = 0;
  virtual HRESULT TextOutAsBitmap(SurfObj* surface, StrObj* text, FontObj* font, ClipObj* clip, RectL* extra,
                                  RectL* opaque, BrushObj* fore, BrushObj* opaqueBrush, PointL* origin,
                                  std::uint32_t mix) = 0;

 protected:
  ~IPrintOemUni() = default;
};

}  // namespace platform
