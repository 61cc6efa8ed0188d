// The advanced dialog library's texts in the language its caller chose.
#include "advanced_language.h"

#include <atomic>

#include "driver_common/lang_string.h"
#include "platform/ui/window.h"

namespace advanced {
namespace {

constexpr char kModuleName[] = "K315AdUi.dll";
// Buffer size in UTF-16 units, handed to the loader as its limit.
constexpr std::size_t kStringCapacity = 1024;

// Shared by the whole library, so a later SetAppLanguage changes the language for every following
// load.
std::atomic<std::uint32_t> g_language{1033};

}  // namespace

std::uint32_t AppLanguage() { return g_language; }
void SetAppLanguage(std::uint32_t language) { g_language = language; }

// Going through c_str() ends the text at the first null; copying the buffer itself would keep all
// 1024 units.
int LoadLangString(std::uint32_t identifier, std::u16string& text) {
  std::u16string buffer(kStringCapacity, u'\0');
  const int result = driver::LoadLangString(kModuleName, identifier, buffer.data(), buffer.size(), AppLanguage());
  text = result == 0 ? std::u16string(buffer.c_str()) : std::u16string();
  return result;
}

// The window is tested before the string is loaded, so a missing window gives -101 even if the
// string is missing too.
int SetLangText(platform::ui::Hwnd window, std::uint32_t identifier) {
  if (!platform::ui::IsWindow(window)) return kWindowMissing;
  std::u16string text;
  const int result = LoadLangString(identifier, text);
  if (result == 0) platform::ui::SetWindowText(window, text);
  return result;
}

}  // namespace advanced
