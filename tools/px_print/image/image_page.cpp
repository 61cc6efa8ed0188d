// The image's pipeline through libvips and its bands.
#include "image/image_page.h"

#include <vips/vips8>

#include <algorithm>
#include <iterator>
#include <new>
#include <cstring>
#include <mutex>
#include <vector>

#include "host/memory_failure.h"
#include "image/page_bands.h"
#include "image/page_profile.h"
#include "image/pixmap_rows.h"
#include "image/streamed_file_source.h"

namespace pxprint {
namespace {

using vips::VError;
using vips::VImage;

// The image library's threads for a page: the decoder's one at a time and
// the transform, compositing and resampling of the strips beside it.
constexpr int kImageThreads = 4;

// The rows the library's threads compute at a time, which its buffers follow:
// a decoder read sequentially keeps four times the rows the threads compute
// at once (at least a tile's height), and the page is written out through
// two buffers of that many rows. With the library's own geometry (tiles of
// 128 rows) that is 512 rows of the decoded image and 256 of the page,
// 26 MB for a photograph 8400 pixels across printed at 1200 x 600 dpi;
// strips of 8 rows and tiles of 16 keep 128 and 64 rows. The pixels are the
// same whatever the geometry.
constexpr const char* kStripGeometry[] = {"--vips-tile-height=16", "--vips-fatstrip-height=8"};

// The library takes its geometry as command-line options only.
void SetStripGeometry() {
  std::vector<std::string> words{"px-print"};
  words.insert(words.end(), std::begin(kStripGeometry), std::end(kStripGeometry));
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  int argc = static_cast<int>(argv.size());
  char** args = argv.data();
  GOptionContext* context = g_option_context_new(nullptr);
  GOptionGroup* group = g_option_group_new("vips", "", "", nullptr, nullptr);
  vips_add_option_entries(group);
  g_option_context_set_main_group(context, group);
  GError* ignored = nullptr;
  if (!g_option_context_parse(context, &argc, &args, &ignored)) g_clear_error(&ignored);
  g_option_context_free(context);
}

bool StartVips(std::string* error) {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    started = vips_init("px-print") == 0;
    // Nothing is computed twice: no operation cache to hold images open.
    // The page is computed by a few threads (page_bands.h) in thin strips.
    if (started) {
      vips_cache_set_max(0);
      vips_concurrency_set(kImageThreads);
      SetStripGeometry();
    }
  });
  if (!started && error) *error = "the image library cannot start";
  return started;
}

std::string VipsMessage(const VError& e) {
  std::string text = e.what();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// A file resolution in pixels per millimetre that no artwork states: the
// loaders' value when the file says nothing.
constexpr double kNoResolution = 1.0;

std::int32_t BitsPerSample(VipsBandFormat format) {
  switch (format) {
    case VIPS_FORMAT_UCHAR:
    case VIPS_FORMAT_CHAR: return 8;
    case VIPS_FORMAT_USHORT:
    case VIPS_FORMAT_SHORT: return 16;
    default: return 32;
  }
}

}  // namespace

struct ImagePage::Pipeline {
  std::unique_ptr<StreamedFileSource> stream;  // outlives the image that reads it
  ImageFacts facts;
  Placement placement;
  VImage page;
  std::unique_ptr<PageBands> bands;  // started by the first band asked for
  // An 8-bit binary pixmap printed at its own size: its rows straight from
  // the file, placed as `page` places them.
  std::unique_ptr<PixmapRows> pixmap;
  std::vector<std::uint8_t> pixmapRows;
  std::vector<std::uint8_t> buffers[2];  // the pixmap's latest two bands, taken in turn
  std::vector<std::uint8_t> whiteRow;    // a row of white pixels
  std::int32_t nextRow = 0;
  int bandsMade = 0;
  std::string error;
};

ImagePage::ImagePage(std::unique_ptr<Pipeline> pipeline) : pipeline_(std::move(pipeline)) {}
ImagePage::~ImagePage() = default;

