// Reading a colour look-up table from its data file.
#include "color_lut.h"

#include "data_file_header.h"
#include "trilinear_kernel.h"

namespace engine {
namespace {

struct GridShape {
  int channels;
  bool bytes;  // 8-bit entries
};

GridShape ShapeOf(std::int32_t kind, std::int32_t depth) {
  // Only a type-1 table of depth 8 has byte entries; ink tables are read as 16-bit values whatever
  // depth the file states.
  if (kind == 1) return {3, depth == 8};
  return {kind == 3 ? 5 : 4, false};
}

std::unique_ptr<ColorLut> ReadLut(std::string_view path, std::int32_t kind, std::int32_t* error) {
  auto lut = std::make_unique<ColorLut>();
  DataFileBody file;
  // The kind doubles as the expected fileType, so a type-2 file opened as type 3 ends in
  // kLutBadHeader. The depth is left open because it is needed afterwards to choose the entry
  // size.
  if (const std::int32_t code = file.Open(path, {kLutSignature, kind, std::nullopt},
                                          {kLutNotOpened, kLutBadHeader, kLutShortGrid});
      code < 0) {
    *error = code;
    return nullptr;
  }
  lut->kind = kind;
  lut->depth = file.depth();
  const GridShape shape = ShapeOf(kind, lut->depth);
  lut->channels = shape.channels;
  // A type-2 table has 4913 x 4 = 19652 values, so 39304 bytes must follow the header.
  const std::size_t values = static_cast<std::size_t>(kGridEntries) * static_cast<std::size_t>(shape.channels);
  if (shape.bytes)
    lut->grid8.resize(values);
  else
    lut->grid16.resize(values);
  // The span points into the local file object, so the values are copied into the table before
  // returning. Bytes beyond the grid are ignored.
  const auto grid = file.Take(values * (shape.bytes ? 1 : 2));
  if (!grid) {
    *error = kLutShortGrid;
    return nullptr;
  }
  if (shape.bytes)
    lut->grid8.assign(grid->begin(), grid->end());
  else
    for (std::size_t i = 0; i < values; ++i) lut->grid16[i] = ReadLe16(grid->data() + 2 * i);
  *error = 0;
  return lut;
}

}  // namespace

ColorLut::ColorLut() = default;
// Defined here because the header only declares TrilinearWeightTable, and destroying the
// unique_ptr needs the complete type.
ColorLut::~ColorLut() = default;

std::unique_ptr<ColorLut> CreateRgbLut(std::string_view path, bool withWeights, std::int32_t* error) {
  std::unique_ptr<ColorLut> lut = ReadLut(path, 1, error);
  // After a failed read lut is null and ReadLut has already set the error.
  if (!lut || !withWeights) return lut;
  lut->weights = MakeTrilinearWeightTable();
  return lut;
}

std::unique_ptr<ColorLut> CreateInkLut(std::string_view path, bool whiteOn, std::int32_t* error) {
  return ReadLut(path, whiteOn ? 3 : 2, error);
}

}  // namespace engine
