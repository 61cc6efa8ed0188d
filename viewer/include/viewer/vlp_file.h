// CVlpFile: one print-data file, read and checked record by record.
//
// LoadFile reads the whole job, checks every item against the layout the
// viewer accepts, keeps the job's settings as display texts and adds the
// raster rows of the white and colour layers into low-resolution density
// buffers (one preview pixel covers 8 x 8 dots). The first item that does
// not fit stops the reading with a negative code (vlp_codes.h) and a short
// English diagnostic text. The reader is bounded on any input: every write
// is checked against its buffer, counters are 64-bit, and the buffers are
// sized once per job from the platen in dots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "viewer/vlp_codes.h"
#include "viewer/vlp_reader.h"
#include "viewer/zeroed_bytes.h"

namespace viewer {

// Largest preview accepted, in pixels (one pixel = 8 x 8 dots). A 14 x 16
// inch platen at 1200 x 1200 dpi needs about 5 million; the limit keeps the
// three buffers of a job below 64 MB whatever the 16-bit platen fields say.
inline constexpr std::int64_t kMaxPreviewPixels = 8 * 1024 * 1024;

// Longest text a text field keeps (job name, comment, platen name, media
// colour); the engine writes at most 64 bytes.
inline constexpr std::size_t kMaxTextFieldBytes = 64 * 1024;

// Plane numbers of the density buffers.
enum VlpPlane : int { kPlaneC = 0, kPlaneM = 1, kPlaneY = 2, kPlaneK = 3, kPlaneWhite = 4 };

// Kinds of job by the job start.
enum VlpJobKind : int { kJobOldLayout = 0, kJobColorOnly = 1, kJobWithWhite = 2 };

inline constexpr std::uint32_t kWhiteColorRef = 0xFFFFFF;

// The preview's bitmap header (the layout of a BITMAPINFOHEADER).
struct BitmapInfoHeader {
  std::uint32_t size = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t sizeImage = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t clrUsed = 0;
  std::uint32_t clrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(offsetof(BitmapInfoHeader, planes) == 12 && offsetof(BitmapInfoHeader, clrImportant) == 36);

// What the job says, as the dialog shows it. Text fields hold the bytes of
// their records; a text record's visible part ends at its first zero byte
// (VisibleText).
struct VlpJobFields {
  int jobKind = kJobWithWhite;
  int xDpi = 600, yDpi = 600;
  float platenWidthInch = 14.0f, platenHeightInch = 16.0f;  // whole inches
  float platenOffsetYInch = 0.0f, platenOffsetXInch = 0.0f;
  std::string platenName, jobComment, jobName;
  int printCount = 1;
  std::uint32_t colorDotTotal = 0;
  std::string inkVolumeText;
  std::string dateText;
  std::string doublePrintText, yellowBlackText;
  // The record's print mode is double printing: the colour ink is used twice.
  // (Its text cannot tell: where the machine's code page lacks the
  // language's characters, "On" and "Off" read alike.)
  bool doublePrinting = false;
  std::string vividText;
  std::string mediaColorText;
  std::string contrastText, saturationText;
  std::uint32_t whiteDotTotal = 0;
  int selectedPlane = 0;
  std::string uniDirectionText;
  std::string maskText, highlightText;
  int transparentColorOn = 0;
  std::uint32_t transparentColor = 0;  // COLORREF, red in the low byte
  int tolerance = 50;
  std::string inkSetText;
  std::string chokeText;
  int noBlackInk = 0;
  int whiteOnly = 0;
  int colorMatchingOn = 0;
  std::string colorMatchingText, multiPassText;
  int showHighlight = 0;
  int skippingLayer = 0;
};

// A text field up to its first zero byte.
std::string VisibleText(const std::string& field);

// Dots the raster rows of one load carry, counted exactly whatever part of
// them the preview shows. A skipped layer's rows are not read: the first
// white layer when the highlight is shown, the highlight layer otherwise.
struct VlpRowDots {
  std::uint64_t color[4] = {};  // colour layer, by plane C, M, Y, K
  // White layer: the bit-planes C, M, Y, K of a multi-level white, and
  // single-level rows at kPlaneWhite.
  std::uint64_t white[5] = {};
  int highlightStarts = 0;  // highlight layer starts met, read or skipped
};

struct VlpParseState;

class CVlpFile {
 public:
  explicit CVlpFile(std::string path);
  ~CVlpFile();
  CVlpFile(const CVlpFile&) = delete;
  CVlpFile& operator=(const CVlpFile&) = delete;

  // Whether the highlight layer is shown instead of the first white layer.
  void SetShowHighlight(int flag);

  // Reads and checks the file, then draws the preview (Render). `plane` selects the bit-plane (C 0, M 1, Y 2,
  // K 3) of a multi-level white layer shown in the white buffer;
  // `backgroundColor` (COLORREF, in and out) becomes white for jobs without
  // white, and the job's transparent colour when `takeFileColor` is set and
  // the job carries one. Returns 0 or a negative code; `errorText` receives
  // the diagnostic text of the failure.
  int LoadFile(std::string* errorText, int plane, std::uint32_t* backgroundColor, int showWhite,
               int takeFileColor);

