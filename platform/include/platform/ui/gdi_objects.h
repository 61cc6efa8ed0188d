// Fonts, bitmaps and icons held by handle, as windows hold them.
//
// A font given to a control (WM_SETFONT), a bitmap given to a picture
// (STM_SETIMAGE) or an icon (STM_SETICON, WM_SETICON) travels as a handle
// value in a message parameter. The creator deletes what it created; a
// control hands back the handle it held, and the caller deletes it. Stock
// fonts and system icons are never deleted (DeleteObject answers true).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

// Pixels, rows from the top, each a ColorRef (0x00BBGGRR).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<ColorRef> pixels;
  ColorRef At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

struct FontHandle {
  std::uint32_t value = 0;
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(FontHandle, FontHandle) = default;
};
struct BitmapHandle {
  std::uint32_t value = 0;
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(BitmapHandle, BitmapHandle) = default;
};
struct IconHandle {
  std::uint32_t value = 0;
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(IconHandle, IconHandle) = default;
};

FontHandle CreateFont(const Font& font);
// The font every dialog of the system uses when its template names none.
FontHandle GetDefaultGuiFont();
std::optional<Font> GetFontInfo(FontHandle font);

// A bitmap of an image's pixels; null for an empty or oversized image.
BitmapHandle CreateBitmap(const Image& image);
const Image* GetBitmapImage(BitmapHandle bitmap);

// The system's icons, and icons of a module's own images.
enum class SystemIcon { Application, Error, Question, Warning, Information };
IconHandle LoadSystemIcon(SystemIcon icon);
IconHandle CreateIcon(const Image& image);
// The image of an application icon; null for a system icon.
const Image* GetIconImage(IconHandle icon);
std::optional<SystemIcon> GetSystemIconKind(IconHandle icon);

bool DeleteObject(FontHandle font);
bool DeleteObject(BitmapHandle bitmap);
bool DeleteObject(IconHandle icon);

// How many fonts, bitmaps and icons are alive, stock objects excluded (a
// test's check for handles never deleted).
int LiveGdiObjects();

}  // namespace platform::ui
