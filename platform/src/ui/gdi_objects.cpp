// Fonts, bitmaps and icons by handle.
#include "platform/ui/gdi_objects.h"

#include <map>
#include <mutex>
#include <variant>

namespace platform::ui {
namespace {

// Hands out numbers for fonts and images and keeps the objects in one table behind a mutex. Stock
// objects have fixed numbers below the table's range and no entry in it: the default font is
// answered directly, and a system icon's kind is computed from its handle. Created objects stay in
// the table until DeleteObject removes them.
constexpr int kMaxImageSide = 16384;

struct Objects {
  std::mutex mutex;
  std::map<std::uint32_t, std::variant<Font, Image, SystemIcon>> table;
  // Has to start at kFirstOwned or above: Delete treats lower numbers, from kSystemIconBase up, as
  // stock and would leave their entries in the table.
  std::uint32_t next = 0x20100;
  std::uint32_t defaultGuiFont = 0;
};

// Handles below this are stock objects: system icons and the default font.
constexpr std::uint32_t kFirstOwned = 0x20100;
constexpr std::uint32_t kSystemIconBase = 0x20000;
constexpr std::uint32_t kDefaultGuiFontHandle = 0x20010;

Objects& O() {
  static Objects objects;
  return objects;
}

// The pixel count must match the sides exactly: a 2 by 3 image needs 6 pixels. Sides are checked
// first, so no negative value reaches the conversion to size_t.
bool ImageIsSound(const Image& image) {
  return image.width > 0 && image.height > 0 && image.width <= kMaxImageSide && image.height <= kMaxImageSide &&
         image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

std::uint32_t Add(std::variant<Font, Image, SystemIcon> object) {
  Objects& o = O();
  std::lock_guard lock(o.mutex);
  const std::uint32_t handle = o.next++;
  o.table.emplace(handle, std::move(object));
  return handle;
}

// Null for an unknown handle or one of another type. The pointer leads into the table and is used
// after the lock is released; map entries do not move when others come or go, so it holds until
// this handle is deleted.
template <class T>
const T* Get(std::uint32_t handle) {
  Objects& o = O();
  std::lock_guard lock(o.mutex);
  auto it = o.table.find(handle);
  return it == o.table.end() ? nullptr : std::get_if<T>(&it->second);
}

template <class T>
bool Delete(std::uint32_t handle) {
  // Deleting a stock object succeeds and changes nothing.
  if (handle >= kSystemIconBase && handle < kFirstOwned) return true;
  Objects& o = O();
  std::lock_guard lock(o.mutex);
  auto it = o.table.find(handle);
  if (it == o.table.end() || !std::holds_alternative<T>(it->second)) return false;
  o.table.erase(it);
  return true;
}

}  // namespace

FontHandle CreateFont(const Font& font) { return FontHandle{Add(font)}; }

FontHandle GetDefaultGuiFont() { return FontHandle{kDefaultGuiFontHandle}; }

std::optional<Font> GetFontInfo(FontHandle font) {
  if (font.value == kDefaultGuiFontHandle) return Font{};
  if (const Font* f = Get<Font>(font.value)) return *f;
  return std::nullopt;
}

BitmapHandle CreateBitmap(const Image& image) {
  if (!ImageIsSound(image)) return {};
  return BitmapHandle{Add(image)};
}

const Image* GetBitmapImage(BitmapHandle bitmap) { return Get<Image>(bitmap.value); }

IconHandle LoadSystemIcon(SystemIcon icon) {
  return IconHandle{kSystemIconBase + static_cast<std::uint32_t>(icon)};
}

IconHandle CreateIcon(const Image& image) {
  if (!ImageIsSound(image)) return {};
  return IconHandle{Add(image)};
}

// Null for a system icon, which has no pixels here; GetSystemIconKind tells which one it is.
const Image* GetIconImage(IconHandle icon) { return Get<Image>(icon.value); }

std::optional<SystemIcon> GetSystemIconKind(IconHandle icon) {
  if (icon.value < kSystemIconBase || icon.value > kSystemIconBase + static_cast<std::uint32_t>(SystemIcon::Information))
    return std::nullopt;
  return static_cast<SystemIcon>(icon.value - kSystemIconBase);
}

bool DeleteObject(FontHandle font) { return font.value == kDefaultGuiFontHandle || Delete<Font>(font.value); }
bool DeleteObject(BitmapHandle bitmap) { return Delete<Image>(bitmap.value); }
bool DeleteObject(IconHandle icon) { return Delete<Image>(icon.value); }

int LiveGdiObjects() {
  Objects& o = O();
  std::lock_guard lock(o.mutex);
  return static_cast<int>(o.table.size());
}

}  // namespace platform::ui
