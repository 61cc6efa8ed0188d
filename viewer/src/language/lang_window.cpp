// Window texts and message boxes in the viewer's language.
#include "viewer/lang_window.h"

#include <optional>
#include <string>

#include "platform/machine/machine_facts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "viewer/viewer_strings.h"

namespace viewer {

namespace ui = platform::ui;

namespace {

// The text of `id` as the table holds it: a window shows it whole, whatever
// the machine's ANSI code page could hold.
std::optional<std::u16string> WideLangString(int id) {
  char16_t buffer[kLangStringUnits];
  if (FindLangStringResource(id, LanguageId(), buffer) != 0) return std::nullopt;
  return std::u16string(buffer);
}

}  // namespace

int SetLangWindowText(ui::Hwnd window, int id) {
  if (!ui::IsWindow(window)) return kWindowMissing;
  const std::optional<std::u16string> text = WideLangString(id);
  if (!text) return kStringMissing;
  ui::SetWindowText(window, *text);
  return 0;
}

std::u16string FormatLangMessage(std::u16string_view text, int code, std::u16string_view detail) {
  std::u16string message(text);
  if (code != 0) {
    const std::string number = " (" + std::to_string(code) + ")";
    message.append(number.begin(), number.end());
  }
  if (!detail.empty()) {
    message += u"\n(";
    message += detail;
    message += u')';
  }
  return message;
}

int LangMessageBox(ui::Hwnd owner, int id, int code, std::string_view detail) {
  const std::optional<std::u16string> text = WideLangString(id);
  if (!text) return kStringMissing;
  // The detail is the machine's ANSI text (a path, a parser's note).
  ui::MessageBox(owner, FormatLangMessage(*text, code, platform::SystemAnsiToWide(detail)), kMessageCaption,
                 ui::MB_OK | ui::MB_ICONERROR);
  return 0;
}

}  // namespace viewer
