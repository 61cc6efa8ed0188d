// The colour profile of the page: the image library's own sRGB profile,
// which an embedded profile is converted to. An 8-bit RGB image that embeds
// this very profile is in the page's colours already: the conversion from it
// to itself changes no 8-bit colour, so it is left out. The profile's bytes
// are compared, never its name: profiles named sRGB differ in their curves
// (the common 3144-byte one moves 185,088 of the 2^24 colours by one step).
#pragma once

#include <vips/vips8>

#include <cstdint>
#include <span>

namespace pxprint {

// The page's sRGB profile as the library gives it; empty when it has none.
std::span<const std::uint8_t> PageProfile();

// Whether `image` holds 8-bit RGB samples (with or without alpha) tagged with
// the page's own profile, byte for byte.
bool EmbedsThePageProfile(const vips::VImage& image);

}  // namespace pxprint
