// The settings plug-in's texts in the tool set's language.
#include "language/ui_language.h"

#include "driver_common/lang_string.h"
#include "platform/machine/setup_language.h"
#include "platform/modules/string_tables.h"
#include "platform/ui/window.h"

namespace ui_plugin {
namespace {

// Fetches the plug-in's texts by identifier and language into buffers of fixed size. The string
// and window variants build on LoadUiString, where 0 means success; otherwise strings come back
// empty and a window keeps its text.
constexpr std::size_t kWindowTextCapacity = 600;
constexpr std::size_t kSystemStringCapacity = 260;

}  // namespace

std::uint32_t GetSetupLangId() { return platform::ReadSetupLanguage(platform::kModelToolSetKey); }

int LoadUiString(std::uint32_t identifier, char16_t* buffer, std::size_t capacity, unsigned language) {
  return driver::LoadLangString(kModuleName, identifier, buffer, capacity, language);
}

std::u16string UiString(std::uint32_t identifier, unsigned language) {
  std::u16string buffer(kWindowTextCapacity, u'\0');
  if (LoadUiString(identifier, buffer.data(), buffer.size(), language) != 0) return {};
  // Copies up to the first null; returning the buffer itself would give a string of 600
  // characters, padded with nulls.
  return std::u16string(buffer.c_str());
}

int SetWindowLangText(platform::ui::Hwnd window, std::uint32_t identifier, unsigned language) {
  // Checked first, so a missing window is reported even if the string is missing too.
  if (!platform::ui::IsWindow(window)) return kWindowMissing;
  char16_t buffer[kWindowTextCapacity];
  const int result = LoadUiString(identifier, buffer, kWindowTextCapacity, language);
  if (result == 0) platform::ui::SetWindowText(window, buffer);
  return result;
}

std::u16string SystemUiString(std::uint32_t identifier) {
  char16_t buffer[kSystemStringCapacity];
  // The language is fixed here, whatever GetSetupLangId returns.
  if (LoadUiString(identifier, buffer, kSystemStringCapacity, platform::kLanguageEnglish) != 0) return {};
  return buffer;
}

}  // namespace ui_plugin
