// Window texts and message boxes in the viewer's language.
#include "viewer/lang_window.h"

#include "platform/machine/machine_facts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "viewer/viewer_strings.h"

namespace viewer {

namespace ui = platform::ui;

int SetLangWindowText(ui::Hwnd window, int id) {
  if (!ui::IsWindow(window)) return kWindowMissing;
  std::string text;
  if (LoadLangString(id, &text) != 0) return kStringMissing;
  ui::SetWindowText(window, platform::SystemAnsiToWide(text));
  return 0;
}

std::string FormatLangMessage(std::string_view text, int code, std::string_view detail) {
  std::string message(text);
  if (code != 0) message += " (" + std::to_string(code) + ")";
  if (!detail.empty()) {
    message += "\n(";
    message += detail;
    message += ')';
  }
  return message;
}

int LangMessageBox(ui::Hwnd owner, int id, int code, std::string_view detail) {
  std::string text;
  if (LoadLangString(id, &text) != 0) return kStringMissing;
  ui::MessageBox(owner, platform::SystemAnsiToWide(FormatLangMessage(text, code, detail)), kMessageCaption,
                 ui::MB_OK | ui::MB_ICONERROR);
  return 0;
}

}  // namespace viewer