  // Draws the preview pixels (dibBits) from the density buffers: the colour
  // over the white under-base on the garment colour `backgroundColor`
  // (COLORREF), or with `showWhite` the under-base alone; `noBlackInk`
  // selects the drawing of jobs printed without black. Jobs without white
  // are drawn on white, as they are. Reads only the buffers; before a layer
  // start there is nothing to draw. Returns 0.
  int Render(int showWhite, std::uint32_t backgroundColor, int noBlackInk);

  // The parse of one job from `file`; see LoadFile.
  int ParseJob(VlpReader& file, std::uint32_t* backgroundColor, std::string* errorText, int takeFileColor);

  // Sets every field to its value before parsing and empties the buffers
  // (their memory is kept for the next load); the ink-set text and the
  // caller's choices are kept.
  int ResetSettings();

  const std::string& path() const { return path_; }
  const VlpJobFields& fields() const { return fields_; }
  const BitmapInfoHeader& dibHeader() const { return dibHeader_; }
  const VlpRowDots& rowDots() const { return rowDots_; }

  // Preview size in pixels (0 x 0 before the first layer start).
  int previewWidth() const { return dibHeader_.width; }
  int previewHeight() const { return dibHeader_.height; }
  // Buffers, rows bottom-up: 3 bytes per pixel (B, G, R); 4 bytes per
  // pixel (C, M, Y, K dot counts); 1 byte per pixel (white dot count).
  // Empty when not made.
  std::span<const std::uint8_t> dibBits() const { return dibBits_.span(); }
  std::span<const std::uint8_t> cmykDensity() const { return cmykDensity_.span(); }
  std::span<const std::uint8_t> whiteDensity() const { return whiteDensity_.span(); }

 private:
  // Items of the main loop.
  int OnEscapeCommand(VlpParseState& s);
  int OnStartCommand(VlpParseState& s);
  int OnEndCommand(VlpParseState& s);
  int OnAtmarkCommand(VlpParseState& s);
  int SkipCommand(VlpParseState& s, std::uint16_t length);

  // Record handlers (vlp_records.cpp).
  int DispatchRecord(VlpParseState& s, std::uint8_t code, std::uint16_t length);
  int OnResolution(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnPlaten(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnPrintCount(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnHeadMoveMode(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnLineFeed(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnCompress(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnCRScan(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnZeroRaster(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnColorDotCount(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnWhiteDotCount(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnColorStart(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnWhiteStart(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnDriverSettings(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnPrintMode(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnWhiteSettings(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnColorPosAdjust(VlpParseState& s, std::span<const std::uint8_t> p);
  int OnWhiteEnd(VlpParseState& s, std::uint16_t length);
  int OnHighlightStart(VlpParseState& s, std::uint16_t length);
  int ReadTextRecord(VlpParseState& s, std::uint16_t length, std::string& field, int incompleteCode,
                     const char* incompleteText);

  // Layers and buffers (vlp_layers.cpp), raster rows (vlp_raster_rows.cpp).
  void ResetPassBookkeeping(VlpParseState& s);
  int AllocRasterBuffers(VlpParseState& s);
  int AllocWhiteBuffer(VlpParseState& s);
  int OnRasterRecord(VlpParseState& s, int plane, std::uint16_t length);
  int ReadRawRaster(VlpParseState& s, std::uint16_t length, std::size_t leftOffset, std::size_t rightTrim,
                    std::size_t* decodedEnd);
  int ReadRunLengthRaster(VlpParseState& s, std::uint16_t length, std::size_t leftOffset,
                          std::size_t* decodedEnd);
  // The row's dots into rowDots_ and, where the preview shows the row, into
  // its density buffer.
  void TallyRow(const VlpParseState& s, int plane, std::size_t begin, std::size_t end);
  // The density row of the row being read, with the distance of its pixels
  // in bytes, or null when the preview does not show it.
  std::uint8_t* DensityRow(const VlpParseState& s, int plane, std::size_t* stride);
  int SetRasterErrorText(VlpParseState& s, int code, int plane);

  std::string path_;
  VlpJobFields fields_;
  VlpRowDots rowDots_;
  BitmapInfoHeader dibHeader_;
  ZeroedBytes dibBits_;
  ZeroedBytes cmykDensity_;
  ZeroedBytes whiteDensity_;
  // Platen size in dots from a custom platen record; -1 when the platen is
  // given in inches (default or selector), whose dots follow the resolution.
  std::int32_t platenWidthDots_ = -1;
  std::int32_t platenHeightDots_ = -1;
};

// Sum of one density plane (C 0, M 1, Y 2, K 3, white 4) over the preview:
// the dots the file put there, while no pixel wrapped past 255.
std::uint64_t DensitySum(const CVlpFile& file, int plane);

}  // namespace viewer