std::unique_ptr<ImagePage> ImagePage::Open(const std::string& path, const PlatenArea& platen,
                                           const PlacementRequest& request, std::string* error) {
  if (!StartVips(error)) return nullptr;
  auto p = std::make_unique<Pipeline>();
  try {
    const auto loadOptions = [] {
      return VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_ERROR);
    };
    VImage in;
    if (LoaderMapsWholeFile(path)) {
      p->stream = std::make_unique<StreamedFileSource>(path);
      in = VImage::new_from_source(p->stream->source(), "", loadOptions());
    } else {
      in = VImage::new_from_file(path.c_str(), loadOptions());
    }
    ImageFacts& f = p->facts;
    f.width = in.width();
    f.height = in.height();
    f.bands = in.bands();
    f.alpha = in.has_alpha();
    f.bitsPerSample = BitsPerSample(in.format());
    if (in.get_typeof("vips-loader") != 0) f.loader = in.get_string("vips-loader");
    f.resolutionStated = in.xres() > kNoResolution && in.yres() > kNoResolution;
    f.dpiX = f.resolutionStated ? in.xres() * 25.4 : kUnstatedImageDpi;
    f.dpiY = f.resolutionStated ? in.yres() * 25.4 : kUnstatedImageDpi;

    // Colour: the embedded profile to sRGB, unless it is the page's sRGB
    // profile itself, else the image's own colour space to sRGB;
    // transparent parts over white; three 8-bit bands.
    if (EmbedsThePageProfile(in)) {
      f.profile = EmbeddedProfile::thePagesOwn;
    } else if (in.get_typeof(VIPS_META_ICC_NAME) != 0) {
      try {
        in = in.icc_transform("srgb", VImage::option()->set("embedded", true)->set("depth", 8));
        f.profile = EmbeddedProfile::converted;
      } catch (const VError& e) {
        f.warning = "the embedded colour profile cannot be used (" + VipsMessage(e) + "); colours taken as sRGB";
      }
    }
    if (in.has_alpha()) {
      const double opaque = in.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0;
      in = in.flatten(VImage::option()
                          ->set("background", std::vector<double>(static_cast<std::size_t>(in.bands() - 1), opaque))
                          ->set("max_alpha", opaque));
    }
    in = in.colourspace(VIPS_INTERPRETATION_sRGB);
    if (in.bands() > 3) in = in.extract_band(0, VImage::option()->set("n", 3));
    in = in.cast(VIPS_FORMAT_UCHAR);

    // Size and place.
    p->placement = PlaceImage(f.width, f.height, f.dpiX, f.dpiY, platen, request);
    const Placement& at = p->placement;
    if (at.outside) {
      if (error) *error = NothingOnThePlaten(at, platen);
      return nullptr;
    }
    if (at.pixelWidth != f.width || at.pixelHeight != f.height) {
      in = in.resize(static_cast<double>(at.pixelWidth) / f.width,
                     VImage::option()
                         ->set("vscale", static_cast<double>(at.pixelHeight) / f.height)
                         ->set("kernel", VIPS_KERNEL_LANCZOS3));
    }
    if (p->stream && at.pixelWidth == f.width && at.pixelHeight == f.height) {
      p->pixmap = PixmapRows::Open(path);
      if (p->pixmap && (p->pixmap->width() != f.width || p->pixmap->height() != f.height)) p->pixmap.reset();
    }
    p->page = in.embed(at.left, at.top, at.pageWidth, at.pageHeight,
                       VImage::option()
                           ->set("extend", VIPS_EXTEND_BACKGROUND)
                           ->set("background", std::vector<double>{255, 255, 255}));
  } catch (const VError& e) {
    const std::string why = VipsMessage(e);
    if (error)
      *error = SaysMemoryRanOut(why) ? std::string(kMemoryRanOut) + " while opening the image " + path + " (" + why + ")"
                                     : "cannot read " + path + " as an image: " + why;
    return nullptr;
  }
  return std::unique_ptr<ImagePage>(new ImagePage(std::move(p)));
}

const ImageFacts& ImagePage::facts() const { return pipeline_->facts; }
const Placement& ImagePage::placement() const { return pipeline_->placement; }
std::int32_t ImagePage::width() const { return pipeline_->placement.pageWidth; }
std::int32_t ImagePage::height() const { return pipeline_->placement.pageHeight; }
std::int32_t ImagePage::bandsKept() const { return pipeline_->pixmap ? 2 : 1; }
std::string ImagePage::error() const {
  if (pipeline_->error.empty() && pipeline_->bands) return pipeline_->bands->error();
  return pipeline_->error;
}

// The next band of the library's pipeline, computed by its threads; every
// band but the last has the rows of the first one asked for.
bool ImagePage::TakeComputedBand(Pipeline& p, std::int32_t rows, Band& band) {
  if (!p.bands) {
    p.bands = PageBands::Start(p.page, rows, &p.error);
    if (!p.bands) return false;
  }
  if (rows != p.bands->rows()) {
    p.error = "bands of " + std::to_string(rows) + " rows asked for, of " + std::to_string(p.bands->rows()) +
              " rendered";
    return false;
  }
  if (!p.bands->Take(p.nextRow / rows, band)) return false;
  p.nextRow += band.rows;
  return true;
}

