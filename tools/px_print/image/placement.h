// Where an image lands on the platen: its print size in inches, its position
// and its size in device pixels on the page (the page is the platen).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pxprint {

struct PlatenArea {
  double widthInches = 0, heightInches = 0;
  std::int32_t dpiX = 600, dpiY = 600;  // device resolution
};

struct PlacementRequest {
  // The print's width or height in inches (at most one; the other follows
  // the image's proportions), or, with `fit`, as large as the platen
  // allows; with none of them the image prints at its own resolution.
  std::optional<double> widthInches, heightInches;
  bool fit = false;
  // The print's top-left corner from the platen's, in inches; none: centred.
  std::optional<double> leftInches, topInches;
};

struct Placement {
  double widthInches = 0, heightInches = 0;  // the whole print
  double leftInches = 0, topInches = 0;      // its top-left corner on the platen
  std::int32_t pageWidth = 0, pageHeight = 0;    // the platen in device pixels
  std::int32_t pixelWidth = 0, pixelHeight = 0;  // the image resampled to the device resolution
  std::int32_t left = 0, top = 0;                // its top-left corner on the page, in pixels
  bool cut = false;      // part of the print lies beyond the platen
  bool outside = false;  // none of it lies on the platen
};

// The placement of an image of `width` x `height` pixels at `dpiX` x `dpiY`
// (its own resolution, physical proportions kept) on `platen`.
Placement PlaceImage(std::int32_t width, std::int32_t height, double dpiX, double dpiY, const PlatenArea& platen,
                     const PlacementRequest& request);

// A number of inches as px-print shows it, with two decimals.
std::string Inches(double value);

// Why a placement that is `outside` cannot print: where the print lies
// and where the platen ends.
std::string NothingOnThePlaten(const Placement& at, const PlatenArea& platen);

}  // namespace pxprint