// The band's rows from the pixmap, white where the image does not reach:
// the image rows straight into the band where they fill whole band rows,
// else through a strip of image rows.
bool ImagePage::ReadPixmapRows(Pipeline& p, std::int32_t rows, std::vector<std::uint8_t>& buffer) {
  const Placement& at = p.placement;
  const std::size_t rowBytes = BandRowBytes(width());
  const std::size_t pixelBytes = static_cast<std::size_t>(width()) * 3;
  const std::int32_t imageWidth = p.pixmap->width();
  const std::int32_t first = std::max(p.nextRow, at.top);
  const std::int32_t end = std::min(p.nextRow + rows, at.top + p.pixmap->height());
  const bool direct = at.left == 0 && imageWidth == width() && rowBytes == pixelBytes;
  std::string why;
  if (first < end) {
    const std::size_t stripBytes = static_cast<std::size_t>(imageWidth) * 3 * static_cast<std::size_t>(end - first);
    std::uint8_t* strip = buffer.data() + rowBytes * static_cast<std::size_t>(first - p.nextRow);
    if (!direct) {
      try {
        if (p.pixmapRows.size() < stripBytes) p.pixmapRows.resize(stripBytes);
      } catch (const std::bad_alloc&) {
        p.error = std::string(kMemoryRanOut) + " while reading the image's rows into a strip of " +
                  std::to_string(stripBytes) + " bytes (--band-height sets its rows)";
        return false;
      }
      strip = p.pixmapRows.data();
    }
    if (!p.pixmap->Read(first - at.top, end - first, std::span(strip, stripBytes), &why)) {
      p.error = "the image cannot be read to its end: " + why;
      return false;
    }
  }
  if (direct && first <= p.nextRow && end >= p.nextRow + rows) return true;
  // Columns of the page the image covers, and where they start in it.
  const std::int32_t left = std::max(0, at.left);
  const std::int32_t right = std::min(width(), at.left + imageWidth);
  for (std::int32_t y = p.nextRow; y < p.nextRow + rows; ++y) {
    std::uint8_t* target = buffer.data() + rowBytes * static_cast<std::size_t>(y - p.nextRow);
    if (direct && y >= first && y < end) continue;
    std::memset(target, 255, pixelBytes);
    if (y < first || y >= end || left >= right) continue;
    const std::uint8_t* source = p.pixmapRows.data() + static_cast<std::size_t>(imageWidth) * 3 *
                                                           static_cast<std::size_t>(y - first) +
                                 static_cast<std::size_t>(left - at.left) * 3;
    std::memcpy(target + static_cast<std::size_t>(left) * 3, source, static_cast<std::size_t>(right - left) * 3);
  }
  return true;
}

bool ImagePage::NextBand(std::int32_t rows, Band& band) {
  Pipeline& p = *pipeline_;
  if (!p.error.empty() || p.nextRow >= height() || rows < 1) return false;
  if (!p.pixmap) return TakeComputedBand(p, rows, band);
  rows = std::min(rows, height() - p.nextRow);
  const std::size_t rowBytes = BandRowBytes(width());
  const std::size_t pixelBytes = static_cast<std::size_t>(width()) * 3;
  const std::string rowRange = "rows " + std::to_string(p.nextRow) + ".." + std::to_string(p.nextRow + rows - 1);
  std::vector<std::uint8_t>& buffer = p.buffers[p.bandsMade % 2];
  try {
    // The pixels are copied over every row; only the padding is set here.
    const std::size_t bandBytes = rowBytes * static_cast<std::size_t>(rows);
    if (buffer.size() < bandBytes) buffer.assign(bandBytes, 0);
    if (p.whiteRow.size() != pixelBytes) p.whiteRow.assign(pixelBytes, 255);
  } catch (const std::bad_alloc&) {
    p.error = std::string(kMemoryRanOut) + " while reading the image's " + rowRange + " into a band of " +
              std::to_string(rowBytes * static_cast<std::size_t>(rows)) + " bytes (--band-height sets its rows)";
    return false;
  }
  if (!ReadPixmapRows(p, rows, buffer)) return false;
  bool blank = true;
  for (std::int32_t y = 0; y < rows; ++y) {
    std::uint8_t* target = buffer.data() + rowBytes * static_cast<std::size_t>(y);
    std::memset(target + pixelBytes, 0, rowBytes - pixelBytes);
    blank = blank && std::memcmp(target, p.whiteRow.data(), pixelBytes) == 0;
  }
  band.firstRow = p.nextRow;
  band.rows = rows;
  band.blank = blank;
  band.pixels = std::span(buffer.data(), rowBytes * static_cast<std::size_t>(rows));
  p.nextRow += rows;
  ++p.bandsMade;
  return true;
}

}  // namespace pxprint
